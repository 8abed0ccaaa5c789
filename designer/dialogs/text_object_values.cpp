/*
 * Carries the settings of a text object into a plain value copy and back again, so that they can
 * be edited without touching the object. Pixel positions and the width become centimetres on the
 * way out and pixels again on the way back. Writing back compares the copy with the object's
 * current state to find out which measures were really changed, and ends with the geometry, after
 * the plain fields are set.
 */
#include "text_object_values.h"

#include "model/misure.h"

#include <cmath>

namespace morv {

namespace {

// Two measures count as equal when they differ by less than half of the fourth decimal, which
// absorbs floating point noise and small rounding. For example 2.54 and 2.54004 are the same,
// while 2.54 and 2.5401 are a change.
bool same_cm(double a, double b) {
    return std::fabs(a - b) < 0.00005;
}

} // namespace

// This list and the one in write_to() must stay in step. A field left out here starts with the
// default from the struct, and write_to() would then put that default over the object's real
// value; a field left out there would lose the edit silently.
text_object_values text_object_values::of(const label_obj& o) {
    text_object_values v;
    v.caption = o.caption;
    v.text_kind = o.text_kind;
    v.variable_kind = o.variable_kind;
    v.value_type = o.value_type;
    v.font = o.font;
    v.font_colour = o.font_colour;
    v.column_text = o.column_text;
    v.formula = o.formula;
    v.log_sql = o.log_sql;
    v.example_value = o.example_value;
    v.assign_example_at_runtime = o.assign_example_at_runtime;
    v.parameter_is_sql = o.parameter_is_sql;
    v.remarks = o.remarks;
    v.print_if = o.common.print_if;
    v.visibility_rule = o.visibility_rule;
    v.centred = o.centred;
    v.multi_line = o.multi_line;
    v.move_up_when_empty = o.move_up_when_empty;
    v.auto_size = o.auto_size;
    // Width and left use the horizontal conversion and top the vertical one; write_to() has to
    // convert back along the same axis.
    v.width_cm = screen_x_to_cm(o.width());
    v.skip_zero = o.skip_zero;
    v.shrink_to_fit = o.shrink_to_fit;
    v.min_font_size = o.min_font_size;
    v.text_case = o.text_case;
    v.alignment = o.alignment;
    v.justified = o.justified;
    v.fixed_position = o.common.fixed_position;
    v.push_down = o.common.push_down;
    v.anchored_bottom = o.anchored_bottom;
    v.line_spacing = o.line_spacing;
    v.font_commands = o.font_commands;
    v.left_cm = screen_x_to_cm(o.left());
    v.top_cm = screen_y_to_cm(o.top());
    v.currency_object = o.currency_object;
    v.currency_symbol_shown = o.currency_symbol_shown;
    v.currency_symbol = o.currency_symbol;
    v.symbol_before = o.symbol_before;
    v.short_symbol = o.short_symbol;
    v.number_format = o.number_format;
    v.running_total = o.running_total;
    v.rounding_position = o.rounding_position;
    v.rounding_mode = o.rounding_mode;
    v.fixed_decimals = o.fixed_decimals;
    v.min_integer_digits = o.min_integer_digits;
    v.currency_rounding = o.currency_rounding;
    v.currency_min_decimals = o.currency_min_decimals;
    v.runtime_question = o.runtime_question;
    v.question_text = o.question_text;
    v.question_title = o.question_title;
    v.suggestions_by_sql = o.suggestions_by_sql;
    v.suggested_answers = o.suggested_answers;
    v.answer_codes = o.answer_codes;
    v.question_mode = o.question_mode;
    v.answer_must_be_suggested = o.answer_must_be_suggested;
    v.blank_allowed = o.blank_allowed;
    v.blank_answer_text = o.blank_answer_text;
    v.select_all_answers = o.select_all_answers;
    v.ask_if = o.ask_if;
    v.answer_format = o.answer_format;
    return v;
}

void text_object_values::write_to(label_obj& o) const {
    // Centimetres that did not change keep the object's pixels (no rounding drift).
    const text_object_values before = of(o);
    o.text_kind = text_kind;
    o.variable_kind = variable_kind;
    o.value_type = value_type;
    o.font = font;
    o.font_colour = font_colour;
    o.column_text = column_text;
    o.formula = formula;
    o.log_sql = log_sql;
    o.example_value = example_value;
    o.assign_example_at_runtime = assign_example_at_runtime;
    o.parameter_is_sql = parameter_is_sql;
    o.remarks = remarks;
    // The remarks feed two members of the object. The hint is not read back by of(), so whatever
    // it held before is replaced by the remarks on each write.
    o.hint = remarks;
    o.common.print_if = print_if;
    o.centred = centred;
    o.multi_line = multi_line;
    o.move_up_when_empty = move_up_when_empty;
    o.auto_size = auto_size;
    o.skip_zero = skip_zero;
    o.shrink_to_fit = shrink_to_fit;
    o.min_font_size = min_font_size;
    o.text_case = text_case;
    o.alignment = alignment;
    o.justified = justified;
    o.common.fixed_position = fixed_position;
    o.common.push_down = push_down;
    // Set through the object's method and not by plain assignment as its neighbours are; the same
    // goes for the visibility rule below.
    o.set_anchored_bottom(anchored_bottom);
    o.line_spacing = line_spacing;
    o.font_commands = font_commands;
    o.currency_object = currency_object;
    o.currency_symbol_shown = currency_symbol_shown;
    o.currency_symbol = currency_symbol;
    o.symbol_before = symbol_before;
    o.short_symbol = short_symbol;
    o.number_format = number_format;
    o.running_total = running_total;
    o.rounding_position = rounding_position;
    o.rounding_mode = rounding_mode;
    o.fixed_decimals = fixed_decimals;
    o.min_integer_digits = min_integer_digits;
    o.currency_rounding = currency_rounding;
    o.currency_min_decimals = currency_min_decimals;
    o.runtime_question = runtime_question;
    o.question_text = question_text;
    o.question_title = question_title;
    o.suggestions_by_sql = suggestions_by_sql;
    o.suggested_answers = suggested_answers;
    o.answer_codes = answer_codes;
    o.question_mode = question_mode;
    o.answer_must_be_suggested = answer_must_be_suggested;
    o.blank_allowed = blank_allowed;
    o.blank_answer_text = blank_answer_text;
    o.select_all_answers = select_all_answers;
    o.ask_if = ask_if;
    o.answer_format = answer_format;

    // Each measure is decided on its own: with only the width edited, left and top are taken from
    // the object as they are and just the width is converted from centimetres.
    const int left = same_cm(left_cm, before.left_cm) ? o.left() : cm_to_screen_x(left_cm);
    const int top = same_cm(top_cm, before.top_cm) ? o.top() : cm_to_screen_y(top_cm);
    const int width = same_cm(width_cm, before.width_cm) ? o.width() : cm_to_screen_x(width_cm);
    // A width that converts to 0 pixels or less becomes 1. The current height is passed through
    // unchanged, because the values hold no height; it is refreshed as the last step, when the
    // font, the text settings and the new width are already in the object.
    o.set_bounds(left, top, std::max(1, width), o.height());
    o.set_visibility_rule(visibility_rule);
    o.refresh_height();
}

} // namespace morv
