/*
 * Copies chosen style parts, given as a bit mask, from a source object to the selected ones. Every
 * selected object is checked against the source first, and one refusal stops the whole transfer
 * before anything has changed. Parts common to all kinds are applied first, then those of the
 * target's own kind. Targets are shown unselected while they change, so that swapped display
 * colours do not mix with the stored ones.
 */
#include "styles.h"

#include "page_state.h"

#include "objects/bmp_obj.h"
#include "objects/graphic_obj.h"
#include "objects/label_obj.h"
#include "objects/objects_manager.h"

#include "model/jobs.h"
#include "support/error_messages.h"
#include "support/interaction.h"

#include <vector>

namespace morv {

namespace {

using namespace style_part;

// True when the mask asks for nothing outside allowed: mask 6 against allowed 4 leaves bit 2 and
// fails. A mask of 0 passes.
bool only_bits(int mask, int allowed) {
    return (mask & ~allowed) == 0;
}

// Different kinds of text count as one family, and so do different kinds of graphic; otherwise the
// kinds must be equal.
bool same_family(const objs_type& a, const objs_type& b) {
    return a.kind_code() == b.kind_code() || (a.is_text() && b.is_text()) ||
           (a.is_graphic() && b.is_graphic());
}

void copy_font(label_obj& to, const label_obj& from) {
    to.font = from.font;
    to.font_colour = from.font_colour;
    // The target's own visibility rule decides the display. With rule 1, a red font is stored as
    // red but shown silver.
    to.shown_font_colour = to.visibility_rule == 1 ? colour_silver : to.font_colour;
}

void copy_layout(label_obj& to, const label_obj& from) {
    to.alignment = from.alignment;
    to.justified = from.justified;
    to.centred = from.centred;
    to.skip_zero = from.skip_zero;
    // The rule is set before the colours, because the shown colour below is worked out from it.
    to.set_visibility_rule(from.visibility_rule);
    to.font_colour = from.font_colour;
    to.shown_font_colour = to.visibility_rule == 1 ? colour_silver : to.font_colour;
    to.multi_line = from.multi_line;
    to.line_spacing = from.line_spacing;
    to.shrink_to_fit = from.shrink_to_fit;
    to.min_font_size = from.min_font_size;
    to.move_up_when_empty = from.move_up_when_empty;
    // The whole common block is replaced next, and the selection mark inside it belongs to the
    // target, so it is saved and put back.
    const bool selected = to.common.selected;
    to.common = from.common;
    to.common.selected = selected;
    to.set_anchored_bottom(from.anchored_bottom);
}

void copy_value(label_obj& to, const label_obj& from) {
    to.formula = from.formula;
    to.value_type = from.value_type;
    to.variable_kind = from.variable_kind;
    to.column_text = from.column_text;
    to.example_value = from.example_value;
}

void copy_number_format(label_obj& to, const label_obj& from) {
    to.skip_zero = from.skip_zero;
    to.currency_object = from.currency_object;
    to.currency_rounding = from.currency_rounding;
    to.currency_min_decimals = from.currency_min_decimals;
    to.short_symbol = from.short_symbol;
    to.rounding_position = from.rounding_position;
    to.fixed_decimals = from.fixed_decimals;
    to.min_integer_digits = from.min_integer_digits;
    to.rounding_mode = from.rounding_mode;
    to.number_format = from.number_format;
    to.currency_symbol_shown = from.currency_symbol_shown;
    to.symbol_before = from.symbol_before;
    to.currency_symbol = from.currency_symbol;
}

// Handles what depends on the class. If the source is of another class the cast gives null and the
// target keeps its own values, which happens when everything is applied across families.
void apply_to_kind(objs_type& to, const objs_type& from, int mask) {
    if (label_obj* text = to.as_label()) {
        const label_obj* source = dynamic_cast<const label_obj*>(&from);
        if (!source)
            return;
        // For a text, everything is turned into all seven low bits, so each of the four groups
        // below is copied.
        const int m = mask == everything ? 127 : mask;
        if (m & font)
            copy_font(*text, *source);
        if (m & number_format)
            copy_number_format(*text, *source);
        if (m & layout)
            copy_layout(*text, *source);
        if (m & value)
            copy_value(*text, *source);
    } else if (bmp_obj* image = to.as_bitmap()) {
        const bmp_obj* source = dynamic_cast<const bmp_obj*>(&from);
        // An image takes its picture under the value bit, and graphics below take line and colours
        // under the layout bit.
        if (source && ((mask & value) || mask == everything)) {
            image->picture = source->picture;
            image->auto_size = source->auto_size;
        }
    } else if (graphic_obj* graphic = to.as_graphic()) {
        const graphic_obj* source = dynamic_cast<const graphic_obj*>(&from);
        if (source && ((mask & layout) || mask == everything)) {
            graphic->thickness = source->thickness;
            graphic->line_colour = source->line_colour;
            graphic->background_colour = source->background_colour;
        }
    }
}

void apply_style(objs_type& to, const objs_type& from, int mask) {
    // Layout brings the size along, not just the size bit. Automatic sizing is switched off first
    // so that the object keeps the width and height given here; its position stays. When an image
    // also takes the picture, apply_to_kind later sets auto_size from the source.
    if (mask & (size | layout)) {
        if (label_obj* text = to.as_label())
            text->auto_size = false;
        if (bmp_obj* image = to.as_bitmap())
            image->auto_size = false;
        to.set_bounds(to.left(), to.top(), from.width(), from.height());
    }
    if (mask & links)
        to.reference = from.reference;
    if (mask & visibility)
        to.set_visibility_rule(from.visibility_rule);
    apply_to_kind(to, from, mask);
}

std::vector<objs_type*> selected_objects() {
    const cl_logical_page& page = current_page();
    std::vector<objs_type*> objects;
    for (int i = 1; i <= page.object_count; ++i)
        if (page.selected(i))
            if (objs_type* o = record_at(page, i))
                objects.push_back(o);
    return objects;
}

} // namespace

// Decides for one target. Size, links and visibility exist on every kind, so masks made of these
// pass without looking at the source, as does everything; other masks need a source of the same
// family.
bool style_allowed(const objs_type& target, const objs_type* source, int mask) {
    if (mask == everything || only_bits(mask, size | links | visibility))
        return true;
    if (!source)
        return false;
    if (!same_family(target, *source))
        return false;
    if (target.is_text()) {
        // Number format asked for by itself needs a source that is a variabile or a formula with a
        // number value; a fixed text as source is refused.
        if (mask == number_format) {
            const label_obj* s = dynamic_cast<const label_obj*>(source);
            return s && (s->text_kind == kind::variabile || s->text_kind == kind::formula) &&
                   s->value_type == value_types::number;
        }
        return only_bits(mask, 127);
    }
    if (target.is_image())
        return only_bits(mask, size | value | links | visibility);
    if (target.is_graphic())
        return only_bits(mask, size | layout | links | visibility);
    return false;
}

// Answers the same question as the check in transfer_style, but shows no message and changes
// nothing. An empty selection gives false.
bool style_applies_to_selection(const objs_type* source, int mask) {
    const std::vector<objs_type*> objects = selected_objects();
    if (!source || objects.empty())
        return false;
    for (const objs_type* o : objects)
        if (!style_allowed(*o, source, mask))
            return false;
    return true;
}

bool transfer_style(const objs_type* source, int mask) {
    const std::vector<objs_type*> objects = selected_objects();
    // A separate pass ahead of the changes: if the third of three objects is refused, the first
    // two are still as they were.
    for (const objs_type* o : objects)
        if (!style_allowed(*o, source, mask)) {
            show_message(QStringLiteral("La varietà e/o il tipo degli oggetti selezionati non "
                                        "consentono l'operazione richiesta"),
                         application_title(), mb::icon_information);
            return false;
        }
    // Still needed after the check, because style_allowed accepts some masks without a source.
    if (!source)
        return false;
    mark_report_modified();
    for (objs_type* o : objects) {
        // The source may be part of the selection and is then left as it is.
        if (o == source)
            continue;
        // Attributes go across as the objects store them, not as the selection shows them.
        const bool shown = o->selected();
        show_selection_state(*o, false);
        apply_style(*o, *source, mask);
        show_selection_state(*o, shown);
    }
    return true;
}

} // namespace morv
