#pragma once
// The text object: a fixed text (kind 1), a variable whose value comes from outside
// (kind 2) or a formula (kind 3). It holds its value as printable text and, for numbers,
// as a number; it formats numbers and prints itself line by line.

#include "colour.h"
#include "objs_type.h"

#include <QFont>
#include <QString>

#include <optional>

namespace morv {

enum class text_alignment { left, right, centre };

// Where a variable's value comes from.
namespace variable_kinds {
inline constexpr int database_column = 0;  // "colonna database"
inline constexpr int parameter = 1;        // "parametro"
inline constexpr int sql_group = 2;        // "SQL group function"
inline constexpr int sql_preprocessed = 3; // "SQL syntax pre-elaborato"
inline constexpr int sql = 4;              // "SQL syntax"
} // namespace variable_kinds

namespace value_types {
inline constexpr int number = 0;
inline constexpr int text = 1;
inline constexpr int logical = 2;
} // namespace value_types

namespace text_cases {
inline constexpr int as_is = 0;
inline constexpr int upper = 1;
inline constexpr int lower = 2;
} // namespace text_cases

class label_obj : public objs_type {
public:
    // The numeric value that means "not computed yet".
    static constexpr double not_computed = -3.14987654321;

    label_obj(int kind, int section);

    int kind_code() const override { return text_kind; }
    void apply_section_font(const QFont& font) override;

    // Control state.
    QFont font;
    colour_ref background_colour = colour_white;
    bool transparent = true;
    text_alignment alignment = text_alignment::left;
    bool auto_size = false;
    // The colour the control shows its text in (silver while the rule is 1).
    colour_ref shown_font_colour = colour_black;

    // Attributes, in the order the object declares them.
    // 1 fixed text, 2 variable, 3 formula.
    int text_kind;
    colour_ref font_colour = colour_black;
    bool justified = false;
    QString formula;
    int value_type = value_types::text;
    int rounding_mode = 2;
    int rounding_position = 0;
    int number_format = 0;
    bool running_total = false;
    bool currency_symbol_shown = false;
    bool symbol_before = false;
    QString currency_symbol;
    bool centred = false;
    bool skip_zero = false;
    int variable_kind = variable_kinds::database_column;
    int fixed_decimals = 0;
    int min_integer_digits = 0;
    bool multi_line = false;
    // Centimetres; 0 means the font's line height.
    double line_spacing = 0;
    bool move_up_when_empty = false;
    bool shrink_to_fit = false;
    int min_font_size = 7;
    int text_case = text_cases::as_is;
    QString column_text;
    QString example_value = QStringLiteral("ABC");
    bool font_commands = false;
    QString currency_object;
    int currency_rounding = 0;
    int currency_min_decimals = 0;
    bool short_symbol = false;
    QString remarks;
    bool runtime_question = false;
    QString question_text;
    QString question_title;
    QString answer_format;
    int question_mode = 0;
    bool suggestions_by_sql = false;
    QString suggested_answers;
    QString answer_codes;
    bool blank_allowed = false;
    QString blank_answer_text;
    bool answer_must_be_suggested = false;
    bool select_all_answers = false;
    QString ask_if;
    bool assign_example_at_runtime = false;
    bool parameter_is_sql = false;
    bool log_sql = false;

    // The designer shows the example value instead of the name; never stored.
    bool shows_example_value = false;

    // Computed state, never stored.
    double numeric = not_computed;
    QString numeric_source;
    bool computed = false;
    QString printable;
    // The whole text while its rest prints on the next page.
    std::optional<QString> alternate;

    // The printable text, computed first when not computed for this record.
    QString compute_value();
    // The numeric value; a notice and 0 when it has not been computed.
    double numeric_value();
    bool numeric_is_computed() const;
    void reset_value();
    void clear_value();
    void set_value(const QString& text);
    // Recomputes the numeric value and the printable text of a number.
    QString format();

    void set_visibility_rule(int rule) override;
    void show_selected(bool selected) override;
    int snap_left(int left) const override;
    int snap_top(int top) const override;
    // The height follows the font; left and width stay.
    void refresh_height();
    // With auto-size, the width follows the caption.
    void apply_auto_size();
    // The font the object prints with: the report's text-only font in a text-only report.
    QFont print_font() const;

protected:
    bool print_object(print_request& request) override;
};

} // namespace morv
