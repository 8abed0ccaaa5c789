/*
 * Converts between Windows-1252 bytes and UTF-16 text; both directions share one table for
 * 0x80..0x9F, indexed by byte when reading and searched by character when writing, so every byte
 * survives a round trip.
 */
#include "cp1252.h"

#include <array>

namespace morv {

namespace {

// 0x80..0x9F; the rest of the table is Latin-1.
constexpr std::array<char16_t, 32> high_block{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char encode(char16_t c) {
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    // U+201A sits at index 2 and gives 0x82; U+0080 has no entry and falls through to "?".
    for (std::size_t i = 0; i < high_block.size(); ++i)
        if (high_block[i] == c)
            return char(0x80 + i);
    return '?';
}

} // namespace

QString from_cp1252(QByteArrayView bytes) {
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Plain char may be signed: without the cast, bytes from 0x80 up could turn negative and
        // miss the range test.
        const auto b = static_cast<unsigned char>(bytes[i]);
        out[i] = (b >= 0x80 && b < 0xA0) ? QChar(high_block[b - 0x80]) : QChar(b);
    }
    return text;
}

QByteArray to_cp1252(QStringView text) {
    QByteArray bytes(text.size(), Qt::Uninitialized);
    char* out = bytes.data();
    qsizetype n = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // A surrogate pair is one character outside the table: one "?".
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        // After a pair, c still holds the high surrogate, which encode turns into "?".
        out[n++] = encode(c);
    }
    // Each pair leaves one allocated byte unwritten; this drops that uninitialized tail.
    bytes.truncate(n);
    return bytes;
}

} // namespace morv
