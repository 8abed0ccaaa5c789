/*
 * Edits a printer's device-mode record through a form whose choices come from the destination's
 * description. The constructor fills each list and selects what the record holds, storing the
 * value to write back as item data. mode() later builds a new record from those values, and
 * show_printer_properties hands it to the request only after OK. Options the printer lacks are
 * disabled in the form and skipped by mode(), so the two sets of conditions must stay matched.
 */
#include "printer_properties_dialog.h"

#include "platform_ui/dialog_host.h"
#include "print/paper_sizes.h"
#include "print/printer_driver.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

#include <cmath>

namespace morv {

namespace {

QComboBox* add_combo(QFormLayout* form, const QString& label, const QString& name) {
    auto* combo = new QComboBox;
    combo->setObjectName(name);
    form->addRow(label, combo);
    return combo;
}

// Sizes come in hundredths of a millimetre and are shown in whole ones: 21000 x 29700 reads "210 x
// 297 mm".
QString media_caption(const SpoolerMedia& m) {
    return QStringLiteral("%1 (%2 x %3 mm)")
        .arg(m.name)
        .arg(std::lround(m.width / 100.0))
        .arg(std::lround(m.length / 100.0));
}

// Every keyword other than the two double-sided ones is shown as single-sided.
QString sides_caption(const QString& sides) {
    if (sides == QLatin1String("two-sided-long-edge"))
        return QStringLiteral("Fronte/retro, lato lungo");
    if (sides == QLatin1String("two-sided-short-edge"))
        return QStringLiteral("Fronte/retro, lato corto");
    return QStringLiteral("Solo fronte");
}

} // namespace

PrinterPropertiesDialog::PrinterPropertiesDialog(const DestinationInfo& info,
                                                 const DeviceMode& mode, QWidget* parent)
    : QDialog(parent), info_(info), mode_(mode) {
    setWindowTitle(info.name);
    setObjectName(QStringLiteral("printer_properties"));
    auto* form = new QFormLayout(this);
    // Paper and resolution are selected from the geometry worked out from description and record
    // together, not from the raw record.
    const DeviceGeometry geometry = device_geometry(info, mode);

    media_ = add_combo(form, QStringLiteral("Carta"), QStringLiteral("media"));
    for (const SpoolerMedia& m : info.media)
        media_->addItem(media_caption(m), m.name);
    // findData gives -1 for a paper not in the list; the first entry is selected then. The other
    // lists do the same.
    media_->setCurrentIndex(std::max(0, media_->findData(geometry.media)));

    orientation_ = add_combo(form, QStringLiteral("Orientamento"), QStringLiteral("orientation"));
    orientation_->addItem(QStringLiteral("Verticale"), dm::portrait);
    orientation_->addItem(QStringLiteral("Orizzontale"), dm::landscape);
    orientation_->setCurrentIndex(mode.orientation == dm::landscape ? 1 : 0);
    orientation_->setEnabled(info.orientation);

    tray_ = add_combo(form, QStringLiteral("Cassetto"), QStringLiteral("tray"));
    for (int i = 0; i < info.trays.size(); ++i)
        tray_->addItem(info.trays[i].name, i + 1);
    // Trays are numbered from 1 in the record but from 0 in the description. Without a tray in the
    // record, a default_tray of 1 becomes 2, which selects the second entry.
    const int bin = mode.default_source > 0 ? mode.default_source : info.default_tray + 1;
    tray_->setCurrentIndex(std::max(0, tray_->findData(bin)));
    tray_->setEnabled(!info.trays.isEmpty());

    resolution_ = add_combo(form, QStringLiteral("Risoluzione"), QStringLiteral("resolution"));
    for (const SpoolerResolution& r : info.resolutions)
        resolution_->addItem(QStringLiteral("%1 x %2 dpi").arg(r.x).arg(r.y), QSize(r.x, r.y));
    resolution_->setCurrentIndex(
        std::max(0, resolution_->findData(QSize(geometry.dpi_x, geometry.dpi_y))));
    resolution_->setEnabled(!info.resolutions.isEmpty());

    duplex_ = add_combo(form, QStringLiteral("Fronte/retro"), QStringLiteral("duplex"));
    for (const QString& sides : info.sides)
        duplex_->addItem(sides_caption(sides), duplex_of(sides));
    duplex_->setCurrentIndex(std::max(0, duplex_->findData(mode.duplex)));
    // With a single choice there is nothing to decide, and mode() leaves the field alone.
    duplex_->setEnabled(info.sides.size() > 1);

    copies_ = new QSpinBox;
    copies_->setObjectName(QStringLiteral("copies"));
    copies_->setRange(1, 9999);
    copies_->setValue(std::max(1, mode.copies));
    copies_->setEnabled(info.copies);
    form->addRow(QStringLiteral("Copie"), copies_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    form->addRow(buttons);
}

// Starts from the record received, so whatever the form does not edit passes through. Each value
// written also gets its bit in fields, which marks it as set.
DeviceMode PrinterPropertiesDialog::mode() const {
    DeviceMode m = mode_;
    const int media = media_->currentIndex();
    if (media >= 0 && media < info_.media.size()) {
        const SpoolerMedia& chosen = info_.media[media];
        // From hundredths to tenths of a millimetre, the unit used for the paper from here on:
        // 21000 becomes 2100.
        const int width = int(std::lround(chosen.width / 10.0));
        const int length = int(std::lround(chosen.length / 10.0));
        // An earlier custom size is cleared first, or it would remain beside the code of the paper
        // now chosen.
        m.fields &= ~(dm::paper_length | dm::paper_width);
        m.paper_length = 0;
        m.paper_width = 0;
        m.fields |= dm::paper_size;
        m.paper_size = paper_code_for_size(width, length);
        // Code 0 means no standard paper has this size, so it is stored as a user paper with
        // explicit width and length.
        if (m.paper_size == 0) {
            m.paper_size = dm::paper_user;
            m.fields |= dm::paper_length | dm::paper_width;
            m.paper_width = width;
            m.paper_length = length;
        }
    }
    if (info_.orientation) {
        m.fields |= dm::orientation;
        m.orientation = orientation_->currentData().toInt();
    }
    if (!info_.trays.isEmpty()) {
        m.fields |= dm::default_source;
        m.default_source = tray_->currentData().toInt();
    }
    if (!info_.resolutions.isEmpty()) {
        const QSize r = resolution_->currentData().toSize();
        m.fields |= dm::print_quality | dm::y_resolution;
        // The horizontal resolution travels in print_quality, the vertical one in y_resolution.
        m.print_quality = r.width();
        m.y_resolution = r.height();
    }
    if (info_.sides.size() > 1) {
        m.fields |= dm::duplex;
        m.duplex = duplex_->currentData().toInt();
    }
    if (info_.copies) {
        m.fields |= dm::copies;
        m.copies = copies_->value();
    }
    return m;
}

bool show_printer_properties(printer_properties_request& request) {
    PrinterPropertiesDialog sheet(request.info, request.mode, QApplication::activeWindow());
    // Cancelling returns before the assignment, so the request keeps its record unchanged.
    if (exec_dialog(sheet) != QDialog::Accepted)
        return false;
    request.mode = sheet.mode();
    return true;
}

} // namespace morv
