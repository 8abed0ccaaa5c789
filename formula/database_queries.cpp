#include "database_queries.h"

#include "data/query/query.h"
#include "data/report_database.h"
#include "data/session.h"
#include "model/globale.h"

namespace morv {

database_queries::database_queries(report_database_opener opener) : opener_(std::move(opener)) {
}

QString database_queries::report_database_name() {
    static const QString name = QStringLiteral("db_report");
    if (find_database(name))
        return name;
    // Every program reaches the report's own database, opened on first need as a print
    // opens it; when it cannot be opened the operation stops rather than read another.
    return opener_ ? opener_() : print_database_name();
}

QString database_queries::section_database_name() {
    const Tglobale* g = globale_if_any();
    if (g && g->host == globale_host::runtime)
        return report_database_name();
    return g && !g->db_alias_or_driver.isEmpty() ? QStringLiteral("db_morvane") : QString();
}

query_rows database_queries::select(const QString& database_name, const QString& sql) {
    Query query(database_name);
    query.set_sql_text(sql);
    query.open();
    query_rows rows;
    for (int i = 0; i < query.field_count(); ++i)
        rows.columns << query.field(i).name();
    for (; !query.eof(); query.next()) {
        QStringList row;
        for (int i = 0; i < query.field_count(); ++i)
            row << query.field(i).as_text();
        rows.rows.push_back(std::move(row));
    }
    query.close();
    return rows;
}

} // namespace morv
