/*
 * Turns a count of queued labels into a place on the sheet, and that place into centimetres.
 * Places run row by row and count from 1.
 */
#include "label_sheet.h"

#include "model/jobs.h"
#include "model/misure.h"

#include <algorithm>

namespace morv {

label_sheet label_sheet_of(int page_index) {
    const cl_logical_page& page = logical_page(page_index);
    const Tmisure& m = misure();
    label_sheet sheet;
    // At least one label each way keeps capacity() above zero; position_after takes a remainder by
    // it.
    sheet.across = std::max(m.lab_per_row, 1);
    sheet.down = std::max(m.lab_per_page, 1);
    sheet.width = page.page_width;
    sheet.height = page.page_height();
    sheet.gap_x = m.labels_gap_x;
    sheet.gap_y = m.labels_gap_y;
    sheet.margin_left = page.current_profile().margin_left;
    sheet.margin_top = page.current_profile().margin_top;
    return sheet;
}

// On a sheet 3 across and 8 down, 7 queued labels give row 7 / 3 + 1 = 3 and column 7 % 3 + 1 = 2;
// 24 queued wrap to row 1, column 1.
label_position position_after(int queued, const label_sheet& sheet) {
    const int q = std::max(queued, 0) % sheet.capacity();
    return {q / sheet.across + 1, q % sheet.across + 1};
}

label_position next_position(label_position at, const label_sheet& sheet) {
    if (at.column < sheet.across)
        return {at.row, at.column + 1};
    if (at.row < sheet.down)
        return {at.row + 1, 1};
    return {1, 1};
}

// The inverse of position_after within one sheet: row 3, column 2 with 3 across gives 2 * 3 + 2 -
// 1 = 7.
int labels_before(label_position at, const label_sheet& sheet) {
    return (at.row - 1) * sheet.across + at.column - 1;
}

// With margin 1, width 6 and gap 0.5, column 3 starts at 1 + 6.5 * 2 = 14.
label_origin origin_of(label_position at, const label_sheet& sheet) {
    return {sheet.margin_left + (sheet.gap_x + sheet.width) * (at.column - 1),
            sheet.margin_top + (sheet.gap_y + sheet.height) * (at.row - 1)};
}

QString sheet_text(const label_sheet& sheet) {
    return QStringLiteral("(foglio: ") + QString::number(sheet.capacity()) +
           QStringLiteral(" etichette)");
}

} // namespace morv
