#pragma once
// Which printer, tray and orientation a report prints with, on the printer of its job (the
// process-wide Printer unless the job has its own), keeping the measures in step with the
// printer selected.

#include <QStringList>

namespace morv {

struct report_settings;
class TPrinter;

// The entry that stands for the system default printer in every printer list.
QString default_printer_entry();

// The system default printer's display name, remembered at program start (taken on
// first use when start-up did not), empty without printers.
QString remembered_default_printer();
void remember_default_printer();
// The driver's own default bin, remembered the first time a tray is applied (-1 = not yet).
int remembered_default_bin();
// Forgets both (a new process, for tests).
void forget_remembered_printer_values();

// The report of the global context, when one exists.
report_settings* current_report();

// Selects a printer by display name; an empty name (or the default entry) is the system
// default printer. With a report that fixes its physical page, that size is written into
// the printer's settings. On failure, with show_errors, says
// "Impossibile selezionare la stampante <name>" (caption "Stampante"); the previous printer
// stays selected.
bool select_printer(TPrinter& printer, const QString& name, bool show_errors,
                    const report_settings* report);
// The same on the process-wide Printer.
bool select_printer(const QString& name, bool show_errors,
                    const report_settings* report = current_report());

// Selects the report's printer: the given name or the current printer; the alternative
// printer when that one is not installed and the alternative is.
bool select_report_printer(TPrinter& printer, const QString& name,
                           const report_settings* report);
// The same on the process-wide Printer.
bool select_report_printer(const QString& name, const report_settings* report = current_report());

// The printer a report prints on: its printer when installed (the remembered default for
// none), else its alternative printer when installed, else its printer.
QString report_printer_in_use(const report_settings& report);
// The tray that goes with the printer in use: the alternative printer's tray when the
// alternative printer is the one in use.
QString report_tray_in_use(const report_settings& report);

// Sets orientation and bin on the current printer (-1 = the driver's own default bin).
// Failure says "Errore durante l'impostazione avanzata della stampante" (caption
// "Stampante") and gives false.
bool apply_orientation_and_tray(TPrinter& printer, bool landscape, int bin);
// The same on the process-wide Printer.
bool apply_orientation_and_tray(bool landscape, int bin);

// The number of the bin called tray_name (ignoring case) on a printer (empty or the
// default entry = the remembered default printer), -1 when it has none of that name.
int tray_number_of(const QString& printer, const QString& tray_name);
// The bin of a tray on the report's printer; an empty name gives -1 silently, an unknown
// name says so and gives -1 (the default bin is used).
int report_tray_number(const QString& tray_name, const report_settings* report = current_report());
// The bin names of a printer (empty or the default entry = the remembered default
// printer), looked up without changing the current printer.
QStringList bin_names_of(const QString& printer);

} // namespace morv
