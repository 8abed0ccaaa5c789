#pragma once
// Pixel conversions of the print routines. Design pixels are screen pixels at the
// designer's density (the measures' screen density); preview pixels are design pixels
// scaled by the measures' zoom; printer pixels follow the printer's density.

#include "model/device_scale.h"

class QFont;
class QPaintDevice;

namespace morv {

int design_to_printer_x(double design);
int design_to_printer_y(double design);
int design_to_preview(double design);
int preview_to_printer_x(double preview);
int preview_to_printer_y(double preview);
int printer_to_preview_x(double printer);
int printer_to_preview_y(double printer);

// A canvas at the design density, for the designer's measures of text.
const QPaintDevice& design_device();
// A canvas at the printer's density, measuring text when no printer canvas is given.
const QPaintDevice& printer_density_device();

// The design density the measures give (96 when no screen has been measured yet).
double design_ppi_x();
double design_ppi_y();
// The design density, and the preview density (the design density times the zoom).
device_scale design_scale();
device_scale preview_scale();
// The density text is measured at: the printer's (the design density when none is known).
device_scale measuring_scale();
// Design pixels to pixels of a target.
int design_to_x(const device_scale& target, double design);
int design_to_y(const device_scale& target, double design);

} // namespace morv
