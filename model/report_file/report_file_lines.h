#pragma once
// The line layer of report and logical-page files: Windows-1252 bytes, one record per
// line, CR LF line ends. The reader streams lines from any device with a bound on the
// length of one line, so a damaged file cannot make it allocate without limit; the
// writer collects the whole file in memory so that nothing reaches the disk before the
// content is complete.

#include <QByteArray>
#include <QFont>
#include <QString>
#include <QStringList>

class QIODevice;

namespace morv {

// The longest line the reader accepts (a picture's data is one line).
// Three characters per byte of the largest run-length coded picture, and some room.
inline constexpr qsizetype report_max_line_bytes = 200 * 1024 * 1024;
// Reals beyond this magnitude are taken as damage, not as measures.
inline constexpr double report_max_real = 1.0e7;

// The two bytes that stand for CR LF inside one line, and the 0xFF list separator.
inline const QString multiline_break = QStringLiteral("\x01\x03");
inline constexpr QChar ff_separator = QChar(0xFF);

class report_line_reader {
public:
    explicit report_line_reader(QIODevice& device);

    bool at_end();
    // One line (without its line end); a read beyond the end of the file fails.
    QByteArray read_bytes();
    QString read_line();
    // Padding lines: skipping at the end of the file is harmless.
    void skip_lines(int count);

    // The first n characters of a line; the rest of the line is ignored.
    QString read_short(int n);
    // 0x01 0x03 back into CR LF.
    QString read_multiline();
    // Items separated by 0x01 0x03; an empty line is an empty list.
    QStringList read_string_list();
    // Items separated by 0xFF; an empty line is an empty list.
    QStringList read_ff_list();

    // The line last read, counted from 1 (for messages).
    int line_number() const { return line_number_; }

private:
    bool fill();
    QIODevice& device_;
    QByteArray buffer_;
    qsizetype position_ = 0;
    bool device_done_ = false;
    int line_number_ = 0;
};

class report_line_writer {
public:
    // A plain line: a CR or LF inside the text becomes a blank, so that a stray line
    // break can never shift the records that follow.
    void line(const QString& text);
    void bytes(const QByteArray& data);
    void empty_lines(int count);
    void multiline(const QString& text);
    void string_list(const QStringList& items);
    void ff_list(const QStringList& items);

    const QByteArray& data() const { return data_; }

private:
    QByteArray data_;
};

// Encodings of one line.
QString encode_multiline(const QString& text);
QString decode_multiline(const QString& line);

// "19.5000" for 4 decimals; never "-0.000".
QString real_fixed(double value, int decimals);
// The long form: " 1.95000000000000E+0001", "-2.50000000000000E-0001".
QString real_long(double value);
QString bool_word(bool value);
QChar bool_letter(bool value);
// "T" (by its first character) is true.
bool read_bool_letter(const QString& line);
// "TRUE" after trimming blanks and tabs.
bool read_bool_word(const QString& line);

// Numbers of a line: values separated by blanks or tabs.
QStringList split_values(const QString& line);
// A decimal integer in the 32-bit range; anything else fails the read.
int read_int(const QString& token);
// Any decimal or scientific form; not-a-number, infinities and absurd magnitudes fail.
double read_real(const QString& token);
// The value at index i of a split line; missing values fail the read.
int int_at(const QStringList& values, int i);
double real_at(const QStringList& values, int i);

// A font with the colour that the file stores beside it.
struct font_with_colour {
    QFont& font;
    int& colour;
};

// Colour, size, the letters B I U S, "***", the name.
QString write_font_line(const QFont& font, int colour);
// An empty line leaves the font unchanged.
void read_font_line(const QString& line, font_with_colour target);
// Five lines: name; colour and size; style letters; two empty lines.
void write_font_block(report_line_writer& out, const QFont& font, int colour);
void read_font_block(report_line_reader& in, font_with_colour target);
// The size a font line stores: whole points.
int font_points(const QFont& font);

} // namespace morv
