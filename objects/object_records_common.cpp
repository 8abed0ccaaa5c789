/*
 * Converts between pixels and the values of the file, and reads and writes the two parts that the
 * object kinds share: the reference line and the common attributes block. The kind readers and
 * writers call these functions at fixed places in their records, so the number of lines taken here
 * must equal the number written. Writing uses centimetres with three decimals; reading also knows
 * the one older version that is treated differently.
 */
#include "object_records.h"
#include "object_records_units.h"

#include "objects_manager.h"
#include "objs_type.h"

#include "model/misure.h"
#include "model/report_file/report_file_context.h"
#include "model/report_file/report_file_lines.h"
#include "support/error_messages.h"
#include "support/errors.h"

#include <limits>

namespace morv {

// ---- geometry and numbers ------------------------------------------------------------

QString cm_x(int pixels) {
    return real_fixed(screen_x_to_cm(pixels), 3);
}
QString cm_y(int pixels) {
    return real_fixed(screen_y_to_cm(pixels), 3);
}

// Version 256 holds pixels already, so its values are only rounded; for other versions the value
// is centimetres and is converted.
int pixels_x(double value, int version) {
    return int(version == 256 ? misure_round(value) : cm_to_screen_x(value));
}
int pixels_y(double value, int version) {
    return int(version == 256 ? misure_round(value) : cm_to_screen_y(value));
}

colour_ref read_colour(const QString& token) {
    bool ok = false;
    // The 64-bit type holds both the negative and the large unsigned form, so the range can be
    // checked before narrowing. The cast below wraps negatives: -1 becomes 4294967295, the same 32
    // bits.
    const qlonglong v = token.trimmed().toLongLong(&ok, 10);
    // System colours of old files are written as negative numbers.
    if (!ok || v < std::numeric_limits<std::int32_t>::min() ||
        v > std::numeric_limits<std::uint32_t>::max())
        throw Error(QStringLiteral("Colore non valido <%1>").arg(token.left(20)));
    return colour_ref(std::uint32_t(v));
}

// ---- reference line ------------------------------------------------------------------

QString write_reference_line(const reference_obj& r) {
    return QStringLiteral(" / ") + r.height_ref + QStringLiteral(" / ") + r.width_ref +
           QStringLiteral(" / ") + r.position_ref;
}

void read_reference_line(const QString& line, reference_obj& r) {
    // Cleared first, so that an empty line means no references at all.
    r.clear();
    if (line.isEmpty())
        return;
    // Up to and including the first "/" and one more character; then a name up to the
    // next "/", without the blank in front of that "/".
    auto after_slash = [](const QString& s) {
        const qsizetype slash = s.indexOf(QLatin1Char('/'));
        return slash < 0 ? QString() : s.mid(slash + 2);
    };
    auto name_before_slash = [](const QString& s) {
        const qsizetype slash = s.indexOf(QLatin1Char('/'));
        QString name = slash < 0 ? s : s.left(slash);
        if (name.endsWith(QLatin1Char(' ')))
            name.chop(1);
        return name;
    };
    // For " / A / B / C" the first step leaves "A / B / C" and height_ref becomes "A"; the next
    // leaves "B / C" and gives "B"; the last part, "C", is taken whole. Unused names leave only
    // blanks and slashes, which read back as empty names.
    QString rest = after_slash(line);
    r.height_ref = name_before_slash(rest);
    rest = after_slash(rest);
    r.width_ref = name_before_slash(rest);
    r.position_ref = after_slash(rest);
}

// ---- common attributes block ---------------------------------------------------------

void write_common_attributes(report_line_writer& out, const objs_type& o) {
    QString flags;
    if (o.common.fixed_position)
        flags += QLatin1Char('A');
    if (o.anchored_bottom)
        flags += QLatin1Char('B');
    // L marks the exception: push_down is the normal state and gets no letter.
    if (!o.common.push_down)
        flags += QLatin1Char('L');
    out.line(flags);
    out.line(o.common.print_if);
    // Two lines of content and six empty ones make a block of eight; read_common_attributes skips
    // the same six.
    out.empty_lines(6);
}

void read_common_attributes(report_line_reader& in, objs_type& o, int version) {
    if (version <= 267)
        return;
    try {
        // The letters state only what differs from these defaults. The reset also replaces what an
        // L in a text record's flag line may have set just before; up to version 267 that L stays
        // in force.
        o.common.fixed_position = false;
        o.set_anchored_bottom(false);
        o.common.push_down = true;
        for (QChar c : in.read_line()) {
            switch (c.unicode()) {
            case 'A':
                o.common.fixed_position = true;
                break;
            case 'B':
                o.set_anchored_bottom(true);
                break;
            case 'L':
                o.common.push_down = false;
                break;
            default:
                // With forced reading the unknown letter is passed over and the loop goes on to
                // the next one.
                if (!shift_forces_reading())
                    throw Error(QStringLiteral("Attributo errato:") + QStringLiteral("\r\n") +
                                QLatin1Char('>') + c + QStringLiteral("< #") +
                                QString::number(c.unicode()));
            }
        }
        o.common.print_if = in.read_line();
        in.skip_lines(6);
    } catch (const Error&) {
        show_error(QStringLiteral(
                       "Errore durante la lettura degli attributi comuni (cl_common_attributes)"),
                   application_title());
        throw;
    }
}

} // namespace morv
