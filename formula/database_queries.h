#pragma once
// The formulas' queries on the databases of the session (LIST, the currency table).

#include "formula_context.h"

#include <functional>

namespace morv {

class database_queries : public formula_data_port {
public:
    // "db_report", opened on demand by the opener (by default the connection layer's),
    // which returns the name or empty when it cannot.
    using report_database_opener = std::function<QString()>;
    explicit database_queries(report_database_opener opener = {});

    QString report_database_name() override;
    // In the runtime library the report database; in the designer "db_morvane" when the
    // report names a database, else the local one.
    QString section_database_name() override;
    query_rows select(const QString& database_name, const QString& sql) override;

private:
    report_database_opener opener_;
};

} // namespace morv
