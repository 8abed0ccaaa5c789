/*
 * Draws a picture into the device rectangle that its design geometry gives, and swaps in another
 * picture when a record names a file. load_dynamic_picture changes both the picture and the
 * object's bounds, and a later print_object scales whatever it finds there. design_height stays
 * untouched by both, so it remains the measure for the space a picture may take and for how far
 * the objects below have to move.
 */
#include "bmp_obj.h"

#include "objects_manager.h"
#include "print_units.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "model/misure.h"
#include "support/error_messages.h"
#include "support/interaction.h"

#include <QImageReader>
#include <QPainter>
#include <QPen>

#include <cmath>

namespace morv {

namespace {

bool text_only_report() {
    const Tglobale* g = globale_if_any();
    return g && g->textmode_report;
}

} // namespace

bmp_obj::bmp_obj(int section_) : objs_type(section_) {
}

QImage bmp_obj::shown_picture() const {
    // The copy shares its pixels until invertPixels detaches it, so the stored picture keeps its
    // colours.
    QImage shown = picture;
    if (common.selected && !shown.isNull())
        shown.invertPixels();
    return shown;
}

bool bmp_obj::print_object(print_request& r) {
    int y = r.y;
    if (!common.fixed_position)
        y += r.top_shift;
    // Leaves before bottom and top_shift are touched, so an image takes no room in a text-only
    // report.
    if (text_only_report())
        return true;

    const device_scale scale = r.target_scale();
    const int l = design_to_x(scale, left()), t = design_to_y(scale, top());
    // The far edges are converted from the design edges, not from a converted width, so objects
    // that touch in the design share the same device coordinate.
    const int rt = design_to_x(scale, left() + width());
    const int b = design_to_y(scale, top() + height());
    // QRect includes its second corner, hence the - 1: edges 10 and 30 give columns 10 to 29, a
    // width of 20.
    const QRect target(QPoint(l + r.x, t + y), QPoint(rt + r.x - 1, b + y - 1));
    const int design_h = design_to_y(scale, design_height);
    const int target_bottom = target.top() + target.height();

    // An available height of 0 skips the reporting of bottom and shift. Otherwise a picture
    // printed 120 high for a design height of 80 gives a shift of 40, and a lower one gives a
    // negative shift.
    if (r.available_height != 0) {
        if (target_bottom > y + r.available_height)
            r.bottom = target_bottom - y;
        if (common.push_down)
            r.top_shift = target.height() - design_h;
    }

    QPainter* painter = r.to_preview ? r.preview : r.printer;
    if (r.design && painter) {
        // An image without a picture still shows where it lies.
        if (picture.isNull()) {
            painter->save();
            painter->setPen(QPen(common.selected ? Qt::red : Qt::darkGray, 1, Qt::DashLine));
            painter->setBrush(Qt::NoBrush);
            painter->drawRect(target);
            painter->restore();
        } else if (target.width() > 0 && target.height() > 0) {
            painter->drawImage(target, shown_picture());
        }
        return true;
    }
    if (painter && !picture.isNull() && target.width() > 0 && target.height() > 0)
        painter->drawImage(target, picture);
    return true;
}

bool bmp_obj::load_dynamic_picture(const QString& file) {
    QImageReader reader(file);
    // The format is found from the file's content, so a wrong extension does not matter.
    reader.setDecideFormatFromContent(true);
    const QImage loaded = reader.read();
    if (loaded.isNull())
        return false;
    picture = loaded;
    int w = width(), h = height();
    if (autosize_to_dynamic_image) {
        w = picture.width();
        h = picture.height();
    }
    auto_size = false;

    const cl_logical_page& page = current_page();
    const cl_sezione* own = page.section(section);
    int space = 0;
    // Room from the object's top to the end of the group. With push_down the gap designed below
    // the object is kept free too: group 200, top 20, design height 50, section 100 give 179 - 30
    // = 149.
    if (own) {
        space = cm_to_screen_y(own->group_height) - top() - 1;
        if (common.push_down)
            space += top() + design_height - cm_to_screen_y(own->height);
    }
    // A picture no taller than the object as designed always fits: the rule's own space
    // (design height - 1 in a main section) would shrink every such picture by a pixel.
    space = std::max({space, design_height, 1});

    double factor = 0;
    const bool too_tall = !may_not_exceed_loaded_size && h > space;
    if (too_tall) {
        if (!warned_files.contains(file)) {
            show_message(QStringLiteral("Immagine <") + file +
                             QStringLiteral("> troppo grande -- sarà ridimensionata"),
                         application_title(), mb::icon_information);
            warned_files << file;
        }
        // Both sides are divided by the same factor, which keeps the proportions: 400 x 300 in a
        // space of 150 gives factor 2 and 200 x 150.
        factor = double(h) / space;
    } else if (autosize_to_dynamic_image && may_not_exceed_loaded_size && loaded_width > 0 &&
               loaded_height > 0 && (w > loaded_width || h > loaded_height)) {
        // The larger ratio makes both sides fit: 300 x 100 into 100 x 50 takes max(2, 3) = 3.
        factor = std::max(double(h) / loaded_height, double(w) / loaded_width);
    }
    if (factor > 0) {
        w = int(misure_round(w / factor));
        h = int(misure_round(h / factor));
    }
    set_bounds(left(), top(), std::max(w, 1), std::max(h, 1));
    return true;
}

} // namespace morv
