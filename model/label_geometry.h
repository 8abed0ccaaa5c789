#pragma once
#include <QString>

namespace morv {

class PrinterPort;

// Compares the label sheet of a logical page with the printable area of the selected
// printer; when it is larger, asks whether to go on. False when the user does not.
bool check_label_sheet(int page_index);
// The same against a printer of one's own (a label run's).
bool check_label_sheet(int page_index, PrinterPort& printer);

// The printed size of a label sheet in cm (labels, gaps and the profile's margin).
double label_sheet_width_cm(int page_index);
double label_sheet_height_cm(int page_index);

// One decimal, a trailing zero and decimal point dropped: 21.0 is "21".
QString one_decimal(double value);

} // namespace morv
