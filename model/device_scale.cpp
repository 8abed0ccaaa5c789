/*
 * Converts between centimetres and pixels, and between the pixels of two devices, from densities
 * in dots per inch. Whole-pixel results go through misure_round while centimetres keep their
 * fraction, so a trip there and back need not return the starting value.
 */
#include "device_scale.h"

#include "misure.h"

#include "support/units.h"

namespace morv {

namespace {

int round_px(double v) {
    return int(misure_round(v));
}

} // namespace

int device_scale::x(double cm) const {
    return round_px(cm / cm_per_inch * dpi_x);
}
int device_scale::y(double cm) const {
    return round_px(cm / cm_per_inch * dpi_y);
}
double device_scale::x_to_cm(double pixels) const {
    return pixels / dpi_x * cm_per_inch;
}
double device_scale::y_to_cm(double pixels) const {
    return pixels / dpi_y * cm_per_inch;
}
// 150 pixels at 300 dpi become 150 / 300 * 600 = 300 pixels at 600 dpi.
int device_scale::from_x(double pixels, double other_dpi_x) const {
    return round_px(pixels / other_dpi_x * dpi_x);
}
int device_scale::from_y(double pixels, double other_dpi_y) const {
    return round_px(pixels / other_dpi_y * dpi_y);
}
int device_scale::dots_per_metre_x() const {
    return round_px(dpi_x / cm_per_inch * 100);
}
int device_scale::dots_per_metre_y() const {
    return round_px(dpi_y / cm_per_inch * 100);
}

device_scale printer_scale() {
    return {double(misure().printer_dpi_x), double(misure().printer_dpi_y)};
}

device_scale screen_scale() {
    return {misure().screen_ppi_x, misure().screen_ppi_y};
}

} // namespace morv
