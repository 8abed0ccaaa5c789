/*
 * Installs three hooks: the connection factory, the section 1 text substitution and the
 * stored-procedure parser.
 */
#include "data_layer.h"

#include "connection.h"
#include "data/query/sql_substitution.h"
#include "data/query/stored_procs.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "model/report_file/report_file_hooks.h"

namespace morv {

void install_data_layer() {
    install_db_connections();
    set_section1_substitution([](const QString& text) {
        QString result = text;
        cl_job* job = current_job();
        // Without a current job, or before its first page, current_page is not called and the text
        // comes back unchanged.
        if (job && job->current_page_index > 0)
            if (const cl_sezione* main = current_page().section(1))
                interpreta_string(*main, result, true, false, substitution_target::text);
        return result;
    });
    set_stored_procedures_parser(
        [](const QStringList& declarations) { parse_stored_procs(declarations, true); });
}

} // namespace morv
