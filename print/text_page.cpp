/*
 * Collects text in a block of blank lines and passes the first rows of it to the sink. The dirty
 * flag ties the calls together: a started page counts as pending even with nothing written, so
 * starting the next one or closing sends it out.
 */
#include "text_page.h"

#include "support/errors.h"

namespace morv {

text_page::text_page(int columns, int rows, QFont font, sink out)
    : columns_(std::max(columns, 0)), rows_(std::clamp(rows, 0, lines)), font_(std::move(font)),
      out_(std::move(out)) {
}

void text_page::start_page() {
    if (dirty_)
        flush();
    buffer_.clear();
    for (int i = 0; i < lines; ++i)
        buffer_ << QString(columns_, QLatin1Char(' '));
    dirty_ = true;
}

void text_page::write(int row, int column, const QString& text) {
    if (row < 0 || row > rows_)
        throw Error(QStringLiteral("Indice riga <") + QString::number(row) +
                    QStringLiteral("> fuori misura"));
    if (column <= 0)
        throw Error(QStringLiteral("Indice colonna negativo"));
    // After the first page the buffer is never empty again, so this starts a page by itself only
    // once.
    if (buffer_.isEmpty())
        start_page();
    // Rows count from 1, and row 0 shares the first line with row 1.
    QString& line = buffer_[std::max(row, 1) - 1];
    // Text may run past the columns: with 10 columns, 5 characters at column 8 give end 12, so two
    // blanks are added before the replace.
    const int end = column - 1 + int(text.size());
    if (line.size() < end)
        line += QString(end - line.size(), QLatin1Char(' '));
    line.replace(column - 1, text.size(), text);
    dirty_ = true;
}

void text_page::flush() {
    if (out_)
        out_(buffer_.mid(0, rows_), font_);
    dirty_ = false;
}

void text_page::close() {
    if (dirty_)
        flush();
}

} // namespace morv
