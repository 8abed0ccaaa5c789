/*
 * Reads and writes the records of images and of frames and lines. Both start with four numbers for
 * position and size and use the shared reference line and common attributes block, but they place
 * the other lines differently. The format has no field names, so reader and writer must go through
 * the lines in the same order, and a line added in later versions is read only behind a version
 * check. Reserved empty lines are written and skipped in equal number.
 */
#include "object_records.h"
#include "object_records_units.h"

#include "bmp_obj.h"
#include "graphic_obj.h"

#include "model/globale.h"
#include "model/misure.h"
#include "model/report_file/report_file_lines.h"
#include "model/report_file/report_file_picture.h"
#include "support/errors.h"

namespace morv {

namespace {

int visibility_value(const QString& line) {
    const int rule = read_int(line.trimmed());
    // Rule 0 is valid too; read_graphic_record uses it for files that are too old to give one.
    if (rule < 0 || rule > 9)
        throw Error(QStringLiteral("Regola di visibilità non valida: %1").arg(rule));
    return rule;
}

bool compressed_pictures() {
    const Tglobale* g = globale_if_any();
    // Without the global settings object, pictures are written compressed.
    return !g || g->compressed_bmp;
}

} // namespace

// ---- image objects -------------------------------------------------------------------

void write_image_record(report_line_writer& out, const bmp_obj& o) {
    out.line(cm_x(o.left()) + QLatin1Char(' ') + cm_y(o.top()) + QLatin1Char(' ') +
             cm_x(o.width()) + QLatin1Char(' ') + cm_y(o.height()));
    write_picture_block(out, o.picture, compressed_pictures(), o.caption);
    out.line(write_reference_line(o.reference));
    out.line(o.caption);
    out.line(QString::number(o.visibility_rule));
    out.line(o.dynamic_image);
    // Three letters in one line, without blanks; the reader finds them by position, so a new one
    // can only go at the end.
    out.line(QString(bool_letter(o.autosize_to_dynamic_image)) +
             bool_letter(o.dynamic_image_must_exist) + bool_letter(o.may_not_exceed_loaded_size));
    out.empty_lines(4);
    write_common_attributes(out, o);
}

void read_image_record(report_line_reader& in, bmp_obj& o, int version) {
    const QStringList v = split_values(in.read_line());
    o.set_bounds(pixels_x(real_at(v, 0), version), pixels_y(real_at(v, 1), version),
                 pixels_x(real_at(v, 2), version), pixels_y(real_at(v, 3), version));
    o.design_height = o.height();
    // The picture comes before the caption line, so the caption passed here is still the one the
    // record was created with.
    o.picture = read_picture_block(in, version, o.caption);
    o.loaded_width = o.picture.width();
    o.loaded_height = o.picture.height();
    read_reference_line(in.read_line(), o.reference);
    o.caption = in.read_line();
    // Files up to version 266 end their image record at the caption. Version 267 has these lines
    // but not yet the common block, which starts after 267.
    if (version > 266) {
        o.set_visibility_rule(visibility_value(in.read_line()));
        o.dynamic_image = in.read_line();
        const QString letters = in.read_line();
        auto letter = [&letters](int i) {
            // A line shorter than three letters leaves the missing ones false, and so does a
            // letter other than T.
            return i < letters.size() && letters[i] == QLatin1Char('T');
        };
        o.autosize_to_dynamic_image = letter(0);
        o.dynamic_image_must_exist = letter(1);
        o.may_not_exceed_loaded_size = letter(2);
        in.skip_lines(4);
    }
    read_common_attributes(in, o, version);
}

// ---- frame and line objects ----------------------------------------------------------

void write_graphic_record(report_line_writer& out, const graphic_obj& o) {
    // Writes the extent rather than the plain width and height used for images; the reader hands
    // these numbers to set_bounds.
    out.line(cm_x(o.left()) + QLatin1Char(' ') + cm_y(o.top()) + QLatin1Char(' ') +
             cm_x(o.extent_width()) + QLatin1Char(' ') + cm_y(o.extent_height()));
    out.line(write_reference_line(o.reference));
    out.line(o.caption);
    out.line(write_colour(o.line_colour) + QLatin1Char(' ') + QString::number(o.thickness));
    out.line(QString::number(o.visibility_rule));
    write_common_attributes(out, o);
    out.line(write_colour(o.background_colour));
    out.empty_lines(11);
}

void read_graphic_record(report_line_reader& in, graphic_obj& o, int version) {
    const QStringList v = split_values(in.read_line());
    int w = pixels_x(real_at(v, 2), version);
    int h = pixels_y(real_at(v, 3), version);
    // One pixel is the old way of saying "none"; a shape with no extent at all becomes
    // half a centimetre each way.
    if (w == 1)
        w = 0;
    if (h == 1)
        h = 0;
    if (w == 0 && h == 0) {
        w = cm_to_screen_x(0.5);
        h = cm_to_screen_y(0.5);
    }
    o.set_bounds(pixels_x(real_at(v, 0), version), pixels_y(real_at(v, 1), version), w, h);
    read_reference_line(in.read_line(), o.reference);
    o.caption = in.read_line();
    const QString pen = in.read_line();
    // An empty line keeps the colour and thickness that the record was created with.
    if (!pen.isEmpty()) {
        const QStringList p = split_values(pen);
        if (p.size() < 2)
            throw Error(QStringLiteral("Colore e spessore mancanti"));
        o.line_colour = read_colour(p[0]);
        const int thickness = read_int(p[1]);
        if (thickness < 0 || thickness > 1000)
            throw Error(QStringLiteral("Spessore non valido: %1").arg(thickness));
        o.thickness = thickness;
    }
    const QString rule = in.read_line();
    // The line is present in older files as well and must be taken, but up to version 514 its
    // content is ignored and the rule is 0.
    o.set_visibility_rule(version > 514 ? visibility_value(rule) : 0);
    read_common_attributes(in, o, version);
    // Set before the version check, so files up to 548 get a white background.
    o.background_colour = colour_white;
    if (version > 548) {
        o.background_colour = read_colour(in.read_line());
        in.skip_lines(11);
    }
}

} // namespace morv
