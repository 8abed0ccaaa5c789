// Dynamic images: the picture files that formulas name for each record.

#include "bmp_obj.h"
#include "formula_port.h"
#include "label_obj.h"
#include "objects_manager.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "support/error_messages.h"
#include "support/interaction.h"
#include "support/path_lookup.h"

namespace morv {

namespace {

// Save and restore both walk through here, so they reach the same images as long as the page count
// and the formulas stay the same between them. Without global settings just page 1 is visited.
template <class F> void for_each_dynamic_image(F&& f) {
    const Tglobale* g = globale_if_any();
    const int pages = g ? g->logical_page_count : 1;
    for (int p = 1; p <= pages; ++p) {
        const cl_logical_page& page = logical_page(p);
        for (int i = 1; i <= page.object_count; ++i)
            if (objs_type* o = record_at(page, i))
                if (bmp_obj* image = o->as_bitmap(); image && !image->dynamic_image.isEmpty())
                    f(*image);
    }
}

// The design picture again, at its design size (a dynamic picture may have resized it).
void show_saved_picture(bmp_obj& image) {
    // Does nothing when no design picture was saved, so the image then keeps what it shows.
    if (image.saved_picture)
        image.picture = *image.saved_picture;
    if (image.saved_geometry)
        image.set_bounds(image.saved_geometry->x(), image.saved_geometry->y(),
                         image.saved_geometry->width(), image.saved_geometry->height());
}

} // namespace

void load_dynamic_pictures(int section) {
    if (section == 0)
        section = 1;
    const cl_logical_page& page = current_page();
    const cl_sezione* s = page.section(section);
    // A section that is absent or not printed evaluates no formula, so it cannot raise an error
    // either.
    if (!s || s->dont_print)
        return;

    // Texts and formulas come first, in a pass of their own, so that a picture formula that refers
    // to them finds this record's values wherever they stand in the list.
    for (int i = 1; i <= page.object_count; ++i) {
        objs_type* o = record_at(page, i);
        if (!o || o->section != section)
            continue;
        if (label_obj* text = o->as_label();
            text && (text->text_kind == kind::testo || text->text_kind == kind::formula)) {
            // compute_value returns the cached text of a computed object; without the reset it
            // would be the text of the record before.
            text->reset_value();
            text->compute_value();
        }
    }

    for (int i = 1; i <= page.object_count; ++i) {
        objs_type* o = record_at(page, i);
        bmp_obj* image = o ? o->as_bitmap() : nullptr;
        if (!image || image->section != section || image->dynamic_image.isEmpty())
            continue;
        // Position 0 means no owning object, so no object's rounding is applied to the result.
        const formula_result r =
            evaluate_formula(image->dynamic_image, 0, formula_type::text, formula_mode::evaluation);
        if (!r.ok) {
            show_message(r.message,
                         QStringLiteral("Oggetto <") + image->name() + QStringLiteral(">"),
                         mb::icon_error);
            abandon();
        }
        const QString file = r.value.trimmed();
        // A record without a picture of its own shows the design picture, not the
        // picture of the record before.
        if (file.isEmpty()) {
            show_saved_picture(*image);
            continue;
        }
        // The converted path is used for the lookup, while messages quote the name as the formula
        // gave it.
        const QString found = existing_file(from_windows_path(file));
        if (!found.isEmpty()) {
            if (!image->load_dynamic_picture(found)) {
                show_message(QStringLiteral("Impossibile caricare l'immagine <") + file +
                                 QStringLiteral(">"),
                             application_title(), mb::icon_error);
                abandon();
            }
        } else if (image->dynamic_image_must_exist) {
            show_message(QStringLiteral("L'immagine <") + file + QStringLiteral("> non esiste"),
                         application_title(), mb::icon_error);
            abandon();
        } else {
            // A missing file that need not exist is treated like an empty name: the design picture
            // returns.
            show_saved_picture(*image);
        }
    }
}

// Has to run before the first dynamic picture is loaded, and once per run: a later call would
// store a record's picture and size as the design.
void save_design_pictures() {
    for_each_dynamic_image([](bmp_obj& image) {
        image.saved_picture = image.picture;
        image.saved_geometry = image.geometry;
    });
}

void restore_design_pictures() {
    for_each_dynamic_image([](bmp_obj& image) {
        show_saved_picture(image);
        // Clearing the copies ends the run: a second restore then changes nothing, and the next
        // save starts afresh.
        image.saved_picture.reset();
        image.saved_geometry.reset();
    });
}

} // namespace morv
