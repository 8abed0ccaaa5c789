/*
 * Converts lengths between design, preview and printer pixels, using the densities and zoom held
 * in the shared measures. The printer conversions go through inches, dividing by one density and
 * multiplying by the other, and round once at the end so that no intermediate rounding adds up.
 * The measures are read on every call, so a changed zoom or printer counts from the next
 * conversion on.
 */
#include "print_units.h"

#include "model/device_scale.h"
#include "model/misure.h"
#include "print_request.h"

#include <QImage>

namespace morv {

namespace {

constexpr double default_ppi = 96;

double zoom() {
    // A zero or negative zoom counts as 1, which also keeps the divisions by zoom below defined.
    const double z = misure().zoom;
    return z > 0 ? z : 1;
}

double printer_dpi_x() {
    return misure().printer_dpi_x > 0 ? misure().printer_dpi_x : design_ppi_x();
}
double printer_dpi_y() {
    return misure().printer_dpi_y > 0 ? misure().printer_dpi_y : design_ppi_y();
}

int to_int(double v) {
    return int(misure_round(v));
}

// A one-pixel image whose density makes fonts resolve as on the real device.
const QImage& density_image(QImage& image, double ppi_x, double ppi_y) {
    const device_scale density{ppi_x, ppi_y};
    const int dx = density.dots_per_metre_x(), dy = density.dots_per_metre_y();
    // The image is rebuilt only when its density changes. The comparison is in whole dots per
    // metre, the unit QImage stores, since comparing the ppi values could miss through rounding.
    if (image.isNull() || image.dotsPerMeterX() != dx || image.dotsPerMeterY() != dy) {
        image = QImage(1, 1, QImage::Format_ARGB32);
        image.setDotsPerMeterX(dx);
        image.setDotsPerMeterY(dy);
    }
    return image;
}

} // namespace

double design_ppi_x() {
    const Tmisure& m = misure();
    return m.screen_ppi_x > 0 ? m.screen_ppi_x : default_ppi;
}

double design_ppi_y() {
    const Tmisure& m = misure();
    return m.screen_ppi_y > 0 ? m.screen_ppi_y : default_ppi;
}

device_scale design_scale() {
    return {design_ppi_x(), design_ppi_y()};
}

device_scale preview_scale() {
    return {design_ppi_x() * zoom(), design_ppi_y() * zoom()};
}

device_scale measuring_scale() {
    return {printer_dpi_x(), printer_dpi_y()};
}

int design_to_x(const device_scale& target, double design) {
    return target.from_x(design, design_ppi_x());
}
int design_to_y(const device_scale& target, double design) {
    return target.from_y(design, design_ppi_y());
}

device_scale print_request::target_scale() const {
    // Both axes must be set; a scale with only one of them is ignored as a whole.
    if (scale.dpi_x > 0 && scale.dpi_y > 0)
        return scale;
    return to_preview ? preview_scale() : measuring_scale();
}

int design_to_printer_x(double design) {
    return to_int(design / design_ppi_x() * printer_dpi_x());
}
int design_to_printer_y(double design) {
    return to_int(design / design_ppi_y() * printer_dpi_y());
}
int design_to_preview(double design) {
    return to_int(design * zoom());
}

int preview_to_printer_x(double preview) {
    // With zoom 2, a design density of 96 and a printer at 600, 192 preview pixels are 96 design
    // pixels, one inch, and so 600 printer pixels.
    return to_int(preview / zoom() / design_ppi_x() * printer_dpi_x());
}
int preview_to_printer_y(double preview) {
    return to_int(preview / zoom() / design_ppi_y() * printer_dpi_y());
}
int printer_to_preview_x(double printer) {
    return to_int(printer / printer_dpi_x() * design_ppi_x() * zoom());
}
int printer_to_preview_y(double printer) {
    return to_int(printer / printer_dpi_y() * design_ppi_y() * zoom());
}

const QPaintDevice& design_device() {
    static QImage image;
    return density_image(image, design_ppi_x(), design_ppi_y());
}

const QPaintDevice& printer_density_device() {
    static QImage image;
    return density_image(image, printer_dpi_x(), printer_dpi_y());
}

} // namespace morv
