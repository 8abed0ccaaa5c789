/*
 * Converts between QString and the three C string forms, each with its own way of telling the
 * length: a leading byte, the memory manager's count or a closing zero.
 */
#include "wire.h"

#include "morvmm.h"

#include "support/cp1252.h"

#include <algorithm>
#include <cstring>

namespace morv::rt {

QString from_short_string(const unsigned char* s) {
    if (!s)
        return {};
    return from_cp1252(QByteArrayView(reinterpret_cast<const char*>(s + 1), s[0]));
}

void to_short_string(const QString& text, unsigned char* out) {
    to_short_string(text, out, 255);
}

void to_short_string(const QString& text, unsigned char* out, int capacity) {
    if (!out)
        return;
    // Cut after encoding, where one character is one byte. The clamp keeps the length within its
    // byte: 300 becomes 255 and -5 becomes 0. The buffer needs room for one byte more than the
    // capacity, and no closing zero is added.
    const QByteArray bytes = to_cp1252(text).left(std::clamp(capacity, 0, 255));
    out[0] = static_cast<unsigned char>(bytes.size());
    std::memcpy(out + 1, bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

QString from_long_string(const char* s) {
    if (!s)
        return {};
    // The length comes from the memory manager, so zero bytes inside the text do not end it.
    return from_cp1252(QByteArrayView(s, MORVMM_LENGTH(s)));
}

void deliver_long_string(const QString& text, char** variable) {
    if (!variable)
        return;
    const QByteArray bytes = to_cp1252(text);
    // The new string is made before the old one is released, and the variable is changed last.
    char* made = morvmm_copy(bytes.constData(), static_cast<int>(bytes.size()));
    morvmm_release(*variable);
    *variable = made;
}

QString from_zero_terminated(const char* s) {
    if (!s)
        return {};
    return from_cp1252(QByteArrayView(s, static_cast<qsizetype>(std::strlen(s))));
}

} // namespace morv::rt
