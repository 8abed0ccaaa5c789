#pragma once
// The page buffer of a text-only report: 128 lines of blanks as wide as the report's
// columns, written at (row, column), flushed to the printer canvas in the report's font.

#include "objects/print_request.h"

#include <QFont>
#include <QStringList>

#include <functional>

namespace morv {

class text_page : public text_page_buffer {
public:
    static constexpr int lines = 128;

    // Where a flushed page goes: its lines 1..rows.
    using sink = std::function<void(const QStringList& page, const QFont& font)>;
    text_page(int columns, int rows, QFont font, sink out);

    // Flushes a pending page, then blanks every line.
    void start_page();
    // "Indice riga <r> fuori misura" for a row below 0 or above the rows,
    // "Indice colonna negativo" for a column of 0 or less.
    void write(int row, int column, const QString& text) override;
    void flush();
    // Flushes a pending page; abandon() drops it instead.
    void close();
    void abandon_page() { dirty_ = false; }
    const QStringList& buffer() const { return buffer_; }

private:
    int columns_;
    int rows_;
    QFont font_;
    sink out_;
    QStringList buffer_;
    bool dirty_ = false;
};

} // namespace morv
