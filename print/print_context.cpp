#include "print_context.h"

#include "printer.h"

#include "model/jobs.h"
#include "support/errors.h"

namespace morv {

print_context print_context_of(Tglobale& g, int job_index) {
    cl_job* job = jobs().job(job_index);
    if (!job)
        throw Error(QStringLiteral("Nessun lavoro di stampa attivo"));
    return {g, *job, job_index, Printer()};
}

} // namespace morv
