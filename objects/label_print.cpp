// The text object's print routine: line by line, measured on the printer canvas.

#include "label_obj.h"
#include "objects_manager.h"
#include "print_units.h"
#include "text_lines.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "model/misure.h"
#include "support/error_messages.h"
#include "support/interaction.h"

#include <QFontMetricsF>
#include <QPainter>

#include <cmath>

namespace morv {

namespace {

const QString crlf = QStringLiteral("\r\n");
// A text of more lines than this is damaged input; the routine stops instead of looping.
constexpr int max_lines = 100000;

int px(double v) {
    return int(std::lround(v));
}

// Converts between the caller's pixels (preview or printer) and printer pixels.
struct units {
    bool preview;
    int in_x(int v) const { return preview ? preview_to_printer_x(v) : v; }
    int in_y(int v) const { return preview ? preview_to_printer_y(v) : v; }
    int out_x(int v) const { return preview ? printer_to_preview_x(v) : v; }
    int out_y(int v) const { return preview ? printer_to_preview_y(v) : v; }
};

// The font as the preview canvas must use it to scale like the printout.
QFont preview_font(const QFont& font, const QPaintDevice& device) {
    QFont f = font;
    const double device_ppi = device.logicalDpiY() > 0 ? device.logicalDpiY() : 96;
    const double zoom = misure().zoom > 0 ? misure().zoom : 1;
    f.setPointSizeF(font.pointSizeF() * design_ppi_y() * zoom / device_ppi);
    return f;
}

void draw_justified(QPainter& painter, const QString& line, QPointF at, double target_width) {
    const QFontMetricsF metrics(painter.font(), painter.device());
    const QStringList segments = word_segments(line);
    int gaps = 0;
    for (const QString& s : segments)
        if (s.endsWith(QLatin1Char(' ')) || s.endsWith(QLatin1Char('\t')))
            ++gaps;
    const int extra = px(target_width - metrics.horizontalAdvance(line));
    if (gaps == 0 || extra <= 0) {
        painter.drawText(at, line);
        return;
    }
    const std::vector<int> spread = justify_gaps(gaps, extra);
    double x = at.x();
    std::size_t gap = 0;
    for (const QString& s : segments) {
        painter.drawText(QPointF(x, at.y()), s);
        x += metrics.horizontalAdvance(s);
        if ((s.endsWith(QLatin1Char(' ')) || s.endsWith(QLatin1Char('\t'))) && gap < spread.size())
            x += spread[gap++];
    }
}

} // namespace

bool label_obj::print_object(print_request& r) {
    if (visibility_rule == 1)
        return true;
    // A fixed text's value is its caption, computed on demand.
    if (text_kind == kind::testo && !computed)
        compute_value();

    if (text_case == text_cases::upper)
        printable = printable.toUpper();
    else if (text_case == text_cases::lower)
        printable = printable.toLower();
    format();
    if (alternate) {
        printable = *alternate;
        alternate.reset();
    }

    const cl_job* job = current_job();
    const int physical_page = job ? job->current_physical_page() : 0;
    const bool hidden_now =
        objects_manager().visibility_hides(visibility_rule, physical_page, true,
                                           r.record_first_page, r.record_last_page, section) ||
        !objects_manager().print_if(*this);

    const Tglobale* g = globale_if_any();
    const bool text_only = g && g->textmode_report;
    const QFont base = print_font();
    QFont current = base;
    const units u{r.to_preview};
    const int entry_shift = r.top_shift;
    int shift = common.fixed_position ? 0 : u.in_y(r.top_shift);
    const int x0 = u.in_x(r.x), y0 = u.in_y(r.y);
    const int available = r.available_height == 0 ? 0 : u.in_y(r.available_height);
    const QPaintDevice& measure =
        r.printer && r.printer->device() ? *r.printer->device() : printer_density_device();

    const int object_left = design_to_printer_x(left());
    const int object_width = design_to_printer_x(width());
    const int page_width =
        job && job->current_page_index ? cm_to_printer_x(current_page().page_width) : object_width;
    const double design_ascent = QFontMetricsF(base, &design_device()).ascent();
    const int baseline = design_to_printer_y(top() + design_ascent);
    int row_height = 0;
    if (text_only && g->textmode_lpi > 0)
        row_height = cm_to_printer_y(textmode_line_height_cm(g->textmode_lpi));

    QString text = printable;
    QStringList printed;
    double chosen_size = -1;
    int last_bottom = 0;
    bool fits = true;
    bool stopped_at_line = false;
    for (int guard = 0; guard < max_lines; ++guard) {
        if (font_commands)
            apply_font_commands(text, current);
        if (text.isEmpty() && !move_up_when_empty)
            break;

        QFont used = current;
        if (shrink_to_fit && !text_only) {
            if (chosen_size < 0)
                chosen_size = shrink_font_size(text, current, measure, object_width, min_font_size);
            used.setPointSizeF(chosen_size);
        }
        const text_measure widths(used, &measure);
        const text_line tl =
            take_line(text, widths, auto_size ? page_width : object_width, multi_line);
        const bool rest_has_text = multi_line && !tl.rest.isEmpty();
        const int text_width = px(widths.advance(tl.line));

        int offset = 0;
        const bool paragraph_end = tl.rest.isEmpty() || tl.hard_break;
        if (!auto_size && (!justified || paragraph_end)) {
            const int free = std::max(object_width - text_width, 0);
            if (alignment == text_alignment::right)
                offset = free;
            else if (alignment == text_alignment::centre)
                offset = free / 2;
        }
        const int line_left =
            centred ? std::max((page_width - (auto_size ? text_width : object_width)) / 2, 0)
                    : object_left;
        const int line_top = baseline - px(widths.metrics().ascent());
        const int line_height = row_height > 0 ? row_height : px(widths.metrics().lineSpacing());

        if (move_up_when_empty && (hidden_now || (tl.line.isEmpty() && !rest_has_text)))
            shift -= line_height;
        printed << tl.line;

        if (!hidden_now && (!tl.line.isEmpty() || rest_has_text || !move_up_when_empty)) {
            last_bottom = shift + line_top + line_height;
            if (available != 0 && last_bottom > available) {
                fits = false;
                if (r.must_place) {
                    if (text_kind == kind::formula) {
                        show_message(QStringLiteral("ERRORE: la formula <") + caption.toUpper() +
                                         QStringLiteral("> occupa più d'una pagina.") + crlf +
                                         QStringLiteral("Utilizzare in sua vece una variabile "
                                                        "statica."),
                                     application_title(), mb::icon_error);
                        abandon();
                    }
                    printed.removeLast();
                    alternate = text;
                    printable = printed.join(crlf);
                }
                break;
            }
            const int x = x0 + line_left + offset;
            const int y = y0 + line_top + shift;
            if (text_only && !r.to_preview) {
                if (r.text_buffer && row_height > 0)
                    r.text_buffer->write(y / row_height + 1,
                                         printpixel2colonne(x, g->textmode_cpi) + 1, tl.line);
            } else if (QPainter* painter = r.to_preview ? r.preview : r.printer) {
                painter->save();
                painter->setFont(r.to_preview ? preview_font(used, *painter->device()) : used);
                painter->setPen(to_qcolor(font_colour));
                const QPointF at(u.out_x(x),
                                 u.out_y(y) +
                                     QFontMetricsF(painter->font(), painter->device()).ascent());
                if (justified && !tl.rest.isEmpty() && !auto_size && !tl.hard_break)
                    draw_justified(*painter, tl.line, at, u.out_x(object_width));
                else
                    painter->drawText(at, tl.line);
                painter->restore();
            }
        }

        if (hidden_now || !multi_line || tl.rest.isEmpty()) {
            stopped_at_line = true;
            break;
        }
        text = advance_past(text, tl.line);
        shift += line_spacing > 0 && !text_only ? cm_to_printer_y(line_spacing) : line_height;
    }
    if (fits && (stopped_at_line || !printed.isEmpty()))
        printable = printed.join(crlf);

    r.bottom = u.out_y(last_bottom);
    r.top_shift = common.push_down ? u.out_y(shift) : entry_shift;
    return fits;
}

} // namespace morv
