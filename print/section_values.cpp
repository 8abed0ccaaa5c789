/*
 * Copies values between a snapshot's slots, found by object number, and the page objects of the
 * snapshot's section. Saving and restoring both throw when an object of the section has no slot,
 * so the slots must exist first. Restoring goes in stages: stored values and positions, then the
 * visible formulas, then the pictures.
 */
#include "section_values.h"

#include "print_section.h"

#include "model/logical_page.h"
#include "objects/bmp_obj.h"
#include "objects/label_obj.h"
#include "objects/objects_manager.h"
#include "support/errors.h"

#include <vector>

namespace morv {

namespace {

// For these variables restore_values leaves the printable text as the object holds it, although
// save_values still copies it into the snapshot.
bool keeps_own_value(const label_obj& l) {
    return l.text_kind == kind::variabile && (l.variable_kind == variable_kinds::parameter ||
                                              l.variable_kind == variable_kinds::sql_preprocessed);
}

[[noreturn]] void missing_value(int object, int section) {
    throw Error(QStringLiteral("Valore dell'oggetto %1 mancante nella sezione di stampa %2")
                    .arg(object)
                    .arg(section));
}

} // namespace

void restore_values(cl_logical_page& page, const cl_print_section& s, bool alternate) {
    bool has_images = false;
    std::vector<label_obj*> formulas;
    for (int i = 1; i <= page.object_count; ++i) {
        objs_type* o = record_at(page, i);
        if (!o || o->section != s.section)
            continue;
        const cl_print_campo* v = s.value_of(i);
        if (!v)
            missing_value(i, s.section);
        if (label_obj* l = o->as_label()) {
            if (l->text_kind == kind::formula) {
                // Formulas are computed where they are drawn: page functions need the page.
                formulas.push_back(l);
            } else if (l->text_kind != kind::testo && !keeps_own_value(*l)) {
                // The alternate text is the object's own, not the snapshot's; an object without
                // one gets the stored value.
                l->printable = alternate && l->alternate ? *l->alternate : v->value;
                l->computed = true;
            }
            l->hidden = v->hidden;
            if (l->value_type == value_types::number && l->text_kind == kind::variabile) {
                if (v->has_numeric) {
                    l->numeric = v->numeric;
                    l->numeric_source = l->printable;
                } else {
                    // Without a stored number the old one must not remain, as it would belong to a
                    // previously restored snapshot.
                    l->numeric = label_obj::not_computed;
                }
                l->format();
            }
        } else {
            o->hidden = v->hidden;
            has_images = has_images || o->is_image();
        }
        o->top_shift = v->top_shift;
        o->stretch = v->stretch;
    }
    // Computed only after the loop, so that a formula with object number 2 already finds the
    // restored value of a variable with number 9. Hidden formulas are not computed.
    for (label_obj* l : formulas)
        if (!l->hidden) {
            l->reset_value();
            l->compute_value();
        }
    if (has_images)
        load_dynamic_pictures(s.section);
}

void save_values(cl_logical_page& page, cl_print_section& s, bool positions_only, bool alternate) {
    for (int i = 1; i <= page.object_count; ++i) {
        objs_type* o = record_at(page, i);
        if (!o || o->section != s.section)
            continue;
        cl_print_campo* v = s.value_of(i);
        if (!v)
            missing_value(i, s.section);
        if (!positions_only)
            if (label_obj* l = o->as_label()) {
                v->value = alternate && l->alternate ? *l->alternate : l->printable;
                v->has_numeric = !l->numeric_is_computed() ? false : true;
                // When has_numeric is false, numeric keeps whatever it held, so readers must test
                // the flag first.
                if (v->has_numeric)
                    v->numeric = l->numeric;
            }
        v->top_shift = o->top_shift;
        v->stretch = o->stretch;
    }
}

// Selects objects by the same section test as saving and restoring, so each object they look up
// has its slot.
void add_value_slots(const cl_logical_page& page, cl_print_section& s) {
    for (int i = 1; i <= page.object_count; ++i) {
        const objs_type* o = record_at(page, i);
        if (o && o->section == s.section)
            s.value_slot(i);
    }
}

} // namespace morv
