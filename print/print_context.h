#pragma once
// What a print works on, handed down from the operation that started it to every step
// that needs it: the report's global context, its job (pages, print status, run memory,
// scripts, re-entry flag) and the printer it prints on. Nothing below looks these up.

namespace morv {

class Tglobale;
class TPrinter;
class cl_job;

struct print_context {
    Tglobale& g;
    cl_job& job;
    int job_index;
    TPrinter& printer;
};

// The context of the job at job_index of the job table for a global context, printing on
// the process-wide printer; fails when there is no such job.
print_context print_context_of(Tglobale& g, int job_index);

} // namespace morv
