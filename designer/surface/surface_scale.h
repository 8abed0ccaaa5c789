#pragma once
// The design surface's scale: the model's design pixels (the measures' screen density)
// times the zoom of the surface. Centimetres and design pixels become surface pixels
// through one device_scale, with the measures' one rounding rule.

#include "model/device_scale.h"

namespace morv {

class surface_scale {
public:
    static constexpr double min_zoom = 0.5;
    static constexpr double max_zoom = 4.0;

    double zoom() const { return zoom_; }
    // Kept within 50 % and 400 %.
    void set_zoom(double zoom);

    // The density the surface draws at.
    device_scale view() const;
    // Centimetres to surface pixels.
    int cm_x(double cm) const { return view().x(cm); }
    int cm_y(double cm) const { return view().y(cm); }
    // Design pixels to surface pixels and back (rounded).
    int to_view_x(int design) const;
    int to_view_y(int design) const;
    int to_design_x(int view) const;
    int to_design_y(int view) const;

private:
    double zoom_ = 1;
};

// The zoom steps of Ctrl+plus and Ctrl+minus.
double next_zoom_in(double zoom);
double next_zoom_out(double zoom);

} // namespace morv
