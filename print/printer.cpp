/*
 * Keeps the selected printer, its settings record and the measures derived from them. Choosing
 * another device, by index, name or default, ends in SetPrinter, which finds or adds the list
 * entry and lets open_printer settle the record. Geometry is made lazily: GetHandle builds an
 * information context on first need, and drop_handle discards it after a change, except while a
 * document owns the context. With index_ at -1, GetPrinterIndex selects the default printer first,
 * so even a getter can change state or throw.
 */
#include "printer.h"

#include "printer_document.h"
#include "printer_errors.h"

#include "model/device_scale.h"
#include "model/misure.h"
#include "support/debug_log.h"

#include <QFontDatabase>

#include <cmath>

namespace morv {

TPrinter::TPrinter(std::unique_ptr<Spooler> spooler) : spooler_(std::move(spooler)) {
}

// An exception leaving a destructor would end the program, so whatever EndDoc throws stops here.
// The document is ended first because drop_handle does nothing while the context belongs to one.
TPrinter::~TPrinter() {
    if (printing_) {
        try {
            EndDoc();
        } catch (...) {
            // A document that cannot be handed over while the printer goes is lost anyway.
        }
    }
    drop_handle();
}

// The argument is the state the caller requires: true throws when no document is being printed,
// false throws when one is.
void TPrinter::CheckPrinting(bool needed) const {
    if (printing_ != needed)
        throw EPrinter(needed ? printer_text::not_printing() : printer_text::printing());
}

// --- printer list and selection -------------------------------------------------------

void TPrinter::build_list() {
    // Filled as locals first, so an exception from the spooler leaves both members as they were.
    // The two lists run in parallel: an index into one is used for the other.
    QStringList names;
    std::vector<TPrinterDevice> devices;
    for (const QString& name : spooler_->destinations()) {
        names << name;
        devices.push_back(TPrinterDevice{QString(), name, QString()});
    }
    names_ = std::move(names);
    devices_ = std::move(devices);
}

const QStringList& TPrinter::GetPrinters() {
    if (!names_)
        build_list();
    return *names_;
}

// Case is ignored and the first match wins; -1 means the name is not listed.
int TPrinter::IndexOfName(const QString& name) {
    const QStringList& names = GetPrinters();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QString TPrinter::GetDeviceOfName(const QString& name) {
    const int i = IndexOfName(name);
    return i < 0 ? QString() : devices_[std::size_t(i)].Device;
}

int TPrinter::GetPrinterIndex() {
    if (index_ == -1)
        SetToDefaultPrinter();
    return index_;
}

void TPrinter::SetToDefaultPrinter() {
    const QString wanted = spooler_->default_destination();
    if (wanted.isEmpty())
        throw EPrinter(printer_text::no_default());
    GetPrinters();
    for (const TPrinterDevice& d : devices_) {
        if (d.Device.compare(wanted, Qt::CaseInsensitive) == 0) {
            // A copy, because SetPrinter takes references and may append to devices_, which can
            // move the elements they would refer to.
            const TPrinterDevice chosen = d;
            SetPrinter(chosen.Device, chosen.Driver, chosen.Port, std::nullopt);
            return;
        }
    }
    throw EPrinter(printer_text::no_default());
}

void TPrinter::SetPrinterIndex(int index) {
    CheckPrinting(false);
    if (index == -1 || index_ == -1)
        SetToDefaultPrinter();
    if (index != -1) {
        // Checked in every case: an index beyond the list must never be stored.
        if (index < 0 || index >= GetPrinters().size())
            throw EPrinter(printer_text::index_out_of_range());
        index_ = index;
        const QString device = GetDeviceOfName(GetPrinters()[index]);
        // Choosing the device already in use keeps its settings record; another device starts
        // without one and gets its driver's defaults in open_printer.
        if (device != device_name_)
            SetPrinter(device, QString(), QString(), std::nullopt);
    }
    release_fonts();
    drop_handle();
}

PrinterSelection TPrinter::GetPrinter() {
    PrinterSelection s;
    // May select the default printer, so it has to run before devices_ and devmode_ are read.
    const int i = GetPrinterIndex();
    const TPrinterDevice& d = devices_[std::size_t(i)];
    s.device = d.Device;
    s.driver = d.Driver;
    s.port = d.Port;
    s.mode = devmode_;
    return s;
}

void TPrinter::release_devmode() {
    devmode_.reset();
    cache_ = PrinterCache{};
}

void TPrinter::read_devmode() {
    if (devmode_)
        capabilities_ = morv::SetPrinterCapabilities(*devmode_, cache_);
}

void TPrinter::SetPrinter(const QString& device, const QString& driver, const QString& port,
                          std::optional<DeviceMode> mode) {
    CheckPrinting(false);
    // What the printer is set to now is what a record that states only some fields
    // changes (a new printer starts from its destination's settings).
    const std::optional<DeviceMode> current = device == device_name_ ? devmode_ : std::nullopt;
    device_name_ = device;
    if (mode != devmode_) {
        release_devmode();
        devmode_ = std::move(mode);
    }
    read_devmode();

    release_fonts();
    opened_.reset();
    drop_handle();

    GetPrinters();
    int found = -1;
    for (std::size_t i = 0; i < devices_.size(); ++i)
        if (devices_[i].IsEqual(device, port)) {
            found = int(i);
            break;
        }
    // An unlisted pair of device and port goes into both lists, keeping them parallel: device
    // "Laser" with port "LPT1" is listed as "Laser on LPT1".
    if (found < 0) {
        names_->append(QStringLiteral("%1 on %2").arg(device, port));
        devices_.push_back(TPrinterDevice{driver, device, port});
        found = int(devices_.size()) - 1;
    }
    // Set before opening, so a printer that cannot be opened is still the selected one;
    // create_information_context then throws because opened_ is empty.
    index_ = found;
    open_printer(current);
}

// The record has three outcomes. None given: the driver's defaults are taken. One given: the
// driver's completed version replaces it, with current as the earlier settings of the same device.
// No completed version: the record is dropped, and SetOrientation will throw.
void TPrinter::open_printer(const std::optional<DeviceMode>& current) {
    try {
        opened_ = spooler_->info(device_name_);
    } catch (const Error&) {
        // A printer that cannot be opened keeps no record; using it later fails.
        opened_.reset();
        return;
    }
    if (!devmode_) {
        devmode_ = driver_defaults(*opened_);
    } else if (auto completed =
                   driver_complete(*opened_, *devmode_, current ? &*current : nullptr)) {
        // The driver's record replaces the given one: the cache follows it, not the
        // paper code the caller's record still named.
        devmode_ = *completed;
        cache_ = PrinterCache{};
    } else {
        release_devmode();
    }
    read_devmode();
}

void TPrinter::SetPrinterByName(const QString& name, std::optional<DeviceMode> mode) {
    SetPrinter(GetDeviceOfName(name), QString(), QString(), std::move(mode));
}

// Null when the selected printer could not be opened; throws when nothing is selected and no
// default can be found.
const DestinationInfo* TPrinter::destination() {
    if (index_ == -1)
        GetPrinterIndex();
    return opened_ ? &*opened_ : nullptr;
}

QStringList TPrinter::bin_names() {
    const DestinationInfo* info = destination();
    return info ? driver_bin_names(*info) : QStringList();
}

// The families come from Qt's font database, not from the printer, and are queried only while
// fonts_ is empty.
QStringList TPrinter::Fonts() {
    if (!fonts_)
        fonts_ = QFontDatabase::families();
    return *fonts_;
}

// --- handles and measures ---------------------------------------------------------------

void TPrinter::drop_handle() {
    if (state_ == State::device_context)
        return; // the document's context lives until the document ends
    geometry_.reset();
    measure_ = QImage();
    state_ = State::no_handle;
}

void TPrinter::create_information_context() {
    // Comes first because selecting the default printer is what may fill opened_.
    GetPrinterIndex();
    if (!opened_)
        throw EPrinter(printer_text::not_valid());
    geometry_ = device_geometry(*opened_, devmode_);
    // Pixel and centimetre conversions need a positive density. On this throw state_ is still
    // no_handle, so the next GetHandle tries again.
    if (geometry_->dpi_x <= 0 || geometry_->dpi_y <= 0)
        throw EPrinter(printer_text::not_valid());
    // One pixel is enough to carry the density: 600 dpi becomes about 23622 dots per metre.
    measure_ = QImage(1, 1, QImage::Format_ARGB32_Premultiplied);
    const device_scale density{double(geometry_->dpi_x), double(geometry_->dpi_y)};
    measure_.setDotsPerMeterX(density.dots_per_metre_x());
    measure_.setDotsPerMeterY(density.dots_per_metre_y());
    state_ = State::information_context;
}

// The reference ends with the next drop_handle that resets the geometry, so do not hold it across
// a change of printer or orientation.
const DeviceGeometry& TPrinter::GetHandle() {
    if (state_ == State::no_handle)
        create_information_context();
    return *geometry_;
}

const QImage& TPrinter::measuring_device() {
    GetHandle();
    return measure_;
}

TPrinterCanvas& TPrinter::GetCanvas() {
    if (!canvas_)
        canvas_ = std::make_unique<TPrinterCanvas>(*this);
    return *canvas_;
}

int TPrinter::GetPageWidth() {
    const int value = GetHandle().printable_width;
    trace(QStringLiteral("GetPageWidth = %1").arg(value), QStringLiteral("GetPageWidth"));
    return value;
}

int TPrinter::GetPageHeight() {
    const int value = GetHandle().printable_height;
    trace(QStringLiteral("GetPageHeight = %1").arg(value), QStringLiteral("GetPageHeight"));
    return value;
}

// A 0 in the cache means no density is known from there; the geometry answers instead, and its
// value is not stored in the cache.
int TPrinter::GetPixelsPerInchX() {
    if (cache_.dpi_x == 0)
        return GetHandle().dpi_x;
    return cache_.dpi_x;
}

int TPrinter::GetPixelsPerInchY() {
    if (cache_.dpi_y == 0)
        return GetHandle().dpi_y;
    return cache_.dpi_y;
}

int TPrinter::GetPaperHeight() {
    if (cache_.paper_height == 0) {
        const DeviceGeometry& g = GetHandle();
        // Hundredths of a centimetre: 7016 pixels at 600 dpi are 29.70 cm, kept as 2970. Later
        // calls return the kept number until the cache is reset.
        cache_.paper_height = int(misure_round(
            device_scale{double(g.dpi_x), double(g.dpi_y)}.y_to_cm(g.physical_height) * 100));
    }
    return cache_.paper_height;
}

int TPrinter::GetPaperWidth() {
    if (cache_.paper_width == 0) {
        const DeviceGeometry& g = GetHandle();
        cache_.paper_width = int(misure_round(
            device_scale{double(g.dpi_x), double(g.dpi_y)}.x_to_cm(g.physical_width) * 100));
    }
    return cache_.paper_width;
}

// Changes only the record. The geometry was built for the earlier orientation, so dropping the
// handle makes the next GetHandle rebuild it.
void TPrinter::SetOrientation(bool landscape) {
    CheckPrinting(false);
    GetPrinterIndex();
    if (!devmode_)
        throw EPrinter(printer_text::not_supported());
    devmode_->fields |= dm::orientation;
    devmode_->orientation = landscape ? dm::landscape : dm::portrait;
    drop_handle();
}

// --- the report model's port ----------------------------------------------------------

int TPrinter::printer_index() {
    // Turns an Error raised while choosing the default printer into -1, so the methods below can
    // answer with an empty or zero value. It covers selection only: GetHandle can still throw for
    // a selected printer that could not be opened.
    try {
        return GetPrinterIndex();
    } catch (const Error&) {
        return -1;
    }
}

// Gives the list name, which for an entry added by SetPrinter includes the port; device_name gives
// the device alone.
QString TPrinter::printer_name() {
    const int i = printer_index();
    return i < 0 ? QString() : GetPrinters()[i];
}

QString TPrinter::device_name() {
    const int i = printer_index();
    return i < 0 ? QString() : devices_[std::size_t(i)].Device;
}

// Looks the default up without selecting it, so index_ stays as it is. An empty or unlisted
// default gives an empty string.
QString TPrinter::default_printer() {
    const QString wanted = spooler_->default_destination();
    GetPrinters();
    for (std::size_t i = 0; i < devices_.size(); ++i)
        if (!wanted.isEmpty() && devices_[i].Device.compare(wanted, Qt::CaseInsensitive) == 0)
            return (*names_)[int(i)];
    return {};
}

// An unlisted name is refused before the selection changes.
void TPrinter::select_printer(const QString& name) {
    const int i = IndexOfName(name);
    if (i < 0)
        throw EPrinter(printer_text::index_out_of_range());
    SetPrinterIndex(i);
}

int TPrinter::dpi_x() {
    return printer_index() < 0 ? 0 : GetPixelsPerInchX();
}
int TPrinter::dpi_y() {
    return printer_index() < 0 ? 0 : GetPixelsPerInchY();
}

QSize TPrinter::physical_page_px() {
    if (printer_index() < 0)
        return {};
    const DeviceGeometry& g = GetHandle();
    return {g.physical_width, g.physical_height};
}

QSize TPrinter::printable_page_px() {
    if (printer_index() < 0)
        return {};
    const int width = GetPageWidth();
    return {width, GetPageHeight()};
}

// --- the process-wide printer ---------------------------------------------------------

TPrinter& Printer() {
    // With no port installed, or one of another type, the cast gives null and a new TPrinter is
    // installed in its place.
    if (auto* printer = dynamic_cast<TPrinter*>(installed_printer_port()))
        return *printer;
    return reset_printer();
}

TPrinter& reset_printer() {
    auto printer = std::make_unique<TPrinter>();
    // Taken before the move, since the local pointer is empty afterwards.
    TPrinter& ref = *printer;
    set_printer_port(std::move(printer));
    return ref;
}

} // namespace morv
