/*
 * Converts between design and surface pixels: view() multiplies the design density by the clamped
 * zoom, and the conversions in both directions go through it. The two step functions only propose
 * a next zoom and set nothing.
 */
#include "surface_scale.h"

#include "objects/print_units.h"

#include "model/misure.h"

#include <algorithm>
#include <array>

namespace morv {

namespace {

// Must stay ascending, as both searches stop at their first match; the ends equal min_zoom and
// max_zoom.
constexpr std::array<double, 13> zoom_steps{0.5, 0.67, 0.75, 0.9, 1.0, 1.1, 1.25,
                                            1.5, 1.75, 2.0,  2.5, 3.0, 4.0};

} // namespace

void surface_scale::set_zoom(double zoom) {
    zoom_ = std::clamp(zoom, min_zoom, max_zoom);
}

device_scale surface_scale::view() const {
    const device_scale design = design_scale();
    return {design.dpi_x * zoom_, design.dpi_y * zoom_};
}

int surface_scale::to_view_x(int design) const {
    return design_to_x(view(), design);
}
int surface_scale::to_view_y(int design) const {
    return design_to_y(view(), design);
}
int surface_scale::to_design_x(int v) const {
    return design_scale().from_x(v, view().dpi_x);
}
int surface_scale::to_design_y(int v) const {
    return design_scale().from_y(v, view().dpi_y);
}

double next_zoom_in(double zoom) {
    // The 1e-9 margin keeps a zoom that equals a step, give or take rounding, from yielding
    // itself: 1.0 gives 1.1.
    for (double step : zoom_steps)
        if (step > zoom + 1e-9)
            return step;
    return zoom_steps.back();
}

double next_zoom_out(double zoom) {
    for (auto it = zoom_steps.rbegin(); it != zoom_steps.rend(); ++it)
        if (*it < zoom - 1e-9)
            return *it;
    return zoom_steps.front();
}

} // namespace morv
