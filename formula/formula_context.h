#pragma once
// What the formula engine reads from the layers around it: the report's name, the print
// run's state, and the services that higher layers install (the print status of the job,
// stored procedures, queries on the report database).

#include "model/job_print_state.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <memory>
#include <vector>

namespace morv {

// The report's file name; empty without a global context.
QString report_file_name();

// The current job's print status; the print layer installs the source. Without one the
// status is none: no print is running.
using print_status_source = std::function<print_status()>;
void set_print_status_source(print_status_source source);
print_status current_print_status();

// Stored procedures declared by the report, called like functions.
class stored_procedure_port {
public:
    virtual ~stored_procedure_port() = default;
    enum class answer { not_a_procedure, failed, done };
    // Whether a procedure of this upper-case name is declared.
    virtual bool declared(const QString& upper_name) const = 0;
    // Whether the declared procedure of this upper-case name returns a text.
    virtual bool gives_text(const QString& upper_name) const = 0;
    // When call_text begins with a declared procedure's call: runs it on the database
    // (check mode gives a sample value), removes the call from call_text, sets result to
    // its value (or to the message on failure) and text_result to whether it returns a
    // text.
    virtual answer call(const QString& database_name, QStringView& call_text, QString& result,
                        bool check_mode, bool& text_result) = 0;
};
// Returns the previous port; null leaves formulas without stored procedures.
std::unique_ptr<stored_procedure_port>
set_stored_procedure_port(std::unique_ptr<stored_procedure_port> port);
stored_procedure_port* installed_stored_procedure_port();

// Rows of a query as texts, with the column names.
struct query_rows {
    QStringList columns;
    std::vector<QStringList> rows;
};

// Queries on the report database (LIST, the currency table).
class formula_data_port {
public:
    virtual ~formula_data_port() = default;
    // The report database's name, opening it when needed; empty when it cannot be opened.
    virtual QString report_database_name() = 0;
    // The name of the database of section 1 of the current logical page.
    virtual QString section_database_name() = 0;
    // Runs a query and returns all its rows; raises morv::Error on failure.
    virtual query_rows select(const QString& database_name, const QString& sql) = 0;
};
std::unique_ptr<formula_data_port> set_formula_data_port(std::unique_ptr<formula_data_port> port);
// The installed port; raises morv::Error when none is installed.
formula_data_port& formula_data();
bool formula_data_available();

} // namespace morv
