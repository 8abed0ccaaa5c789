#pragma once
// Drawing one label: every object of logical page 1 through its print operation, on the
// printer's canvas at the label's place on the sheet, or on the label preview's panel.

#include "model/device_scale.h"

class QPainter;

namespace morv {

struct label_place {
    // Printer pixels of the label's left and top edges and of its size.
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The objects in ascending order of their tops (ties in list order), the label's height
// as the limit of what prints; with border, the label's outline in the canvas pen.
void draw_label(QPainter& printer, const label_place& place, bool border);

// The preview of the label: every object in list order, preview output at origin 0, 0.
void draw_label_preview(QPainter& preview);

// The label's size in pixels of the screen (the preview's panel).
int label_preview_width();
int label_preview_height();

} // namespace morv
