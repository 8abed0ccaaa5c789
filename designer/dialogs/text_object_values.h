#pragma once
// What the object editing dialog edits of a text object, copied from the object when the
// dialog opens and written back only when its OK passes every check.

#include "objects/colour.h"
#include "objects/label_obj.h"

#include <QFont>
#include <QString>

namespace morv {

struct text_object_values {
    // Header and kind.
    QString caption;
    int text_kind = 1;
    int variable_kind = variable_kinds::database_column;
    int value_type = value_types::text;
    QFont font;
    colour_ref font_colour = colour_black;

    // Page "F2 oggetto".
    QString column_text;
    QString formula;
    bool log_sql = false;
    QString example_value;
    bool assign_example_at_runtime = false;
    bool parameter_is_sql = false;
    QString remarks;
    QString print_if;
    int visibility_rule = 0;

    // Page "F3 formattazione"; positions and the width in centimetres.
    bool centred = false;
    bool multi_line = false;
    bool move_up_when_empty = false;
    bool auto_size = false;
    double width_cm = 0;
    bool skip_zero = false;
    bool shrink_to_fit = false;
    int min_font_size = 7;
    int text_case = text_cases::as_is;
    text_alignment alignment = text_alignment::left;
    bool justified = false;
    bool fixed_position = false;
    bool push_down = true;
    bool anchored_bottom = false;
    double line_spacing = 0;
    bool font_commands = false;
    double left_cm = 0;
    double top_cm = 0;

    // Page "F4 formato numerico".
    QString currency_object;
    bool currency_symbol_shown = false;
    QString currency_symbol;
    bool symbol_before = false;
    bool short_symbol = false;
    int number_format = 0;
    bool running_total = false;
    int rounding_position = 0;
    int rounding_mode = 2;
    int fixed_decimals = 0;
    int min_integer_digits = 0;
    int currency_rounding = 0;
    int currency_min_decimals = 0;

    // Page "runtime".
    bool runtime_question = false;
    QString question_text;
    QString question_title;
    bool suggestions_by_sql = false;
    QString suggested_answers;
    QString answer_codes;
    int question_mode = 0;
    bool answer_must_be_suggested = false;
    bool blank_allowed = false;
    QString blank_answer_text;
    bool select_all_answers = false;
    QString ask_if;
    QString answer_format;

    static text_object_values of(const label_obj& object);
    // Writes every value into the object, its geometry included, and refreshes its height
    // and display; the caption goes through the caller (a rename has references to follow).
    void write_to(label_obj& object) const;
};

} // namespace morv
