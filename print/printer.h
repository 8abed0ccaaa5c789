#pragma once
// The printer layer: the list of printers, the current one with its device-mode record,
// the measures of its page, and documents drawn with QPainter on a PDF at the printer's
// density and paper size, handed to the spooler when they end. The process-wide Printer()
// also answers the report model's PrinterPort.

#include "device_mode.h"
#include "printer_canvas.h"
#include "printer_capabilities.h"
#include "printer_device.h"
#include "printer_driver.h"

#include "platform/printer_port.h"
#include "platform/spooler.h"
#include "support/units.h"

#include <QImage>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace morv {

// What GetPrinter hands out.
struct PrinterSelection {
    QString device;
    QString driver;
    QString port;
    std::optional<DeviceMode> mode;
};

// The last document handed to the spooler.
struct PrintedDocument {
    QString printer;
    QString title;
    int job_id = 0;
    QString output_file; // for a printer that writes files
    int pages = 0;
};

class TPrinter : public PrinterPort {
public:
    enum class State { no_handle, information_context, device_context };

    explicit TPrinter(std::unique_ptr<Spooler> spooler = make_system_spooler());
    ~TPrinter() override;
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // Printer list and selection.
    const QStringList& GetPrinters();
    int GetPrinterIndex();
    void SetPrinterIndex(int index);
    void SetToDefaultPrinter();
    PrinterSelection GetPrinter();
    void SetPrinter(const QString& device, const QString& driver, const QString& port,
                    std::optional<DeviceMode> mode);
    void SetPrinterByName(const QString& name, std::optional<DeviceMode> mode);
    QString GetDeviceOfName(const QString& name);
    // The list entry of a display name (ignoring case), -1 when there is none.
    int IndexOfName(const QString& name);

    // Handles and measures.
    const DeviceGeometry& GetHandle();
    TPrinterCanvas& GetCanvas();
    int GetPageWidth();
    int GetPageHeight();
    int GetPixelsPerInchX();
    int GetPixelsPerInchY();
    int GetPaperHeight();
    int GetPaperWidth();
    void SetOrientation(bool landscape);
    bool ShowAdvancedProperties();

    // Documents.
    void BeginDoc();
    void NewPage();
    void EndDoc();
    void Abort();

    QString Title;
    bool Printing() const { return printing_; }
    bool Aborted() const { return aborted_; }
    int PageNumber() const { return page_number_; }
    PrinterCapabilities Capabilities() const { return capabilities_; }
    State state() const { return state_; }
    QStringList Fonts();

    // The name last passed to SetPrinter, and what its destination offers (null when it
    // could not be opened).
    const QString& current_device_name() const { return device_name_; }
    const DestinationInfo* destination();
    const std::optional<DeviceMode>& device_mode() const { return devmode_; }
    const PrinterCache& cache() const { return cache_; }
    // The bin names of the current printer, in its order.
    QStringList bin_names();
    // Where a printer that writes files puts the next documents (the export folder).
    void set_output_folder(const QString& folder) { output_folder_ = folder; }
    const std::optional<PrintedDocument>& last_document() const { return last_document_; }
    // The files of every document a printer that writes files has written, in order.
    const QStringList& written_files() const { return written_files_; }
    // The spooler's number of the running document's job (0 when none runs).
    int current_job_id() const;
    // The device text is measured on outside a document (the information context).
    const QImage& measuring_device();
    void CheckPrinting(bool needed) const;

    // PrinterPort
    QStringList printers() override { return GetPrinters(); }
    int printer_index() override;
    QString printer_name() override;
    QString device_name() override;
    QString default_printer() override;
    void select_printer(const QString& name) override;
    int dpi_x() override;
    int dpi_y() override;
    QSize physical_page_px() override;
    QSize printable_page_px() override;

private:
    struct Document;

    void build_list();
    void release_devmode();
    void read_devmode();
    void open_printer(const std::optional<DeviceMode>& current);
    void drop_handle();
    void create_information_context();
    void release_fonts() { fonts_.reset(); }
    void end_document(bool submit);

    std::unique_ptr<Spooler> spooler_;
    std::unique_ptr<TPrinterCanvas> canvas_;
    std::optional<QStringList> fonts_;
    int page_number_ = 0;
    std::optional<QStringList> names_;
    std::vector<TPrinterDevice> devices_;
    int index_ = -1;
    bool printing_ = false;
    bool aborted_ = false;
    PrinterCapabilities capabilities_;
    State state_ = State::no_handle;
    std::optional<DeviceGeometry> geometry_;
    QImage measure_;
    std::unique_ptr<Document> document_;
    std::optional<DeviceMode> devmode_;
    std::optional<DestinationInfo> opened_;
    PrinterCache cache_;
    QString device_name_;
    QString output_folder_;
    std::optional<PrintedDocument> last_document_;
    QStringList written_files_;
};

// The one process-wide printer, made and installed as the printer port on first use.
TPrinter& Printer();
// Replaces the process-wide printer with a new one that reads the spooler again (the
// environment may have changed); tests and the printer settings dialog use it.
TPrinter& reset_printer();

// Centimetres and inches.
inline double cm_to_inch(double cm) {
    return cm / cm_per_inch;
}
inline double inch_to_cm(double inch) {
    return inch * cm_per_inch;
}

} // namespace morv
