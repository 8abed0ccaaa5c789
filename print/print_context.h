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
// the job's printer; fails when there is no such job.
print_context print_context_of(Tglobale& g, int job_index);
// The context of a global context's own job.
print_context print_context_of(Tglobale& g);

// The printer a job prints on: its own, else the process-wide Printer.
TPrinter& job_printer(cl_job& job);
// Gives a job a printer of its own (one that reads the spooler again), so that it prints
// beside the other jobs without sharing their printer's selection or document.
TPrinter& give_job_its_own_printer(cl_job& job);

} // namespace morv
