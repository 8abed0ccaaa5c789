#pragma once
// The text-file device: text written to it is printed with the canvas font, line by line,
// page by page.

#include <QString>

#include <memory>

namespace morv {

class TPrinter;

class PrinterTextFile {
public:
    static constexpr int buffer_size = 128;

    explicit PrinterTextFile(TPrinter& printer);
    ~PrinterTextFile();
    PrinterTextFile(const PrinterTextFile&) = delete;
    PrinterTextFile& operator=(const PrinterTextFile&) = delete;

    // Opening for output starts a document; opening for input does nothing.
    void Rewrite();
    void Reset() {}
    // Tab moves to the next multiple of 8 average character widths, CR prints what is
    // pending, LF also starts a new line, FF a new page.
    void Write(const QString& text);
    void WriteLn(const QString& text = QString());
    void Flush();
    // Ends the document.
    void Close();
    bool is_open() const { return open_; }

private:
    void output(const QString& chars);
    void print_pending();
    void new_line();
    void new_page();

    TPrinter& printer_;
    QString buffer_;
    QString pending_;
    bool open_ = false;
    double x_ = 0;
    double y_ = 0;
    double line_height_ = 0;
    int page_width_ = 0;
    int page_height_ = 0;
};

// A text file bound to a printer (the process-wide one by default).
std::unique_ptr<PrinterTextFile> AssignPrn();
std::unique_ptr<PrinterTextFile> AssignPrn(TPrinter& printer);

} // namespace morv
