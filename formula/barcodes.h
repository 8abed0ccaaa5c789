#pragma once
// Bar code texts: the character sequences that EAN-13 and Code 39 fonts draw as bars.

#include <QString>

#include <cstdint>

namespace morv {

// Twelve data digits (the number left-padded with zeros) and the check digit, each as the
// EAN-13 font character of its column. A number of more than 12 digits shows
// "Numero troppo grande per il codice a barre EAN13" titled with the number and abandons;
// a negative number likewise with its own message.
QString ean13_text(std::int64_t number);

// The standard EAN-13 check digit of twelve digits.
int ean13_check_digit(const QString& twelve_digits);

// Code 39 full ASCII between "*" start and stop characters, the blank written as "_".
QString code39_text(const QString& text);

} // namespace morv
