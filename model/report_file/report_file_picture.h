#pragma once
// Pictures inside report files: a Windows bitmap file image, either bzip2-compressed
// ("Z0") or run-length coded ("UN"), each byte written as two capital letters; and the
// old forms of files up to version 542.

#include <QByteArray>
#include <QByteArrayView>
#include <QImage>
#include <QString>

namespace morv {

class report_line_reader;
class report_line_writer;

// The largest bitmap a report may carry; larger counts are damage (or a bzip2 bomb).
inline constexpr qsizetype max_picture_bytes = 64 * 1024 * 1024;

// The picture block in the new form. name is the object's name, for the messages.
void write_picture_block(report_line_writer& out, const QImage& picture, bool compressed,
                         const QString& name);
// new_form: files after version 542; version tells the old forms apart.
QImage read_picture_block(report_line_reader& in, int version, const QString& name);

// The pieces, for the tests.
QByteArray bitmap_file_bytes(const QImage& picture);
QByteArray bytes_to_letters(QByteArrayView bytes);
QByteArray letters_to_bytes(QByteArrayView letters);
QByteArray run_length_encode(QByteArrayView bytes);
// Decodes exactly `size` bytes; anything else in the line is damage.
QByteArray run_length_decode(QByteArrayView line, qsizetype size);
QByteArray bzip2_compress(QByteArrayView bytes);
// Fails beyond max_output bytes instead of inflating without bound.
QByteArray bzip2_decompress(QByteArrayView stream, qsizetype max_output);

} // namespace morv
