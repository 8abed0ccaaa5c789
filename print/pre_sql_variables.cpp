#include "pre_sql_variables.h"

#include "data/query/query.h"
#include "data/query/section_query.h"
#include "data/query/sql_substitution.h"
#include "model/logical_page.h"
#include "objects/label_obj.h"
#include "support/debug_log.h"
#include "support/error_messages.h"
#include "support/interaction.h"
#include "support/system_utils.h"

namespace morv {

namespace {

const QString pre_sql_caption = QStringLiteral("[pre-sql-sintax] ");

// The first column of the first row of sql on the main section's database.
QString first_value(const cl_sezione& main, const QString& sql, const label_obj& variable) {
    Query query(section_database_name(main, true));
    query.set_sql_text(sql);
    if (variable.log_sql)
        debug_log_query(sql, query.database_name(),
                        QStringLiteral("[pre-sql-syntax] ") + variable.caption, false);
    query.open();
    QString value;
    if (!query.eof() && query.fields().count() > 0)
        value = query.field(0).as_text();
    query.close();
    return value;
}

} // namespace

void run_preprocessed_sql_variable(cl_logical_page& page, label_obj& variable) {
    const cl_sezione& main = *page.section(1);
    QString sql = variable.column_text;
    try {
        // Values that land in the statement's literals are quoted for its engine, as in any
        // section query; values that are SQL by design go in as they stand.
        interpreta_string(main, sql, true, false);
        if (ctrl_held())
            show_message(sql, pre_sql_caption + variable.caption, mb::icon_information);
        // The result stands as the example value: that is what kind-3 variables print.
        variable.example_value = first_value(main, sql, variable);
        variable.set_value(variable.example_value);
    } catch (const Abandon&) {
        throw;
    } catch (...) {
        show_error(QStringLiteral("Errore durante l'esecuzione dell'istruzione SQL:") +
                       QStringLiteral("\r\n\r\n") + sql,
                   pre_sql_caption + variable.caption, error_flags);
    }
}

void run_sql_default_value(cl_logical_page& page, label_obj& variable) {
    const cl_sezione& main = *page.section(1);
    QString sql = variable.example_value;
    try {
        interpreta_string(main, sql, true, false);
        // A parameter prints its example value: the statement's result takes its place.
        variable.example_value = first_value(main, sql, variable);
        variable.set_value(variable.example_value);
    } catch (const Abandon&) {
        throw;
    } catch (...) {
        show_error(
            QStringLiteral("Errore durante l'interpretazione del valore default per l'oggetto ") +
                variable.caption + QStringLiteral("\r\n\r\n") + sql,
            variable.caption, error_flags);
        abandon();
    }
}

} // namespace morv
