/*
 * Refills a combo box with a printer's bins under a busy cursor, finding the old choice again by
 * its text.
 */
#include "tray_list.h"

#include "print/printer_select.h"
#include "support/hourglass.h"

#include <QComboBox>

namespace morv {

void fill_tray_list(const QString& printer, QComboBox& combo) {
    WaitCursor busy;
    // Must be read before clear() wipes it.
    const QString selected = combo.currentText();
    const QStringList bins = bin_names_of(printer);
    combo.clear();
    combo.addItem(QString());
    combo.addItems(bins);
    // findText gives -1 for a missing bin; index 0 is the empty item.
    const int again = combo.findText(selected);
    combo.setCurrentIndex(again >= 0 ? again : 0);
}

} // namespace morv
