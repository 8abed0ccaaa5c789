#pragma once
// The job table and the current job, which owns the twelve logical pages.

#include "job_print_state.h"
#include "logical_page.h"
#include "one_based.h"

#include "platform/printer_port.h"

#include <QStringList>

#include <map>
#include <memory>

namespace morv {

class cl_job {
public:
    static constexpr int max_pages = 12;
    static constexpr int text_buffer_rows = 128;

    explicit cl_job(const QString& caption);
    ~cl_job();

    cl_logical_page& page(int i) const { return *pages_[i]; }
    // Takes page i out (for moving records around); put it back with put_page.
    std::unique_ptr<cl_logical_page> take_page(int i) { return std::move(pages_[i]); }
    void put_page(int i, std::unique_ptr<cl_logical_page> page) { pages_[i] = std::move(page); }

    // 1..12, or 0 while nothing is selected.
    int current_page_index = 0;
    QString job_caption;

    int current_physical_page() const { return current_physical_page_; }
    int highest_physical_page() const { return highest_physical_page_; }
    // Setting 0 resets the highest page too; otherwise the highest follows the maximum.
    void set_current_physical_page(int page);

    // 0 means "now".
    double print_date = 0;
    double effective_print_date() const;

    // Character-mode page buffer (one text per row).
    QStringList text_buffer;

    // Its prints' status, run memory, scripts and re-entry flag.
    job_print_state print;
    // The printer this job prints on when it has one of its own (a job printing beside
    // another one); without, the process-wide printer.
    std::unique_ptr<PrinterPort> own_printer;
    PrinterPort& printer() const { return own_printer ? *own_printer : printer_port(); }

    // First physical page number of logical page n in the last run.
    int first_physical_page(int n) const;

private:
    one_based<std::unique_ptr<cl_logical_page>, max_pages> pages_;
    int current_physical_page_ = 0;
    int highest_physical_page_ = 0;
};

// Jobs by index from 1, with a current index.
class job_table {
public:
    // Creates a job in the first free slot and makes it current; returns its index.
    int create(const QString& caption);
    void free(int index);
    cl_job* job(int index) const;
    int current_index = 0;
    bool empty() const { return jobs_.empty(); }

private:
    std::map<int, std::unique_ptr<cl_job>> jobs_;
};

job_table& jobs();
// The job at the current index, or null when the index is 0.
cl_job* current_job();
// current_job(), failing with a clear error when there is none.
cl_job& the_job();
// The caption of every message box while the current job is current.
QString job_caption();

// The print status and run memory of the job at an index, as hosts and tests read them;
// a job that does not exist has none.
print_status job_print_status(int job);
void set_job_print_status(int job, print_status status);
print_run_memory run_memory(int job);
// Forgets a job's run memory, as if it had never printed.
void forget_run_memory(int job);

// The current job's current logical page.
cl_logical_page& current_page();
int current_page_index();
cl_logical_page& logical_page(int index);

} // namespace morv
