#pragma once
// The tray list of the printer windows.

#include <QString>

class QComboBox;

namespace morv {

// Fills a combo box with an empty first item and the printer's bin names; the item
// selected before stays selected when the new list has it.
void fill_tray_list(const QString& printer, QComboBox& combo);

} // namespace morv
