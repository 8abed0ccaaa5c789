#pragma once
// Numbers of object records: geometry in centimetres with three decimals (design pixels
// inside; version 256 stored pixels), and colours.

#include "colour.h"

#include <QString>

namespace morv {

QString cm_x(int pixels);
QString cm_y(int pixels);
// A stored value back to design pixels.
int pixels_x(double value, int version);
int pixels_y(double value, int version);

colour_ref read_colour(const QString& token);
inline QString write_colour(colour_ref colour) {
    return QString::number(colour);
}

} // namespace morv
