#pragma once
// The geometry of a label sheet: how many labels across and down, the label's size and
// the gaps between labels, from the measures and logical page 1; where the next label of
// a queue goes and where a label at a position lies on the sheet.

#include <QString>

namespace morv {

struct label_sheet {
    int across = 1;
    int down = 1;
    // Centimetres.
    double width = 0;
    double height = 0;
    double gap_x = 0;
    double gap_y = 0;
    double margin_left = 0;
    double margin_top = 0;

    int capacity() const { return across * down; }
};

// The sheet of a logical page: the measures' labels and gaps, the page's size and its
// current print profile's margins.
label_sheet label_sheet_of(int page_index = 1);

// A place on the sheet, row and column from 1.
struct label_position {
    int row = 1;
    int column = 1;
    bool operator==(const label_position&) const = default;
};

// Where the next label goes when `queued` labels are already on the sheet (row by row).
label_position position_after(int queued, const label_sheet& sheet);
// The position that follows another: the next column, then the first column of the next
// row, then the first position of a new sheet.
label_position next_position(label_position at, const label_sheet& sheet);
// The labels a sheet holds before a position (the queue that puts the next label there).
int labels_before(label_position at, const label_sheet& sheet);

// A label's left and top edges in centimetres from the printable origin.
struct label_origin {
    double left = 0;
    double top = 0;
};
label_origin origin_of(label_position at, const label_sheet& sheet);

// "(foglio: " + labels on a sheet + " etichette)".
QString sheet_text(const label_sheet& sheet);

} // namespace morv
