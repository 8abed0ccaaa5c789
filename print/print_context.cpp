/*
 * Finds the job and the printer a print works on and binds them, with the global context, into one
 * set of references.
 */
#include "print_context.h"

#include "printer.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "support/errors.h"

namespace morv {

print_context print_context_of(Tglobale& g, int job_index) {
    cl_job* job = jobs().job(job_index);
    if (!job)
        throw Error(QStringLiteral("Nessun lavoro di stampa attivo"));
    return {g, *job, job_index, job_printer(*job)};
}

print_context print_context_of(Tglobale& g) {
    return print_context_of(g, g.job_index);
}

// An own printer that is not a TPrinter counts as none, since the cast then gives null.
TPrinter& job_printer(cl_job& job) {
    if (auto* own = dynamic_cast<TPrinter*>(job.own_printer.get()))
        return *own;
    return Printer();
}

TPrinter& give_job_its_own_printer(cl_job& job) {
    auto printer = std::make_unique<TPrinter>();
    // Taken before the move, which leaves the local pointer empty; the job owns the printer from
    // then on.
    TPrinter& made = *printer;
    job.own_printer = std::move(printer);
    return made;
}

} // namespace morv
