/*
 * Turns a section's SQL lines into an open query held in the section's query slot. Parents come
 * first, then macros are expanded and references replaced, and only then is the text run. An open
 * that fails is shown with the finished SQL and turned into an Abandon, so a normal return means
 * an open query or an allowed empty text.
 */
#include "data/query/query_open.h"

#include "data/key_snapshot.h"
#include "data/report_database.h"
#include "data/report_texts.h"
#include "data/query/section_query.h"
#include "data/query/sql_macros.h"
#include "data/query/sql_substitution.h"

#include "model/jobs.h"
#include "model/sezione.h"
#include "support/debug_log.h"
#include "support/error_messages.h"

namespace morv {

void query_open(cl_sezione& section, bool open_parents, bool empty_allowed, bool runtime) {
    section_query& part = section_query_of(section);
    if (part.query.is_open())
        return;
    if (open_parents && section.parent() > 0) {
        // Section 1 may lack SQL, so the flag turns true for it. In a chain 5, 3, 1 with
        // empty_allowed false, section 3 must have SQL and section 1 need not.
        if (cl_sezione* parent = current_page().section(section.parent()))
            query_open(*parent, true, empty_allowed || section.parent() == 1, runtime);
    }
    const QString name = section.name();
    QString text = expand_macros(section_sql_text(section));
    interpreta_string(section, text, runtime, true);
    if (text.trimmed().isEmpty()) {
        if (!empty_allowed) {
            show_message(QStringLiteral("Sezione <") + name +
                             QStringLiteral("> : nessun comando SQL"),
                         job_caption(), mb::icon_information);
            abandon();
        }
        return;
    }
    // Copied at each open: references are replaced in the copy, and section.export_sql must keep
    // them for the next open.
    part.export_sql = section.export_sql;
    interpreta_string(section, part.export_sql, runtime, false);
    // The database is asked for only now: a section without SQL needs no connection.
    const QString database = section_database_name(runtime);
    if (detail::ctrl_key_held())
        show_message(text, name, mb::icon_information);
    debug_log_query(text, database, QStringLiteral("query_open(") + name + QLatin1Char(')'), false);
    try {
        part.query.set_database_name(database);
        part.query.set_sql_text(text);
        part.query.open();
    } catch (const Abandon&) {
        // Passed on untouched, or the handler below would report a stop as an SQL error.
        throw;
    } catch (...) {
        if (database == QLatin1String("db_report"))
            check_report_database();
        show_error(QStringLiteral("Sezione <") + name + QLatin1Char('>') + detail::page_part() +
                       QStringLiteral(" : errore durante l'esecuzione del comando SQL") +
                       QStringLiteral("\r\n\r\n") + text,
                   job_caption(), mb::icon_error);
        abandon();
    }
    detail::trace_lazily(name + QStringLiteral(": query opened"), [&] { return text; });
}

} // namespace morv
