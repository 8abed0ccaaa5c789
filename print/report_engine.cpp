/*
 * Connects the printer layer, the data layer, the formula engine and the report-file format at
 * start-up; at the end it closes the temporary databases and drops the stored procedure port.
 */
#include "report_engine.h"

#include "print_layer.h"
#include "print_run.h"

#include "data/data_layer.h"
#include "data/report_database.h"
#include "data/session.h"
#include "data/query/stored_procs_port.h"
#include "formula/database_queries.h"
#include "formula/formula_context.h"
#include "formula/formula_engine.h"
#include "model/jobs.h"
#include "objects/object_records.h"

#include <memory>

namespace morv {

void install_report_engine() {
    install_print_layer();
    install_data_layer();
    install_formula_engine();
    set_stored_procedure_port(std::make_unique<stored_procs_port<stored_procedure_port>>());
    set_formula_data_port(std::make_unique<database_queries>([] { return print_database_name(); }));
    install_report_file_format();
    // current_index is read when the lambda runs, so the status follows the job current at that
    // moment.
    set_print_status_source([] { return job_print_status(jobs().current_index); });
}

void shut_down_report_engine() {
    close_temporary_databases();
    set_stored_procedure_port(nullptr);
}

} // namespace morv
