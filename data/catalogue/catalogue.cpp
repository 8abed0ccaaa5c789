/*
 * Answers which tables exist and which columns a table has by asking the engine behind a named
 * database. Each public function fetches the link through database_named and branches on its kind:
 * SQLite and PostgreSQL are queried in SQL through read_column, and ODBC goes through Qt's own
 * catalogue calls. Table lists are sorted and freed of duplicates here, so the order does not
 * depend on the engine. Column lists keep the engine's order, and an unknown table gives nullopt
 * rather than an empty list.
 */
#include "data/catalogue/catalogue.h"

#include "data/engines/engine_link.h"
#include "data/session.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <algorithm>

namespace morv {

namespace {

using detail::engine_kind;
using detail::engine_link;

// The first column of every row of a catalogue query with bound values.
QStringList read_column(engine_link& link, const QString& sql, const QVariantList& binds = {}) {
    QSqlQuery q(link.db());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        link.fail(q.lastError());
    // Values are bound by position, so their order in binds must follow the question marks in the
    // SQL.
    for (const QVariant& value : binds)
        q.addBindValue(value);
    if (!q.exec())
        link.fail(q.lastError());
    QStringList values;
    while (q.next())
        values.append(q.value(0).toString());
    return values;
}

// Of the schemas on the user's search path, the first that holds the table.
const char* const pg_table_schema =
    "SELECT u.s FROM unnest(current_schemas(false)) WITH ORDINALITY AS u(s, n) "
    "WHERE EXISTS (SELECT 1 FROM information_schema.tables t "
    "WHERE t.table_schema = u.s AND t.table_name = ?) ORDER BY u.n LIMIT 1";

} // namespace

QStringList catalogue_tables(const QString& database_name) {
    engine_link& link = database_named(database_name).link();
    QStringList names;
    switch (link.kind()) {
    case engine_kind::sqlite:
        // The escape makes the underscore literal. Unescaped it would match any character, and a
        // user table called "sqlitedata" would be hidden along with SQLite's internal ones.
        names = read_column(link, QStringLiteral("SELECT name FROM sqlite_master "
                                                 "WHERE type IN ('table', 'view') "
                                                 "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
        break;
    case engine_kind::postgresql:
        names = read_column(link, QStringLiteral("SELECT table_name FROM information_schema.tables "
                                                 "WHERE table_schema = ANY (current_schemas(false))"));
        break;
    case engine_kind::odbc: {
        const QSqlDatabase db = link.db();
        names = db.tables(QSql::Tables) + db.tables(QSql::Views);
        // The returned list cannot tell a failed call from an empty catalogue, so the error is
        // checked separately.
        if (db.lastError().isValid())
            link.fail(db.lastError());
        break;
    }
    }
    // Names that differ only in case are ordered by an exact comparison. This puts equal names
    // side by side, which std::unique needs: "a", "A", "a" could otherwise stay in that order and
    // keep both copies of "a".
    std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    // The same name can come from several schemas of the search path. "Orders" and "orders" are
    // different strings, so both stay.
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::optional<QStringList> catalogue_columns(const QString& database_name, const QString& table) {
    engine_link& link = database_named(database_name).link();
    switch (link.kind()) {
    case engine_kind::sqlite: {
        // The lookup ignores ASCII case and returns the name as stored. It also separates an
        // unknown table, which gives no row here, from a column query that merely comes back
        // empty.
        const QStringList found = read_column(
            link,
            QStringLiteral("SELECT name FROM sqlite_master WHERE type IN ('table', 'view') "
                           "AND name = ? COLLATE NOCASE"),
            {table});
        if (found.isEmpty())
            return std::nullopt;
        return read_column(link, QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"),
                           {found.front()});
    }
    case engine_kind::postgresql: {
        // One schema is chosen first, because a table of the same name in two schemas would
        // otherwise have its columns mixed. The comparison is exact, so case matters here, unlike
        // in the SQLite branch.
        const QStringList schema = read_column(link, QString::fromLatin1(pg_table_schema), {table});
        if (schema.isEmpty())
            return std::nullopt;
        return read_column(link,
                           QStringLiteral("SELECT column_name FROM information_schema.columns "
                                          "WHERE table_schema = ? AND table_name = ? "
                                          "ORDER BY ordinal_position"),
                           {schema.front(), table});
    }
    case engine_kind::odbc: {
        const QSqlDatabase db = link.db();
        const QStringList known = db.tables(QSql::Tables) + db.tables(QSql::Views);
        // This comparison is case-sensitive. Checking the list first lets an unknown table return
        // nullopt instead of an empty record.
        if (!known.contains(table))
            return std::nullopt;
        const QSqlRecord record = db.record(table);
        QStringList names;
        for (int i = 0; i < record.count(); ++i)
            names.append(record.fieldName(i));
        return names;
    }
    }
    return std::nullopt;
}

} // namespace morv
