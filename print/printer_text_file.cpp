/*
 * Prints a stream of characters as flowing text. Write collects them in buffer_, output moves them
 * to pending_ and acts on control characters, and print_pending draws the pending run at x_ and
 * y_, wrapping where the width runs out. Rewrite must come first, since it starts the document and
 * reads the page size, and Close prints what is left before ending it.
 */
#include "printer_text_file.h"

#include "printer.h"

#include <QPainter>

#include <cmath>

namespace morv {

namespace {
// Characters one may cut a line after: never inside a surrogate pair.
int previous_cut(const QString& text, int length) {
    // Steps back one unit, and one more if that would split a pair. For "a" followed by a pair,
    // length 3 becomes 2, which lies inside the pair, so the result is 1.
    --length;
    if (length > 0 && text[length].isLowSurrogate() && text[length - 1].isHighSurrogate())
        --length;
    return length;
}

// The length of the first whole character.
int first_character(const QString& text) {
    return text.size() > 1 && text[0].isHighSurrogate() && text[1].isLowSurrogate() ? 2 : 1;
}
} // namespace

PrinterTextFile::PrinterTextFile(TPrinter& printer) : printer_(printer) {
}

PrinterTextFile::~PrinterTextFile() {
    if (open_) {
        try {
            Close();
        } catch (...) {
            // Closing in a destructor cannot report; callers close explicitly to hear of it.
        }
    }
}

void PrinterTextFile::Rewrite() {
    printer_.BeginDoc();
    // Set after BeginDoc, so if that throws, the destructor does not try to close a document that
    // never started.
    open_ = true;
    buffer_.clear();
    pending_.clear();
    x_ = 0;
    y_ = 0;
    line_height_ = 0;
    page_width_ = printer_.GetPageWidth();
    page_height_ = printer_.GetPageHeight();
}

void PrinterTextFile::Write(const QString& text) {
    for (const QChar c : text) {
        buffer_ += c;
        // A full buffer does not break the text: its characters join pending_ and are drawn at the
        // next control character or at Close.
        if (buffer_.size() >= buffer_size)
            Flush();
    }
}

void PrinterTextFile::WriteLn(const QString& text) {
    Write(text + QStringLiteral("\r\n"));
}

void PrinterTextFile::Flush() {
    const QString chars = buffer_;
    // Emptied before output runs, so that if drawing throws, a later Close does not print the same
    // characters twice.
    buffer_.clear();
    output(chars);
}

void PrinterTextFile::Close() {
    if (!open_)
        return;
    Flush();
    print_pending();
    // Cleared before EndDoc, so a throw there does not make the destructor end the document again.
    open_ = false;
    printer_.EndDoc();
}

void PrinterTextFile::output(const QString& chars) {
    for (const QChar c : chars) {
        switch (c.unicode()) {
        case '\t': {
            print_pending();
            const double tab = 8 * printer_.GetCanvas().metrics().averageCharWidth();
            // The floor plus one moves on even from an exact stop: with stops 80 apart, x_ 85 and
            // x_ 80 both go to 160.
            if (tab > 0)
                x_ = (std::floor(x_ / tab) + 1) * tab;
            break;
        }
        case '\r':
            print_pending();
            break;
        case '\n':
            print_pending();
            new_line();
            break;
        case '\f':
            print_pending();
            new_page();
            break;
        default:
            pending_ += c;
        }
    }
}

void PrinterTextFile::print_pending() {
    TPrinterCanvas& canvas = printer_.GetCanvas();
    const QFontMetricsF metrics = canvas.metrics();
    QString text = pending_;
    pending_.clear();
    while (!text.isEmpty()) {
        int length = int(text.size());
        double width = metrics.horizontalAdvance(text.left(length));
        // Drops one character at a time from the end until the rest fits. Reaching zero with x_
        // above zero means that nothing fits beside the text already there, so the loop starts a
        // new line and tries again.
        while (length > 0 && x_ + width > page_width_) {
            length = previous_cut(text, length);
            width = metrics.horizontalAdvance(text.left(length));
        }
        // A character wider than the whole line is printed alone rather than never.
        if (length == 0 && x_ == 0) {
            length = first_character(text);
            width = metrics.horizontalAdvance(text.left(length));
        }
        if (length > 0) {
            // The line takes the tallest font used on it, plus 2 units of spacing. A height of 20
            // gives 22, and the same font does not raise it again.
            if (metrics.height() > line_height_)
                line_height_ = metrics.height() + 2;
            canvas.painter().drawText(QPointF(x_, y_ + metrics.ascent()), text.left(length));
        }
        text.remove(0, length);
        if (!text.isEmpty())
            new_line();
        else
            x_ += width;
    }
}

void PrinterTextFile::new_line() {
    x_ = 0;
    if (line_height_ == 0)
        line_height_ = printer_.GetCanvas().metrics().height();
    y_ += line_height_;
    // Keeps two line heights free at the bottom. On a page of 1000 with lines of 22 the limit is
    // 956: a line may start at 956, but 957 goes to a new page.
    if (y_ > page_height_ - line_height_ * 2)
        new_page();
    line_height_ = 0;
}

void PrinterTextFile::new_page() {
    printer_.NewPage();
    x_ = 0;
    y_ = 0;
    line_height_ = 0;
}

std::unique_ptr<PrinterTextFile> AssignPrn() {
    return AssignPrn(Printer());
}

std::unique_ptr<PrinterTextFile> AssignPrn(TPrinter& printer) {
    return std::make_unique<PrinterTextFile>(printer);
}

} // namespace morv
