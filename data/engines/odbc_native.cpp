/*
 * Reaches past Qt SQL to the ODBC handle beneath a connection, for two things Qt does not offer
 * directly: the product name of the source and the choice of isolation level. Both first take the
 * handle from the Qt driver; without one, the name comes back empty but setting the level raises
 * an error.
 */
#include "data/engines/odbc_native.h"

#include "support/errors.h"

#include <QSqlDriver>
#include <QVariant>

#include <sql.h>
#include <sqlext.h>

namespace morv::detail {

namespace {

SQLHDBC connection_handle(const QSqlDatabase& db) {
    if (!db.isValid() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // The size must match before the variant's bytes are read as a handle below.
    if (!handle.isValid() || handle.metaType().sizeOf() != sizeof(SQLHANDLE))
        return nullptr;
    return *static_cast<const SQLHANDLE*>(handle.constData());
}

// Reads the first diagnostic record only, cut to fit the buffer; a fixed text stands in when there
// is none.
QString diagnostic(SQLHDBC hdbc) {
    SQLCHAR state[6] = {};
    SQLCHAR text[512] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    if (SQL_SUCCEEDED(
            SQLGetDiagRec(SQL_HANDLE_DBC, hdbc, 1, state, &native, text, sizeof text, &length)))
        return QString::fromUtf8(reinterpret_cast<const char*>(text)).trimmed();
    return QStringLiteral("errore ODBC");
}

} // namespace

QString odbc_dbms_name(const QSqlDatabase& db) {
    SQLHDBC hdbc = connection_handle(db);
    if (!hdbc)
        return {};
    SQLCHAR name[128] = {};
    SQLSMALLINT length = 0;
    if (!SQL_SUCCEEDED(SQLGetInfo(hdbc, SQL_DBMS_NAME, name, sizeof name, &length)))
        return {};
    return QString::fromUtf8(reinterpret_cast<const char*>(name)).trimmed();
}

void odbc_set_isolation(const QSqlDatabase& db, isolation_level level) {
    SQLHDBC hdbc = connection_handle(db);
    if (!hdbc)
        throw Error(QStringLiteral("Connessione ODBC non disponibile"));
    SQLUINTEGER offered = 0;
    if (!SQL_SUCCEEDED(
            SQLGetInfo(hdbc, SQL_TXN_ISOLATION_OPTION, &offered, sizeof offered, nullptr)) ||
        offered == 0)
        return; // the source does not say: it keeps its own level
    // Ordered from weakest to strongest and indexed by the number of level, so isolation_level
    // must run from 0 to 3 in this order.
    static const SQLUINTEGER ladder[] = {SQL_TXN_READ_UNCOMMITTED, SQL_TXN_READ_COMMITTED,
                                         SQL_TXN_REPEATABLE_READ, SQL_TXN_SERIALIZABLE};
    const int wanted = static_cast<int>(level);
    SQLUINTEGER chosen = 0;
    // Takes the wanted level or the nearest stronger one; the second loop goes weaker only if that
    // finds nothing. With read committed and serializable offered, a wanted 2 (repeatable read)
    // gives serializable.
    for (int i = wanted; i < 4 && !chosen; ++i)
        if (offered & ladder[i])
            chosen = ladder[i];
    for (int i = wanted - 1; i >= 0 && !chosen; --i)
        if (offered & ladder[i])
            chosen = ladder[i];
    if (!chosen)
        return;
    // The value itself travels in the pointer argument, not the address of a variable.
    if (!SQL_SUCCEEDED(SQLSetConnectAttr(hdbc, SQL_ATTR_TXN_ISOLATION,
                                         reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(chosen)),
                                         SQL_IS_UINTEGER)))
        throw Error(diagnostic(hdbc));
}

} // namespace morv::detail
