/*
 * Keeps the print jobs in one process-wide table and resolves the current one for the rest of the
 * program. Callers create a job, which also makes it current, and then reach its logical pages
 * through the free functions. Lookups that return a reference throw when there is no job or page
 * to refer to, while the status and run memory functions accept an unknown index.
 */
#include "jobs.h"

#include "support/data.h"

#include <QDateTime>

namespace morv {

// All the pages and text rows are made here, so page(i) can dereference without a test as long as
// no page has been taken out.
cl_job::cl_job(const QString& caption) : job_caption(caption) {
    for (int i = 1; i <= max_pages; ++i)
        pages_[i] = std::make_unique<cl_logical_page>();
    for (int i = 0; i < text_buffer_rows; ++i)
        text_buffer << QString();
}

cl_job::~cl_job() = default;

// Going to 3 and then back to 2 leaves the highest at 3; only 0 clears it for a new count.
void cl_job::set_current_physical_page(int page) {
    current_physical_page_ = page;
    if (page == 0)
        highest_physical_page_ = 0;
    else
        highest_physical_page_ = std::max(highest_physical_page_, page);
}

double cl_job::effective_print_date() const {
    return print_date != 0 ? print_date : datetime_to_double(QDateTime::currentDateTime());
}

// Adds up the page counts of the logical pages before n: with counts 2 and 3, page 3 starts at 1 +
// 2 + 3 = 6.
int cl_job::first_physical_page(int n) const {
    int first = 1;
    for (int i = 1; i < n; ++i)
        first += pages_[i]->physical_page_count;
    return first;
}

// Freed numbers are used again: with jobs 1 and 3 present, the new one gets 2.
int job_table::create(const QString& caption) {
    int index = 1;
    while (jobs_.count(index))
        ++index;
    jobs_[index] = std::make_unique<cl_job>(caption);
    current_index = index;
    return index;
}

// Destroys the job and its pages. When it was the current one, no other job takes its place, so
// the_job() throws until an index is set.
void job_table::free(int index) {
    jobs_.erase(index);
    if (current_index == index)
        current_index = 0;
}

cl_job* job_table::job(int index) const {
    auto it = jobs_.find(index);
    return it == jobs_.end() ? nullptr : it->second.get();
}

job_table& jobs() {
    static job_table table;
    return table;
}

cl_job* current_job() { return jobs().current_index ? jobs().job(jobs().current_index) : nullptr; }

cl_job& the_job() {
    cl_job* job = current_job();
    if (!job)
        throw Error(QStringLiteral("Nessun lavoro di stampa attivo"));
    return *job;
}

QString job_caption() {
    const cl_job* job = current_job();
    return job ? job->job_caption : QStringLiteral("MORVANE");
}

print_status job_print_status(int index) {
    const cl_job* job = jobs().job(index);
    return job ? job->print.status : print_status::none;
}

void set_job_print_status(int index, print_status status) {
    if (cl_job* job = jobs().job(index))
        job->print.status = status;
}

print_run_memory run_memory(int index) {
    const cl_job* job = jobs().job(index);
    return job ? job->print.run_memory : print_run_memory{};
}

void forget_run_memory(int index) {
    if (cl_job* job = jobs().job(index))
        job->print.run_memory = {};
}

cl_logical_page& current_page() {
    cl_job& job = the_job();
    if (job.current_page_index == 0)
        throw Error(QStringLiteral("Nessuna pagina logica selezionata"));
    return job.page(job.current_page_index);
}

int current_page_index() {
    const cl_job* job = current_job();
    return job ? job->current_page_index : 0;
}

cl_logical_page& logical_page(int index) { return the_job().page(index); }

} // namespace morv
