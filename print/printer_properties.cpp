#include "print_ports.h"
#include "printer.h"
#include "printer_errors.h"

#include "support/error_messages.h"
#include "support/interaction.h"

namespace morv {

bool TPrinter::ShowAdvancedProperties() {
    try {
        GetPrinterIndex();
        if (!opened_)
            throw EPrinter(printer_text::not_valid());
        if (!devmode_)
            devmode_ = driver_defaults(*opened_);
        printer_properties_request sheet(*opened_, *devmode_);
        if (!ui().ask(sheet))
            return false;
        auto completed = driver_complete(*opened_, sheet.mode, &*devmode_);
        if (!completed) {
            release_devmode();
            throw EPrinter(printer_text::not_supported());
        }
        // The record changed in place: read it again, so that the cached paper size and
        // resolution follow what the user chose.
        devmode_ = *completed;
        cache_ = PrinterCache{};
        read_devmode();
        drop_handle();
        return true;
    } catch (...) {
        show_error(QStringLiteral("Impossibile aprire la pagina delle impostazioni avanzate"),
                   device_name_, error_flags);
        return false;
    }
}

} // namespace morv
