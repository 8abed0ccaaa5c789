/*
 * Runs one-off queries and turns database errors into an empty, zero or false answer. The
 * single-value functions build on each other, from SQL text to condition to integer, while
 * lookup_list walks the rows itself. Only Error is caught; other exceptions reach the caller.
 */
#include "data/query/lookups.h"

#include "data/query/query.h"

#include "support/errors.h"

namespace morv {

namespace {

// An unknown column name throws an Error, which the callers catch like any failed query.
const Field& column_of(const Query& query, const QString& column) {
    return column.trimmed().isEmpty() ? query.field(0) : query.field_by_name(column.trimmed());
}

} // namespace

QString lookup_value(const QString& database_name, const QString& sql, const QString& column,
                     bool* found) {
    // Set at the start, so the early return and the catch both leave it false.
    if (found)
        *found = false;
    try {
        Query query(database_name);
        query.set_sql_text(sql);
        query.open();
        if (query.eof())
            return {};
        const QString value = column_of(query, column).as_text();
        // Set only after the column was read: a row lacking the named column still counts as not
        // found.
        if (found)
            *found = true;
        return value;
    } catch (const Error&) {
        // A look-up answers "nothing found" for any failure of the database: its callers
        // (questions, formulas, the free query window) show an empty value instead.
        return {};
    }
}

QString lookup_where(const QString& database_name, const QString& table, const QString& column,
                     const QString& condition) {
    // The column is left empty because the result has its wanted value first, and an expression
    // may come back under another name.
    return lookup_value(database_name,
                        QStringLiteral("SELECT ") + column + QStringLiteral(" FROM ") + table +
                            QStringLiteral(" WHERE ") + condition,
                        QString());
}

qint64 lookup_where_integer(const QString& database_name, const QString& table,
                            const QString& column, const QString& condition) {
    bool ok = false;
    const qint64 value =
        lookup_where(database_name, table, column, condition).trimmed().toLongLong(&ok);
    // Text such as "12.5" fails the conversion and gives 0.
    return ok ? value : 0;
}

bool lookup_list(const QString& database_name, const QString& sql, const QString& column,
                 bool leading_empty, QStringList& list) {
    try {
        Query query(database_name);
        query.set_sql_text(sql);
        query.open();
        // Filled locally, so an error halfway through the rows leaves the caller's list untouched.
        QStringList values;
        if (leading_empty)
            values.append(QString());
        // Without columns, reading field 0 would throw.
        if (query.field_count() > 0)
            for (; !query.eof(); query.next())
                values.append(column_of(query, column).as_text());
        list = values;
        return true;
    } catch (const Error&) {
        // As above: the caller sees that the list could not be made.
        return false;
    }
}

} // namespace morv
