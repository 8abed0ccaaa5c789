#pragma once
// The wire types of the C interface turned into QString and back: short strings (a length
// byte and up to 255 characters), long strings of the memory manager (morvmm.h) and
// zero-terminated strings, all Windows-1252. A null pointer reads as the empty string and
// a null out argument is not written.

#include <QString>

namespace morv::rt {

QString from_short_string(const unsigned char* s);
// Cuts the text to 255 characters.
void to_short_string(const QString& text, unsigned char* out);
// Cuts the text to at most `capacity` characters (and to 255).
void to_short_string(const QString& text, unsigned char* out, int capacity);
QString from_long_string(const char* s);
// Releases the long string the variable holds and stores a new one with the text.
void deliver_long_string(const QString& text, char** variable);
QString from_zero_terminated(const char* s);

} // namespace morv::rt
