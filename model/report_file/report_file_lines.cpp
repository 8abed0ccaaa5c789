/*
 * Turns the bytes of a report file into lines and values and back. The reader keeps a sliding
 * window over the device: each read goes through read_bytes, which calls fill when no line end is
 * in the window, and the other read functions decode the line it returns. The writer appends
 * encoded lines to one byte array. The number, flag and font helpers below work on single lines,
 * and damaged values leave them as an Error.
 */
#include "model/report_file/report_file_lines.h"

#include "model/misure.h"
#include "support/cp1252.h"
#include "support/errors.h"

#include <QIODevice>

#include <cmath>
#include <limits>

namespace morv {

namespace {

// Bytes asked of the device at a time; a longer line makes the window grow by further blocks of
// this size.
constexpr qint64 read_block = 256 * 1024;

// Only the first 40 characters are quoted, so that a damaged line of great length does not fill
// the message.
[[noreturn]] void bad_value(const QString& token) {
    throw Error(QStringLiteral("Valore non valido <%1>").arg(token.left(40)));
}

} // namespace

// ---- reading ---------------------------------------------------------------------------

report_line_reader::report_line_reader(QIODevice& device) : device_(device) {
}

// Appends one block to the window and returns false once the device gives no more. Removing the
// read part moves the remaining bytes to the front, so offsets into buffer_ held by a caller are
// stale after a successful call.
bool report_line_reader::fill() {
    if (device_done_)
        return false;
    // Keep the unread tail and append the next block.
    if (position_ > 0) {
        buffer_.remove(0, position_);
        position_ = 0;
    }
    const QByteArray block = device_.read(read_block);
    if (block.isEmpty()) {
        device_done_ = true;
        return false;
    }
    buffer_.append(block);
    return true;
}

// May read from the device: an exhausted window alone does not mean the end of the file.
bool report_line_reader::at_end() {
    return position_ >= buffer_.size() && !fill();
}

// Searches the window for LF and drops one CR before it, so files with bare LF line ends read as
// well. line_number_ grows only when a line is returned, which is why the length error names
// line_number_ + 1.
QByteArray report_line_reader::read_bytes() {
    if (at_end())
        throw Error(QStringLiteral("Fine del file inattesa dopo la riga %1").arg(line_number_));
    qsizetype searched = position_;
    for (;;) {
        const qsizetype lf = buffer_.indexOf('\n', searched);
        if (lf >= 0) {
            qsizetype end = lf;
            if (end > position_ && buffer_[end - 1] == '\r')
                --end;
            QByteArray line = buffer_.mid(position_, end - position_);
            position_ = lf + 1;
            ++line_number_;
            return line;
        }
        // Tested before each further block is fetched, so a line without an end stops the read at
        // the limit plus at most one block.
        if (buffer_.size() - position_ > report_max_line_bytes)
            throw Error(QStringLiteral("Riga %1 troppo lunga").arg(line_number_ + 1));
        // The bytes up to here hold no LF and need no second search. With position_ 100 and a
        // window of 300 bytes, fill drops the first 100, and searched goes from 300 to 200, the
        // first new byte.
        searched = buffer_.size();
        const qsizetype consumed = position_;
        if (!fill()) {
            // The last line of a file may lack its line end.
            QByteArray line = buffer_.mid(position_);
            if (line.endsWith('\r'))
                line.chop(1);
            position_ = buffer_.size();
            ++line_number_;
            return line;
        }
        searched -= consumed;
    }
}

QString report_line_reader::read_line() {
    return from_cp1252(read_bytes());
}

void report_line_reader::skip_lines(int count) {
    for (int i = 0; i < count && !at_end(); ++i)
        read_bytes();
}

QString report_line_reader::read_short(int n) {
    return read_line().left(n);
}

QString report_line_reader::read_multiline() {
    return decode_multiline(read_line());
}

QStringList report_line_reader::read_string_list() {
    const QString text = read_multiline();
    // Splitting an empty text would give a list with one empty item, so the empty case is answered
    // first. It follows that a list of one empty string comes back as an empty list.
    if (text.isEmpty())
        return {};
    return text.split(QStringLiteral("\r\n"));
}

QStringList report_line_reader::read_ff_list() {
    const QString line = read_line();
    if (line.isEmpty())
        return {};
    return line.split(ff_separator);
}

// ---- writing ---------------------------------------------------------------------------

void report_line_writer::line(const QString& text) {
    // Works on a copy and swaps character for character, so a CR LF pair becomes two blanks and
    // the text keeps its length.
    QString clean = text;
    for (QChar& c : clean)
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n'))
            c = QLatin1Char(' ');
    data_.append(to_cp1252(clean));
    data_.append("\r\n");
}

// Nothing is replaced here, unlike in line(): the caller must pass data without LF, or the reader
// would see more than one record.
void report_line_writer::bytes(const QByteArray& data) {
    data_.append(data);
    data_.append("\r\n");
}

void report_line_writer::empty_lines(int count) {
    for (int i = 0; i < count; ++i)
        data_.append("\r\n");
}

void report_line_writer::multiline(const QString& text) {
    // Encoding comes first, so CR LF pairs survive as the two-byte mark; a CR or LF standing alone
    // is left over and becomes a blank in line().
    line(encode_multiline(text));
}

void report_line_writer::string_list(const QStringList& items) {
    multiline(items.join(QStringLiteral("\r\n")));
}

void report_line_writer::ff_list(const QStringList& items) {
    // Items must not contain the separator themselves, since the reader splits at each one.
    line(items.join(ff_separator));
}

// ---- encodings -------------------------------------------------------------------------

QString encode_multiline(const QString& text) {
    QString s = text;
    s.replace(QStringLiteral("\r\n"), multiline_break);
    return s;
}

QString decode_multiline(const QString& line) {
    QString s = line;
    s.replace(multiline_break, QStringLiteral("\r\n"));
    return s;
}

// Values that are not finite are written as 0. The sign is judged after rounding: with 3 decimals
// -0.0004 gives "-0.000" and loses its minus, while -0.0006 gives "-0.001" and keeps it.
QString real_fixed(double value, int decimals) {
    if (!std::isfinite(value))
        value = 0;
    QString s = QString::number(value, 'f', decimals);
    if (s.startsWith(QLatin1Char('-'))) {
        bool all_zero = true;
        for (qsizetype i = 1; i < s.size(); ++i)
            if (s[i] != QLatin1Char('0') && s[i] != QLatin1Char('.'))
                all_zero = false;
        if (all_zero)
            s.remove(0, 1);
    }
    return s;
}

QString real_long(double value) {
    if (!std::isfinite(value))
        value = 0;
    // QString::number ignores the process locale: always "." and "E".
    QString s = QString::number(value, 'E', 14);
    // Rebuilds the text at a fixed width of 23 characters: 19.5 arrives as "1.95000000000000E+01",
    // gets a blank in the sign column, and its exponent "01" is padded to "0001".
    const qsizetype e = s.indexOf(QLatin1Char('E'));
    QString mantissa = s.left(e);
    const QChar sign = s[e + 1];
    QString exponent = s.mid(e + 2);
    if (mantissa.startsWith(QLatin1Char('-'))) {
        // Negative zero compares equal to 0 but prints with a minus, which is blanked here.
        if (value == 0)
            mantissa[0] = QLatin1Char(' ');
    } else {
        mantissa.prepend(QLatin1Char(' '));
    }
    return mantissa + QLatin1Char('E') + sign + exponent.rightJustified(4, QLatin1Char('0'));
}

QString bool_word(bool value) {
    return value ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
}
QChar bool_letter(bool value) {
    return value ? QLatin1Char('T') : QLatin1Char('F');
}

bool read_bool_letter(const QString& line) {
    return line.startsWith(QLatin1Char('T'));
}

// The comparison is case-sensitive, and any other word, or an empty line, reads as false rather
// than failing.
bool read_bool_word(const QString& line) {
    QString s = line;
    while (!s.isEmpty() && (s.front() == QLatin1Char(' ') || s.front() == QLatin1Char('\t')))
        s.remove(0, 1);
    while (!s.isEmpty() && (s.back() == QLatin1Char(' ') || s.back() == QLatin1Char('\t')))
        s.chop(1);
    return s == QLatin1String("TRUE");
}

// A run of separators yields no empty items. This matters for real_long, whose positive values
// start with a blank: two of them joined by a blank stand two blanks apart and still split into
// two values.
QStringList split_values(const QString& line) {
    QStringList values;
    QString current;
    for (QChar c : line) {
        if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (!current.isEmpty())
                values << current;
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.isEmpty())
        values << current;
    return values;
}

// Parsing in 64 bits lets the range test see values such as 3000000000, which are refused instead
// of wrapping. An empty token fails too.
int read_int(const QString& token) {
    bool ok = false;
    const qlonglong v = token.toLongLong(&ok, 10);
    if (!ok || v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        bad_value(token);
    return int(v);
}

double read_real(const QString& text) {
    const QString token = text.trimmed();
    // Only digits, signs, one decimal point and an exponent: the C library's other forms
    // (hexadecimal, "inf", "nan") are not numbers of this file.
    for (QChar c : token)
        if (!(c.isDigit() || c == QLatin1Char('.') || c == QLatin1Char('-') ||
              c == QLatin1Char('+') || c == QLatin1Char('E') || c == QLatin1Char('e')))
            bad_value(token);
    bool ok = false;
    const double v = token.toDouble(&ok);
    // The limit itself is still accepted. The finite test catches exponents too large for a
    // double.
    if (!ok || !std::isfinite(v) || std::fabs(v) > report_max_real)
        bad_value(token);
    return v;
}

// i must not be negative. Values beyond those asked for are ignored, so a line may carry more than
// its reader needs.
int int_at(const QStringList& values, int i) {
    if (i >= values.size())
        throw Error(QStringLiteral("Valore mancante"));
    return read_int(values[i]);
}

double real_at(const QStringList& values, int i) {
    if (i >= values.size())
        throw Error(QStringLiteral("Valore mancante"));
    return read_real(values[i]);
}

// ---- fonts -----------------------------------------------------------------------------

int font_points(const QFont& font) {
    // A font sized in pixels has no point size and ends at 0, which apply_size takes on reading as
    // a request to keep the current size.
    if (font.pointSize() > 0)
        return font.pointSize();
    if (font.pointSizeF() > 0)
        return int(misure_round(font.pointSizeF()));
    return 0;
}

namespace {

// The letters and their meaning must match apply_style_letter, which reads them back.
QString style_letters(const QFont& font) {
    QString s;
    if (font.bold())
        s += QLatin1Char('B');
    if (font.italic())
        s += QLatin1Char('I');
    if (font.underline())
        s += QLatin1Char('U');
    if (font.strikeOut())
        s += QLatin1Char('S');
    return s;
}

// apply_style_letter only switches styles on, so the readers call this first; otherwise styles of
// the target's former font would remain.
void clear_style(QFont& font) {
    font.setBold(false);
    font.setItalic(false);
    font.setUnderline(false);
    font.setStrikeOut(false);
}

// Returns false for a letter that is no style.
bool apply_style_letter(QFont& font, QChar c) {
    switch (c.unicode()) {
    case 'B':
        font.setBold(true);
        return true;
    case 'I':
        font.setItalic(true);
        return true;
    case 'U':
        font.setUnderline(true);
        return true;
    case 'S':
        font.setStrikeOut(true);
        return true;
    default:
        return false;
    }
}

// Sizes beyond this are damage: a font that large would stall every layout.
constexpr int max_font_points = 2000;

void apply_size(QFont& font, int size) {
    if (size > max_font_points)
        throw Error(QStringLiteral("Dimensione del font non valida: %1").arg(size));
    // Sizes of zero or below (pixel heights of old files) keep the current size.
    if (size > 0)
        font.setPointSize(size);
}

} // namespace

// Colour 255 with a bold, underlined 10-point font gives "255 10 BU***" followed by the family
// name. The stars mark where the name begins, so the name may hold blanks.
QString write_font_line(const QFont& font, int colour) {
    return QStringLiteral("%1 %2 ").arg(colour).arg(font_points(font)) + style_letters(font) +
           QStringLiteral("***") + font.family();
}

void read_font_line(const QString& line, font_with_colour target) {
    if (line.isEmpty())
        return;
    // Colour and size, then characters up to the third "*".
    qsizetype i = 0;
    // Leaves i on the blank after the value, where the next call or the style loop goes on.
    auto next_value = [&]() {
        while (i < line.size() && line[i] == QLatin1Char(' '))
            ++i;
        const qsizetype start = i;
        while (i < line.size() && line[i] != QLatin1Char(' '))
            ++i;
        return line.mid(start, i - start);
    };
    const int colour = read_int(next_value());
    const int size = read_int(next_value());
    target.colour = colour;
    apply_size(target.font, size);
    clear_style(target.font);
    int stars = 0;
    // In "255 10 BU***Name" the loop starts at the blank after 10, which is no style and is passed
    // over like any unknown character. It then sets B and U and stops behind the third star, so
    // the rest of the line is the family.
    while (i < line.size() && stars < 3) {
        const QChar c = line[i++];
        if (c == QLatin1Char('*'))
            ++stars;
        else
            apply_style_letter(target.font, c);
    }
    if (stars < 3)
        throw Error(QStringLiteral("Font non valido"));
    target.font.setFamily(line.mid(i));
}

void write_font_block(report_line_writer& out, const QFont& font, int colour) {
    out.line(font.family());
    out.line(QStringLiteral("%1 %2").arg(colour).arg(font_points(font)));
    out.line(style_letters(font));
    out.empty_lines(2);
}

// Consumes five lines on both successful paths, so the next record starts at the right place. An
// empty name means no font was stored and leaves the target untouched.
void read_font_block(report_line_reader& in, font_with_colour target) {
    const QString name = in.read_line();
    if (name.isEmpty()) {
        in.skip_lines(4);
        return;
    }
    const QStringList values = split_values(in.read_line());
    const int colour = int_at(values, 0);
    const int size = int_at(values, 1);
    const QString letters = in.read_line();
    // The changes go to a copy, so an invalid size or style letter throws before the target's font
    // or colour is altered.
    QFont font = target.font;
    font.setFamily(name);
    apply_size(font, size);
    clear_style(font);
    for (QChar c : letters)
        if (!apply_style_letter(font, c))
            throw Error(QStringLiteral("Stile del font non valido <%1>").arg(c));
    in.skip_lines(2);
    target.font = font;
    target.colour = colour;
}

} // namespace morv
