/*
 * Reads and writes the record of a text object, a fixed sequence of lines for its texts, font,
 * flags, numbers and runtime question. The order matters for more than the format: the flag line
 * resets many fields before it sets any, so the numbers line and the common block, which fill some
 * of the same fields, must be read after it. The height is not in the file and is worked out at
 * the end. Values beyond fixed limits end the reading with an Error.
 */
#include "object_records.h"
#include "object_records_units.h"

#include "label_obj.h"

#include "model/report_file/report_file_lines.h"
#include "support/debug_log.h"
#include "support/errors.h"

#include <algorithm>

namespace morv {

namespace {

const QString load_source = QStringLiteral("label_obj.load()");

// Sizes beyond this are damage: a font that large would stall every layout.
constexpr int max_font_points = 2000;

void read_font_colour_and_size(const QString& line, label_obj& o) {
    const QStringList v = split_values(line);
    if (v.size() < 2)
        throw Error(QStringLiteral("Colore e dimensione del font mancanti"));
    o.font_colour = read_colour(v[0]);
    // Both colours start equal; the flag line, read next, may still change font_colour for old
    // files.
    o.shown_font_colour = o.font_colour;
    const int size = read_int(v[1]);
    if (size > max_font_points)
        throw Error(QStringLiteral("Dimensione del font non valida: %1").arg(size));
    // A size of zero or less is not refused; the font keeps the size it had.
    if (size > 0)
        o.font.setPointSize(size);
}

// Values outside these ranges are damage; printing would pad or round without end.
int in_range(int value, int low, int high) {
    if (value < low || value > high)
        throw Error(QStringLiteral("Valore fuori dai limiti: %1").arg(value));
    return value;
}

void read_numbers_line(const QString& line, label_obj& o) {
    const QStringList v = split_values(line);
    o.value_type = in_range(int_at(v, 0), 0, 2);
    o.rounding_mode = in_range(int_at(v, 1), 0, 2);
    o.rounding_position = in_range(int_at(v, 2), -30, 30);
    // Older lines may stop after three numbers. "1 2 -3" sets the first three fields and leaves
    // the last two at the 0 that read_text_flags gave them.
    if (v.size() > 3)
        o.fixed_decimals = in_range(read_int(v[3]), 0, 30);
    if (v.size() > 4)
        o.min_integer_digits = in_range(read_int(v[4]), 0, 30);
}

void read_question_lines(report_line_reader& in, label_obj& o, int version) {
    o.question_text = in.read_multiline();
    // Version 529 has a line at this place too, but it does not hold the spacing; it is skipped to
    // stay in step.
    if (version < 530) {
        in.skip_lines(1);
        o.line_spacing = 0;
    } else {
        o.line_spacing = read_real(in.read_line());
    }
    o.currency_object = in.read_line();
    o.suggested_answers = in.read_multiline();
    o.answer_codes = in.read_multiline();
    o.blank_answer_text = in.read_line();
    o.ask_if = in.read_line();
    if (version >= 549) {
        o.answer_format = in.read_line();
        o.question_title = in.read_line();
        in.skip_lines(14);
    }
}

} // namespace

void write_text_record(report_line_writer& out, const label_obj& o) {
    out.line(o.caption);
    // Only three numbers: the height is left out, and the reader calls refresh_height instead.
    out.line(cm_x(o.left()) + QLatin1Char(' ') + cm_y(o.top()) + QLatin1Char(' ') +
             cm_x(o.width()));
    out.multiline(o.formula);
    out.line(o.font.family());
    out.line(write_colour(o.font_colour) + QLatin1Char(' ') + QString::number(font_points(o.font)));
    out.line(write_text_flags(o));
    out.line(QStringLiteral("%1 %2 %3 %4 %5")
                 .arg(o.value_type)
                 .arg(o.rounding_mode)
                 .arg(o.rounding_position)
                 .arg(o.fixed_decimals)
                 .arg(o.min_integer_digits));
    out.line(o.column_text);
    // An object of kind testo writes an empty line here, which keeps the place of the lines that
    // follow.
    out.line(o.text_kind == kind::testo ? QString() : o.example_value);
    out.line(write_reference_line(o.reference));
    out.line(o.remarks);
    write_common_attributes(out, o);
    out.multiline(o.question_text);
    out.line(real_long(o.line_spacing));
    out.line(o.currency_object);
    out.multiline(o.suggested_answers);
    out.multiline(o.answer_codes);
    out.line(o.blank_answer_text);
    out.line(o.ask_if);
    out.line(o.answer_format);
    // A single-line text: the line breaks of its encoding never change it.
    out.multiline(o.question_title);
    out.empty_lines(14);
}

void read_text_record(report_line_reader& in, label_obj& o, int version) {
    o.auto_size = false;
    o.caption = in.read_line();
    const QStringList geometry = split_values(in.read_line());
    // The height passed is the current one, a placeholder until refresh_height runs.
    o.set_bounds(pixels_x(real_at(geometry, 0), version), pixels_y(real_at(geometry, 1), version),
                 pixels_x(real_at(geometry, 2), version), o.height());
    o.formula = in.read_multiline();
    o.font.setFamily(in.read_line());
    read_font_colour_and_size(in.read_line(), o);
    read_text_flags(in.read_line(), o, version);
    read_numbers_line(in.read_line(), o);
    o.column_text = in.read_line();
    o.example_value = in.read_line();
    read_reference_line(in.read_line(), o.reference);
    o.remarks = in.read_line();
    trace(o.caption + QStringLiteral(": 400"), load_source);
    read_common_attributes(in, o, version);
    trace(o.caption + QStringLiteral(": 500"), load_source);
    // Files before version 529 end the text record with what was read above; taking more lines
    // would eat into the next object.
    if (version >= 529)
        read_question_lines(in, o, version);
    // Comes last because the text, font, flags and line spacing have to be in place before the
    // height is worked out.
    o.refresh_height();
    o.hint = o.remarks;
}

} // namespace morv
