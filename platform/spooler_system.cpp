/*
 * Puts the CUPS queues and the built-in PDF printer behind one Spooler, sending each call to one
 * or the other by destination name.
 */
#include "spooler.h"

#include "printer_port.h"
#include "spooler_builtin_pdf.h"
#include "spooler_cups.h"

namespace morv {

namespace {

bool is_builtin(const QString& name) {
    // Any casing of the built-in name matches. info and create_job test it before asking CUPS, so
    // while the built-in printer is enabled its name wins over a queue called the same.
    return name.compare(builtin_pdf_printer_name(), Qt::CaseInsensitive) == 0;
}

// CUPS first, then the built-in printer, which is also the default when CUPS has none.
class SystemSpooler : public Spooler {
public:
    // Asked once here, so one spooler gives consistent answers throughout its life.
    SystemSpooler() : builtin_(builtin_pdf_printer_enabled()) {}

    QStringList destinations() override {
        QStringList names = cups_.destinations();
        if (builtin_)
            names << builtin_pdf_printer_name();
        return names;
    }

    QString default_destination() override {
        const QString name = cups_.default_destination();
        // With the built-in printer disabled, an empty name goes back to the caller and means
        // there is no default.
        if (!name.isEmpty() || !builtin_)
            return name;
        return builtin_pdf_printer_name();
    }

    DestinationInfo info(const QString& name) override {
        if (builtin_ && is_builtin(name))
            return builtin_pdf_info();
        return cups_.info(name);
    }

    std::unique_ptr<SpoolerJob> create_job(const QString& name, const QString& title,
                                           const JobOptions& options) override {
        if (builtin_ && is_builtin(name))
            return make_builtin_pdf_job(title, options);
        return cups_.create_job(name, title, options);
    }

private:
    CupsSpooler cups_;
    bool builtin_;
};

} // namespace

std::unique_ptr<Spooler> make_system_spooler() {
    return std::make_unique<SystemSpooler>();
}

} // namespace morv
