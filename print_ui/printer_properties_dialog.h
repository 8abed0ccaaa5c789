#pragma once
// The property sheet of a printer: the destination's own options (paper, orientation,
// tray, resolution, two-sided printing, copies) over a device-mode record.

#include "print/print_ports.h"

#include <QDialog>

class QComboBox;
class QSpinBox;

namespace morv {

class PrinterPropertiesDialog : public QDialog {
    Q_OBJECT
public:
    PrinterPropertiesDialog(const DestinationInfo& info, const DeviceMode& mode, QWidget* parent);
    // The record with the choices made (only the fields the dialog edits change).
    DeviceMode mode() const;

private:
    DestinationInfo info_;
    DeviceMode mode_;
    QComboBox* media_ = nullptr;
    QComboBox* orientation_ = nullptr;
    QComboBox* tray_ = nullptr;
    QComboBox* resolution_ = nullptr;
    QComboBox* duplex_ = nullptr;
    QSpinBox* copies_ = nullptr;
};

// The window of the property sheet's port: runs the sheet over the request.
bool show_printer_properties(printer_properties_request& request);

} // namespace morv
