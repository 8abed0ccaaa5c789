#pragma once
// The print spooler as the printer layer sees it: named destinations, a default one, what
// each offers, and jobs that take one finished PDF document.

#include "spooler_types.h"

#include <memory>

namespace morv {

// One job at a destination. Created before the document is drawn so that it can be
// cancelled at the spooler; submit hands over the finished document.
class SpoolerJob {
public:
    virtual ~SpoolerJob() = default;
    // The spooler's number for the job (0 when the destination has none).
    virtual int id() const = 0;
    // Hands over the PDF file and returns once the spooler has accepted it; throws
    // morv::Error with the spooler's own text when it refuses.
    virtual void submit(const QString& pdf_file) = 0;
    // Cancels the job; errors are ignored (the job may already be gone).
    virtual void cancel() = 0;
    // The file written, for destinations that write files.
    virtual QString output_file() const { return {}; }
};

class Spooler {
public:
    virtual ~Spooler() = default;
    // Destination names in the spooler's order.
    virtual QStringList destinations() = 0;
    // The default destination, empty when there is none.
    virtual QString default_destination() = 0;
    // What a destination offers; throws morv::Error when it does not exist or cannot be asked.
    virtual DestinationInfo info(const QString& name) = 0;
    // Starts a job; throws morv::Error with the spooler's text when refused.
    virtual std::unique_ptr<SpoolerJob> create_job(const QString& name, const QString& title,
                                                   const JobOptions& options) = 0;
};

// The machine's spooler as the environment says now: the CUPS destinations followed by
// the built-in PDF printer (unless MORVANE_PDF_PRINTER=0).
std::unique_ptr<Spooler> make_system_spooler();

} // namespace morv
