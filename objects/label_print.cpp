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

// Converts between the target's pixels and the pixels text is measured in (the printer's).
struct units {
    device_scale target;
    device_scale measured;
    // The in_ functions bring target pixels into measuring pixels and the out_ functions take them
    // back. Layout sums stay in measuring pixels and are converted once, when drawn or reported.
    int in_x(int v) const { return measured.from_x(v, target.dpi_x); }
    int in_y(int v) const { return measured.from_y(v, target.dpi_y); }
    int out_x(int v) const { return target.from_x(v, measured.dpi_x); }
    int out_y(int v) const { return target.from_y(v, measured.dpi_y); }
};

// The font as the preview canvas must use it to scale like the printout.
QFont preview_font(const QFont& font, const QPaintDevice& device, const device_scale& target) {
    QFont f = font;
    const double device_ppi = device.logicalDpiY() > 0 ? device.logicalDpiY() : 96;
    // Point sizes grow with the ratio of the two densities: 10 points for a 144 dpi target on a 96
    // dpi canvas become 15.
    f.setPointSizeF(font.pointSizeF() * target.dpi_y / device_ppi);
    return f;
}

void draw_justified(QPainter& painter, const QString& line, QPointF at, double target_width) {
    const QFontMetricsF metrics(painter.font(), painter.device());
    const QStringList segments = word_segments(line);
    int gaps = 0;
    for (const QString& s : segments)
        if (s.endsWith(QLatin1Char(' ')) || s.endsWith(QLatin1Char('\t')))
            ++gaps;
    // Only a line with blanks and room to spare is stretched. One without gaps, or already as wide
    // as the target, is drawn plainly from its left end.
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
        // The gap is added after the blank that ends a segment, so the words keep their own
        // spacing and only the blanks widen.
        if ((s.endsWith(QLatin1Char(' ')) || s.endsWith(QLatin1Char('\t'))) && gap < spread.size())
            x += spread[gap++];
    }
}

// The text as it prints for this record: the case, the number format, and the rest of a
// text split on the page before.
void prepare_printable(label_obj& o) {
    // A fixed text's value is its caption, computed on demand.
    if (o.text_kind == kind::testo && !o.computed)
        o.compute_value();
    // The case is changed before format(), which rebuilds the printable text of a number.
    if (o.text_case == text_cases::upper)
        o.printable = o.printable.toUpper();
    else if (o.text_case == text_cases::lower)
        o.printable = o.printable.toLower();
    o.format();
    // The rest left by overflow() replaces the text just prepared and is then cleared. If it
    // overflows again, overflow() stores a new rest for the page after.
    if (o.alternate) {
        o.printable = *o.alternate;
        o.alternate.reset();
    }
}

// Where one line goes, in printer pixels relative to the object's slot.
struct line_place {
    int left = 0;
    int top = 0;
    int height = 0;
};

// One print of a text object: the geometry taken once, then line by line.
class text_printer {
public:
    text_printer(label_obj& o, print_request& r);
    // Prints every line that fits; false when the text does not fit its space.
    bool run();

private:
    bool hidden_now() const;
    QFont line_font(const QString& text, const QFont& current);
    line_place place(const text_line& tl, const text_measure& widths, int text_width) const;
    // The line's bottom is past the space: the rest waits for the next page.
    void overflow(const QString& text);
    void draw(const text_line& tl, const QFont& used, const line_place& at) const;

    // The order of these members matters, since they are initialised as declared: hidden_now()
    // reads o_ and r_, and the shift, origin and available height are converted through u_.
    label_obj& o_;
    print_request& r_;
    const Tglobale* g_;
    bool text_only_;
    bool design_;
    bool hidden_;
    units u_;
    int shift_;
    int x0_, y0_;
    // Zero means no limit, and run() then skips the check for the end of the space.
    int available_;
    const QPaintDevice& measure_;
    int object_left_, object_width_, page_width_;
    // The baseline is fixed from the design font and place() hangs each line from it. With a
    // baseline of 300, an ascent of 80 gives top 220 and a shrunk ascent of 60 gives 240, so the
    // letters still stand on the same line.
    int baseline_;
    // Stays 0 outside text-only reports with a positive line density; place() then takes the
    // height from the font.
    int row_height_ = 0;

    QStringList printed_;
    // Negative until line_font() has chosen a size.
    double chosen_size_ = -1;
    int last_bottom_ = 0;
};

text_printer::text_printer(label_obj& o, print_request& r)
    : o_(o), r_(r), g_(globale_if_any()), text_only_(g_ && g_->textmode_report), design_(r.design),
      hidden_(design_ ? false : hidden_now()), u_{r.target_scale(), measuring_scale()},
      shift_(o.common.fixed_position ? 0 : u_.in_y(r.top_shift)), x0_(u_.in_x(r.x)),
      y0_(u_.in_y(r.y)), available_(r.available_height == 0 ? 0 : u_.in_y(r.available_height)),
      measure_(r.printer && r.printer->device() ? *r.printer->device() : printer_density_device()),
      object_left_(design_to_printer_x(o.left())), object_width_(design_to_printer_x(o.width())) {
    const cl_job* job = current_job();
    page_width_ =
        job && job->current_page_index ? cm_to_printer_x(current_page().page_width) : object_width_;
    const double design_ascent = text_measure(o.print_font(), &design_device()).ascent();
    baseline_ = design_to_printer_y(o.top() + design_ascent);
    if (text_only_ && g_->textmode_lpi > 0)
        row_height_ = cm_to_printer_y(textmode_line_height_cm(g_->textmode_lpi));
}

bool text_printer::hidden_now() const {
    const cl_job* job = current_job();
    const int physical_page = job ? job->current_physical_page() : 0;
    // print_if() is asked only when the visibility rule has not already hidden the object.
    return objects_manager().visibility_hides(o_.visibility_rule, physical_page, true,
                                              r_.record_first_page, r_.record_last_page,
                                              o_.section) ||
           !objects_manager().print_if(o_);
}

// A shrinking text keeps the size chosen for its first line.
QFont text_printer::line_font(const QString& text, const QFont& current) {
    QFont used = current;
    if (o_.shrink_to_fit && !text_only_) {
        // The size is chosen once and then imposed on every later line, even if font commands have
        // changed the font in between.
        if (chosen_size_ < 0)
            chosen_size_ =
                shrink_font_size(text, current, measure_, object_width_, o_.min_font_size);
        used.setPointSizeF(chosen_size_);
    }
    return used;
}

line_place text_printer::place(const text_line& tl, const text_measure& widths,
                               int text_width) const {
    int offset = 0;
    // The last line of a justified text, or one ended by a hard break, is not stretched, so it
    // follows the alignment instead. The other justified lines start at the left edge.
    const bool paragraph_end = tl.rest.isEmpty() || tl.hard_break;
    if (!o_.auto_size && (!o_.justified || paragraph_end)) {
        // A 300 pixel line in a 400 pixel object moves by 100 when right-aligned and by 50 when
        // centred. A line wider than the object gets 0 and starts at the left edge.
        const int free = std::max(object_width_ - text_width, 0);
        if (o_.alignment == text_alignment::right)
            offset = free;
        else if (o_.alignment == text_alignment::centre)
            offset = free / 2;
    }
    // Centring on the page ignores the object's own left: 400 wide on a 2000 wide page starts at
    // 800. With auto-size the line's own width counts, so each line is centred by itself.
    const int line_left =
        o_.centred ? std::max((page_width_ - (o_.auto_size ? text_width : object_width_)) / 2, 0)
                   : object_left_;
    line_place at;
    at.left = line_left + offset;
    at.top = baseline_ - px(widths.ascent());
    at.height = row_height_ > 0 ? row_height_ : px(widths.line_spacing());
    return at;
}

void text_printer::overflow(const QString& text) {
    // Without must_place the object is left unchanged, and the caller learns of the overflow only
    // from the false that run() returns.
    if (!r_.must_place)
        return;
    if (o_.text_kind == kind::formula) {
        show_message(QStringLiteral("ERRORE: la formula <") + o_.caption.toUpper() +
                         QStringLiteral("> occupa più d'una pagina.") + crlf +
                         QStringLiteral("Utilizzare in sua vece una variabile statica."),
                     application_title(), mb::icon_error);
        abandon();
    }
    // run() has already added the line that did not fit, so it is taken off here, while text still
    // begins with it. If A and B fit and C does not, the printable text becomes A and B, and the
    // rest kept for the next page starts at C.
    printed_.removeLast();
    o_.alternate = text;
    o_.printable = printed_.join(crlf);
}

void text_printer::draw(const text_line& tl, const QFont& used, const line_place& at) const {
    const int x = x0_ + at.left;
    const int y = y0_ + at.top + shift_;
    if (text_only_ && !r_.to_preview) {
        // The character grid counts from 1: with rows of 100 pixels, y 250 falls in row 3. Without
        // a buffer or a row height nothing is written.
        if (r_.text_buffer && row_height_ > 0)
            r_.text_buffer->write(y / row_height_ + 1, printpixel2colonne(x, g_->textmode_cpi) + 1,
                                  tl.line);
        return;
    }
    QPainter* painter = r_.to_preview ? r_.preview : r_.printer;
    if (!painter)
        return;
    painter->save();
    painter->setFont(r_.to_preview ? preview_font(used, *painter->device(), u_.target) : used);
    painter->setPen(to_qcolor(design_ ? o_.shown_font_colour : o_.font_colour));
    // drawText expects the baseline, so the ascent is added back to the line's top. It is measured
    // with the font and device in use, because the preview font differs from the one used for
    // layout.
    const QPointF point(u_.out_x(x),
                        u_.out_y(y) + text_measure(painter->font(), painter->device()).ascent());
    // Must agree with place(), which gives no alignment offset to the lines stretched here.
    if (o_.justified && !tl.rest.isEmpty() && !o_.auto_size && !tl.hard_break)
        draw_justified(*painter, tl.line, point, u_.out_x(object_width_));
    else
        painter->drawText(point, tl.line);
    painter->restore();
}

bool text_printer::run() {
    const int entry_shift = r_.top_shift;
    QFont current = o_.print_font();
    QString text = design_ ? o_.caption : o_.printable;
    bool fits = true;
    bool stopped_at_line = false;
    for (int guard = 0; guard < max_lines; ++guard) {
        // The font lives outside the loop, so a change made by a command carries on into the
        // following lines.
        if (o_.font_commands)
            apply_font_commands(text, current);
        // An empty text normally ends here and leaves no trace. With move_up_when_empty it goes
        // on, because the height of its line is needed to pull up what follows.
        if (text.isEmpty() && !o_.move_up_when_empty)
            break;
        const QFont used = line_font(text, current);
        const text_measure widths(used, &measure_);
        const text_line tl =
            take_line(text, widths, o_.auto_size ? page_width_ : object_width_, o_.multi_line);
        const bool rest_has_text = o_.multi_line && !tl.rest.isEmpty();
        const line_place at = place(tl, widths, px(widths.advance(tl.line)));

        // The space is given back by a negative step: a line of 50 takes the shift from 0 to -50.
        // An empty line with more text after it is not given back, as it is a blank line inside
        // the text.
        if (o_.move_up_when_empty && (hidden_ || (tl.line.isEmpty() && !rest_has_text)))
            shift_ -= at.height;
        printed_ << tl.line;

        if (!hidden_ && (!tl.line.isEmpty() || rest_has_text || !o_.move_up_when_empty)) {
            // The bottom is relative to the slot and includes the shift: 100 + 20 + 50 gives 170,
            // which does not fit in 160. The check comes before drawing, so an overflowing line is
            // never partly printed.
            last_bottom_ = shift_ + at.top + at.height;
            if (available_ != 0 && last_bottom_ > available_) {
                fits = false;
                overflow(text);
                break;
            }
            draw(tl, used, at);
        }

        if (hidden_ || !o_.multi_line || tl.rest.isEmpty()) {
            stopped_at_line = true;
            break;
        }
        text = advance_past(text, tl.line);
        // The shift grows only between lines: three lines of 50 add 100, not 150. A spacing in
        // centimetres is ignored in text-only reports, where lines follow the row height.
        shift_ += o_.line_spacing > 0 && !text_only_ ? cm_to_printer_y(o_.line_spacing) : at.height;
    }
    // The object keeps the text as it was broken into lines. After an overflow this is skipped,
    // since overflow() may already have stored the part that printed.
    if (fits && !design_ && (stopped_at_line || !printed_.isEmpty()))
        o_.printable = printed_.join(crlf);

    r_.bottom = u_.out_y(last_bottom_);
    // Only an object that pushes down hands its shift on to the caller; otherwise the shift is
    // left as it came in.
    r_.top_shift = o_.common.push_down ? u_.out_y(shift_) : entry_shift;
    return fits;
}

// The control as the designer shows it: its background while it is not transparent, its
// caption in the shown colour, cut at the control's edges.
bool print_design(label_obj& o, print_request& r) {
    QPainter* painter = r.preview;
    if (!painter)
        return true;
    const device_scale target = r.target_scale();
    // QRect takes inclusive corners, hence the -1: at scale 1, left 10 and width 100 end at pixel
    // 109.
    const QRect box(QPoint(r.x + design_to_x(target, o.left()), r.y + design_to_y(target, o.top())),
                    QPoint(r.x + design_to_x(target, o.left() + o.width()) - 1,
                           r.y + design_to_y(target, o.top() + o.height()) - 1));
    painter->save();
    if (!o.transparent)
        painter->fillRect(box, to_qcolor(o.background_colour));
    painter->setClipRect(box, Qt::IntersectClip);
    // Works on a copy, so the shift and bottom that run() writes do not reach the caller's
    // request. The zero height lifts the space limit, and the clip cuts the text instead.
    print_request local = r;
    local.to_preview = true;
    local.top_shift = 0;
    local.available_height = 0;
    local.must_place = false;
    text_printer(o, local).run();
    painter->restore();
    return true;
}

} // namespace

bool label_obj::print_object(print_request& r) {
    // Comes before the visibility test, so an object with rule 1 still shows in the designer.
    if (r.design)
        return print_design(*this, r);
    if (visibility_rule == 1)
        return true;
    // Must precede run(), which reads the printable text prepared here, including a rest from the
    // page before.
    prepare_printable(*this);
    return text_printer(*this, r).run();
}

} // namespace morv
