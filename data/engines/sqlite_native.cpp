/*
 * Reaches the SQLite library under a Qt connection or query, through the native handle Qt hands
 * out as a variant. The handle's type name is checked first, so another driver's handle ends in an
 * empty list or an error text.
 */
#include "data/engines/sqlite_native.h"

#include <QSqlDriver>
#include <QSqlResult>
#include <QVariant>

#include <sqlite3.h>

namespace morv::detail {

namespace {

template <class Handle> Handle* handle_of(const QVariant& v, const char* type_name) {
    if (!v.isValid() || qstrcmp(v.typeName(), type_name) != 0)
        return nullptr;
    // The variant stores the pointer itself, so its data is a pointer to a pointer. The cast is
    // right only after the name test above.
    return *static_cast<Handle* const*>(v.constData());
}

} // namespace

QStringList sqlite_declared_types(const QSqlQuery& query) {
    QStringList types;
    const QSqlResult* result = query.result();
    if (!result)
        return types;
    sqlite3_stmt* stmt = handle_of<sqlite3_stmt>(result->handle(), "sqlite3_stmt*");
    if (!stmt)
        return types;
    const int columns = sqlite3_column_count(stmt);
    for (int i = 0; i < columns; ++i) {
        const char* declared = sqlite3_column_decltype(stmt, i);
        // Expressions have no declared type; an empty entry keeps list positions equal to column
        // positions.
        types.append(declared ? QString::fromUtf8(declared) : QString());
    }
    return types;
}

qint64 sqlite_execute_script(const QSqlDatabase& db, const QString& sql, QString& error) {
    error.clear();
    sqlite3* handle = db.driver() ? handle_of<sqlite3>(db.driver()->handle(), "sqlite3*") : nullptr;
    if (!handle) {
        error = QStringLiteral("Connessione SQLite non disponibile");
        return -1;
    }
    // The counter runs for the whole connection, so the script's share is a difference: 40 before
    // and 43 after give 3.
    const qint64 before = sqlite3_total_changes64(handle);
    char* message = nullptr;
    const QByteArray text = sql.toUtf8();
    if (sqlite3_exec(handle, text.constData(), nullptr, nullptr, &message) != SQLITE_OK) {
        error = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errmsg(handle));
        // SQLite allocated the message, so it must be freed by SQLite, and only after the copy. A
        // null pointer is accepted.
        sqlite3_free(message);
        return -1;
    }
    return sqlite3_total_changes64(handle) - before;
}

} // namespace morv::detail
