#pragma once
// The density of a drawing device, as the page renderer and its sinks see it: pixels per
// inch across and down, and the one centimetre-to-pixel rule of the measures.

namespace morv {

struct device_scale {
    double dpi_x = 0;
    double dpi_y = 0;

    // Centimetres to device pixels, rounded with the measures' rule.
    int x(double cm) const;
    int y(double cm) const;
    // Device pixels to centimetres (not rounded).
    double x_to_cm(double pixels) const;
    double y_to_cm(double pixels) const;
    // Pixels of a device of another density to pixels of this one, rounded.
    int from_x(double pixels, double other_dpi_x) const;
    int from_y(double pixels, double other_dpi_y) const;

    // Dots per metre, as images record their density.
    int dots_per_metre_x() const;
    int dots_per_metre_y() const;

    bool operator==(const device_scale&) const = default;
};

// The printer's density, from the global measures.
device_scale printer_scale();
// The screen's density times the zoom, from the global measures.
device_scale screen_scale();

} // namespace morv
