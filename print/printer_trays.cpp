#include "printer.h"
#include "printer_select.h"

#include "model/report_settings.h"
#include "support/error_messages.h"
#include "support/interaction.h"

namespace morv {

// A printer of its own, so that looking at another printer leaves the current one alone.
QStringList bin_names_of(const QString& printer_name) {
    TPrinter printer;
    const QString name = printer_name.isEmpty() || printer_name == default_printer_entry()
                             ? remembered_default_printer()
                             : printer_name;
    printer.select_printer(name);
    return printer.bin_names();
}

int tray_number_of(const QString& printer, const QString& tray_name) {
    try {
        const QStringList bins = bin_names_of(printer);
        for (int i = 0; i < bins.size(); ++i)
            if (bins[i].compare(tray_name.left(24), Qt::CaseInsensitive) == 0)
                return i + 1;
    } catch (const Error&) {
        // A printer that cannot be looked at has no bin of that name either.
    }
    return -1;
}

int report_tray_number(const QString& tray_name, const report_settings* report) {
    if (tray_name.isEmpty())
        return -1;
    const QString printer = report ? report_printer_in_use(*report) : QString();
    const int bin = tray_number_of(printer, tray_name);
    if (bin < 0)
        show_message(QStringLiteral("Impossibile identificare il cassetto carta richiesto\r\n"
                                    "Viene utilizzato il cassetto default"),
                     QStringLiteral("Stampante"), mb::icon_warning);
    return bin;
}

} // namespace morv
