/*
 * Turns a picture into the text block a report file holds, and back. Writing goes from image to
 * Windows bitmap bytes, then either through bzip2 and two letters per byte or through run-length
 * groups; reading picks the reverse path from the file version and the marker line. A count line
 * precedes the data and limits what is decoded, and an empty picture travels as count 0. Failures
 * are raised as Error, so a damaged block gives no picture instead of a wrong one.
 */
#include "model/report_file/report_file_picture.h"

#include "model/report_file/report_file_lines.h"
#include "support/errors.h"

#include <QBuffer>

#include <bzlib.h>

#include <vector>

namespace morv {

namespace {

constexpr qsizetype chunk_size = 4096;
// Together with run_base this fills the count byte: 229 + 26 = 255, the largest value one byte
// holds. Raising either constant would overflow it and make existing files unreadable.
constexpr int max_run = 229;
// Count bytes run from 27 to 255, so none of them equals a line feed (10) or a carriage return
// (13).
constexpr int run_base = 26;

[[noreturn]] void damaged(const QString& what) {
    throw Error(QStringLiteral("Immagine non valida: ") + what);
}

// The format is named explicitly, so that Qt does not try the bytes as some other image type.
QImage image_from_bitmap(const QByteArray& bytes) {
    QImage image;
    if (!image.loadFromData(bytes, "BMP"))
        damaged(QStringLiteral("bitmap illeggibile"));
    return image;
}

// The count comes from the file, so it is limited here before a decoder uses it to size or fill a
// buffer.
qsizetype byte_count(const QString& line) {
    const int n = read_int(line.trimmed());
    if (n < 0 || n > max_picture_bytes)
        damaged(QStringLiteral("%1 byte").arg(n));
    return n;
}

// Files up to version 259: one integer per byte, on as many lines as they take.
QByteArray read_integer_bytes(report_line_reader& in, qsizetype n) {
    QByteArray bytes;
    while (bytes.size() < n) {
        // Line breaks carry no meaning here, but the last line must end with the last byte: with n
        // = 3, the lines "66 77" and "0 5" fail at the 5.
        const QStringList values = split_values(in.read_line());
        for (const QString& v : values) {
            const int b = read_int(v);
            if (b < 0 || b > 255 || bytes.size() >= n)
                damaged(QStringLiteral("byte %1").arg(v));
            bytes.append(char(b));
        }
    }
    return bytes;
}

} // namespace

QByteArray bitmap_file_bytes(const QImage& picture) {
    if (picture.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!picture.save(&buffer, "BMP"))
        throw Error(QStringLiteral("Impossibile scrivere l'immagine come bitmap"));
    return bytes;
}

// High half first, 'A' standing for 0 and 'P' for 15: byte 77 is 4 * 16 + 13 and becomes "EN".
QByteArray bytes_to_letters(QByteArrayView bytes) {
    QByteArray letters;
    letters.reserve(bytes.size() * 2);
    for (char c : bytes) {
        // Without the unsigned cast, a byte above 127 could be negative and its shift would give a
        // character outside A to P.
        const auto b = static_cast<unsigned char>(c);
        letters.append(char('A' + (b >> 4)));
        letters.append(char('A' + (b & 0x0F)));
    }
    return letters;
}

namespace {
int letter_value(char c) {
    if (c < 'A' || c > 'P')
        damaged(QStringLiteral("lettera <%1>").arg(QChar::fromLatin1(c)));
    return c - 'A';
}
} // namespace

// Inverse of bytes_to_letters. The test for an even length also keeps letters[i + 1] inside the
// view.
QByteArray letters_to_bytes(QByteArrayView letters) {
    if (letters.size() % 2 != 0)
        damaged(QStringLiteral("numero dispari di lettere"));
    QByteArray bytes;
    bytes.reserve(letters.size() / 2);
    for (qsizetype i = 0; i < letters.size(); i += 2)
        bytes.append(char(letter_value(letters[i]) << 4 | letter_value(letters[i + 1])));
    return bytes;
}

// Each group is a count byte and two letters: three zero bytes become 29, 'A', 'A'. Runs stop at
// chunk ends as well as at max_run, so 5000 equal bytes take 18 groups for the first 4096 and 4
// for the remaining 904. The decoder does not depend on the chunk size.
QByteArray run_length_encode(QByteArrayView bytes) {
    QByteArray out;
    for (qsizetype chunk = 0; chunk < bytes.size(); chunk += chunk_size) {
        const qsizetype end = std::min(bytes.size(), chunk + chunk_size);
        for (qsizetype i = chunk; i < end;) {
            qsizetype run = 1;
            while (i + run < end && run < max_run && bytes[i + run] == bytes[i])
                ++run;
            out.append(char(run_base + run));
            out.append(bytes_to_letters(bytes.sliced(i, 1)));
            i += run;
        }
    }
    return out;
}

QByteArray run_length_decode(QByteArrayView line, qsizetype size) {
    QByteArray out;
    out.reserve(std::min(size, max_picture_bytes));
    qsizetype i = 0;
    while (out.size() < size) {
        if (i + 3 > line.size())
            damaged(QStringLiteral("dati troncati"));
        // A count byte of 26 or less gives a run below 1 and is refused; otherwise a zero run
        // would consume input without producing output.
        const int run = static_cast<unsigned char>(line[i]) - run_base;
        if (run < 1 || run > max_run || out.size() + run > size)
            damaged(QStringLiteral("ripetizione di %1").arg(run));
        const char byte = letters_to_bytes(line.sliced(i + 1, 2))[0];
        out.append(run, byte);
        i += 3;
    }
    // The output is complete, so whatever is left in the line does not belong to the picture.
    if (i != line.size())
        damaged(QStringLiteral("dati in eccesso"));
    return out;
}

QByteArray bzip2_compress(QByteArrayView bytes) {
    // The bzip2 bound: the input plus one per cent plus 600 bytes.
    unsigned int size = static_cast<unsigned int>(bytes.size() + bytes.size() / 100 + 600);
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    char* source = const_cast<char*>(bytes.data());
    // size goes in as the capacity of out and comes back as the length used, hence the truncate
    // below. The library only reads source, although its parameter is not const.
    const int rc = BZ2_bzBuffToBuffCompress(out.data(), &size, source,
                                            static_cast<unsigned int>(bytes.size()), 9, 0, 0);
    if (rc != BZ_OK)
        throw Error(QStringLiteral("bzip2: errore %1").arg(rc));
    out.truncate(qsizetype(size));
    return out;
}

// Decompresses block by block, because the final size is not known beforehand. The limit is tested
// before each append, so out never grows past max_output; an empty stream ends in the truncation
// error.
QByteArray bzip2_decompress(QByteArrayView stream, qsizetype max_output) {
    bz_stream bz{};
    if (BZ2_bzDecompressInit(&bz, 0, 0) != BZ_OK)
        throw Error(QStringLiteral("bzip2: inizializzazione fallita"));
    // Declared only after a successful init, it releases the decompressor on the normal return and
    // on every throw below.
    struct closer {
        bz_stream& s;
        ~closer() { BZ2_bzDecompressEnd(&s); }
    } close{bz};
    bz.next_in = const_cast<char*>(stream.data());
    bz.avail_in = static_cast<unsigned int>(stream.size());
    QByteArray out;
    std::vector<char> block(256 * 1024);
    for (;;) {
        bz.next_out = block.data();
        bz.avail_out = static_cast<unsigned int>(block.size());
        const int rc = BZ2_bzDecompress(&bz);
        const qsizetype produced = qsizetype(block.size() - bz.avail_out);
        if (out.size() + produced > max_output)
            throw Error(QStringLiteral("bzip2: dati decompressi oltre %1 byte").arg(max_output));
        out.append(block.data(), produced);
        if (rc == BZ_STREAM_END)
            return out;
        if (rc != BZ_OK)
            throw Error(QStringLiteral("bzip2: errore %1").arg(rc));
        // No progress with input left means a stream that cannot end.
        if (bz.avail_in == 0 && produced == 0)
            throw Error(QStringLiteral("bzip2: flusso troncato"));
    }
}

void write_picture_block(report_line_writer& out, const QImage& picture, bool compressed,
                         const QString& name) {
    const QByteArray bitmap = bitmap_file_bytes(picture);
    if (compressed) {
        QByteArray stream;
        if (!bitmap.isEmpty()) {
            try {
                stream = bzip2_compress(bitmap);
            } catch (const Error&) {
                throw Error(QStringLiteral("errore durante la compressione dell'immagine ") +
                            name.toUpper());
            }
        }
        // This counts the compressed bytes; the data that follows is twice as long in letters.
        out.line(QString::number(stream.size()));
        out.line(QStringLiteral("Z0"));
        out.empty_lines(1);
        out.bytes(bytes_to_letters(stream));
        return;
    }
    // Here the count is the bitmap's size before coding, which the decoder needs to know when to
    // stop.
    out.line(QString::number(bitmap.size()));
    out.line(QStringLiteral("UN"));
    out.empty_lines(1);
    out.bytes(run_length_encode(bitmap));
}

// Up to version 542 the data follows the count directly: integers up to 259, run-length groups
// from 260. Later files put a marker line and an empty line in between.
QImage read_picture_block(report_line_reader& in, int version, const QString& name) {
    const qsizetype n = byte_count(in.read_line());
    if (version <= 542) {
        const QByteArray bitmap =
            version <= 259 ? read_integer_bytes(in, n) : run_length_decode(in.read_bytes(), n);
        return n == 0 ? QImage() : image_from_bitmap(bitmap);
    }
    const QString marker = in.read_line();
    in.skip_lines(1);
    const QByteArray data = in.read_bytes();
    if (marker == QLatin1String("UN"))
        return n == 0 ? QImage() : image_from_bitmap(run_length_decode(data, n));
    if (marker != QLatin1String("Z0"))
        damaged(QStringLiteral("formato <%1>").arg(marker.left(10)));
    if (n == 0)
        return {};
    try {
        // For n = 100 compressed bytes there must be exactly 200 letters.
        if (data.size() != 2 * n)
            damaged(QStringLiteral("lunghezza"));
        // n limits only the compressed size, so the decompressed size gets its own limit.
        return image_from_bitmap(bzip2_decompress(letters_to_bytes(data), max_picture_bytes));
    } catch (const Error&) {
        // Replaces the inner error, whatever step it came from, with one that names the object.
        throw Error(QStringLiteral("errore durante la decompressione dell'immagine ") +
                    name.toUpper());
    }
}

} // namespace morv
