// Functions on the print run: physical and logical pages, the print date and time.

#include "function_library.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "support/data.h"
#include "support/time.h"

namespace morv::functions {

namespace {

// The current physical page's position within its logical page.
int position_in_logical_page() {
    const cl_job& job = the_job();
    // Counts from 1: if the logical page starts at physical page 5 and the run is at page 7, the
    // position is 3.
    return job.current_physical_page() - job.first_physical_page(job.current_page_index) + 1;
}

} // namespace

QString pagina(const function_arguments&) {
    return QString::number(the_job().current_physical_page());
}

QString tot_pagine(const function_arguments&) {
    return QString::number(the_job().highest_physical_page());
}

QString pagina_sezione(const function_arguments&) {
    // The job-wide page number is turned into one that starts again at 1 with each logical page.
    return QString::number(position_in_logical_page());
}

QString tot_pagine_sezione(const function_arguments&) {
    return QString::number(current_page().physical_page_count);
}

QString pagina_record(const function_arguments&) {
    const int r = position_in_logical_page();
    // Both values are positions within the logical page: at position 5, in a record that started
    // at 4, this is the record's page 2.
    return QString::number(r - current_page().last_record_start_at_or_before(r) + 1);
}

QString tot_pagine_record(const function_arguments&) {
    const int r = position_in_logical_page();
    const cl_logical_page& page = current_page();
    const int end = page.first_record_end_from(r);
    // An end of 0 means no record end was found from this position on. Otherwise a record from 4
    // to 6 has 3 pages, whichever of them is current.
    if (end == 0)
        return QStringLiteral("0");
    return QString::number(end - page.last_record_start_at_or_before(r) + 1);
}

QString pagina_logica_numero(const function_arguments&) {
    return QString::number(current_page_index());
}

QString pagina_logica_descrizione(const function_arguments&) {
    const Tglobale* g = globale_if_any();
    const int index = current_page_index();
    // The index is checked against the 12 entries before page_info is read. Without global data or
    // a valid index the description is empty, not an error.
    if (!g || !one_based<cl_logical_page_info, 12>::valid(index))
        return QString();
    return g->page_info[index].description;
}

QString ora(const function_arguments&) {
    // Takes the time part of the job's print date; DATA takes the day part of the same value, so
    // the two belong together.
    return cl_time::from_date_time(the_job().effective_print_date()).write();
}

QString data(const function_arguments&) {
    return cl_data::from_date_time(the_job().effective_print_date()).write_short();
}

} // namespace morv::functions
