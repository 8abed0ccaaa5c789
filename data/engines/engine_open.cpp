/*
 * Turns a driver name and a parameter list into an open connection. open_engine finds the engine
 * kind, registers a Qt connection under a fresh name and hands it to an engine_link, then lets the
 * configure function of that kind translate the parameters into Qt's settings. Only then does it
 * open the connection and work out the SQL dialect, which for ODBC means asking the source. Bad
 * parameters and failed opens end in an Error, and the link cleans up the connection on the way
 * out.
 */
#include "data/engines/engine_open.h"

#include "data/connection_params.h"
#include "data/engines/odbc_native.h"

#include "support/errors.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace morv::detail {

namespace {

const QString odbc_prefix = QStringLiteral("ODBC_");

// Qt finds connections by name, and adding a name already in use would replace the earlier
// connection. The counter gives morv_db_1, then morv_db_2, and does not go back when a connection
// closes.
QString next_qt_name() {
    static quint64 counter = 0;
    return QStringLiteral("morv_db_") + QString::number(++counter);
}

// Case and spaces do not matter: "Read Only" and "READONLY" both match. Any other text counts as
// not read-only, without an error.
bool read_only(const QStringList& params) {
    QString mode = param_text(params, QStringLiteral("OPEN MODE")).toUpper();
    mode.remove(QLatin1Char(' '));
    return mode == QLatin1String("READONLY");
}

// A non-negative whole number of a parameter, or -1 when absent; an error when malformed.
int number_param(const QStringList& params, const QString& name) {
    const QString text = param_text(params, name);
    if (text.isEmpty())
        return -1;
    bool ok = false;
    const int n = text.toInt(&ok);
    // Refusing negative input keeps -1 free to mean absent; 0 is a valid value, and callers must
    // tell the two apart.
    if (!ok || n < 0)
        throw Error(QStringLiteral("Parametro ") + name + QStringLiteral(" non valido: ") + text);
    return n;
}

// Only these four words, in any case, mean true; other text is false rather than an error.
bool flag_param(const QStringList& params, const QString& name) {
    const QString text = param_text(params, name).toUpper();
    return text == QLatin1String("TRUE") || text == QLatin1String("1") ||
           text == QLatin1String("YES") || text == QLatin1String("SI");
}

// Values that reach an ODBC connection string go in braces when they hold characters that
// the string's syntax gives a meaning; a closing brace is doubled inside.
QString odbc_value(const QString& value) {
    static const QRegularExpression special(QStringLiteral("[;{}=\\s]"));
    if (!value.contains(special))
        return value;
    // Doubling must come before the outer braces are added, or the final one would be doubled too:
    // a;b} becomes {a;b}}}.
    QString inner = value;
    inner.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + inner + QLatin1Char('}');
}

void configure_sqlite(QSqlDatabase& db, const QStringList& params) {
    const QString file = param_value(params, QStringLiteral("DATABASE NAME")).value_or(QString());
    // Trimming serves only this blank test; the path itself is used as it was given.
    if (file.trimmed().isEmpty())
        throw Error(
            QStringLiteral("Parametro DATABASE NAME mancante: indicare il file del database"));
    // SQLite would quietly create a missing file; a mistyped path must fail instead.
    if (file != QLatin1String(":memory:") && !QFileInfo(file).isFile())
        throw Error(QStringLiteral("Il file di database <") + file +
                    QStringLiteral("> non esiste"));
    db.setDatabaseName(file);
    QStringList options;
    if (read_only(params))
        options << QStringLiteral("QSQLITE_OPEN_READONLY");
    // The parameter counts seconds and Qt's busy timeout milliseconds, so 5 becomes 5000. An
    // absent value leaves the driver's default, while 0 is passed on.
    const int timeout = number_param(params, QStringLiteral("CONNECT TIMEOUT"));
    if (timeout >= 0)
        options << QStringLiteral("QSQLITE_BUSY_TIMEOUT=") + QString::number(timeout * 1000);
    db.setConnectOptions(options.join(QLatin1Char(';')));
}

void configure_postgresql(QSqlDatabase& db, const QStringList& params) {
    db.setHostName(param_text(params, QStringLiteral("SERVER NAME")));
    const int port = number_param(params, QStringLiteral("PORT"));
    if (port > 65535)
        throw Error(QStringLiteral("Parametro PORT non valido: ") + QString::number(port));
    // Both an absent port (-1) and 0 leave the driver's default in place.
    if (port > 0)
        db.setPort(port);
    db.setDatabaseName(param_text(params, QStringLiteral("DATABASE NAME")));
    db.setUserName(param_text(params, QStringLiteral("USER NAME")));
    // Qt quotes the password into the connection string itself.
    db.setPassword(param_value(params, QStringLiteral("PASSWORD")).value_or(QString()));
    // Only fixed option texts and checked numbers reach libpq's connection string.
    QStringList options;
    const int timeout = number_param(params, QStringLiteral("CONNECT TIMEOUT"));
    if (timeout >= 0)
        options << QStringLiteral("connect_timeout=") + QString::number(timeout);
    const QString ssl = param_text(params, QStringLiteral("SSL MODE")).toLower();
    if (!ssl.isEmpty()) {
        static const QStringList modes = {"disable", "allow",     "prefer",
                                          "require", "verify-ca", "verify-full"};
        // Compared after lower-casing, so "Require" is accepted. Refusing other text matters
        // because the options are joined with semicolons, and one inside the value would start
        // another option.
        if (!modes.contains(ssl))
            throw Error(QStringLiteral("Parametro SSL MODE non valido: ") + ssl);
        options << QStringLiteral("sslmode=") + ssl;
    }
    if (read_only(params))
        options << QStringLiteral("options='-c default_transaction_read_only=on'");
    options << QStringLiteral("application_name=morvane");
    db.setConnectOptions(options.join(QLatin1Char(';')));
}

void configure_odbc(QSqlDatabase& db, const QString& driver, const QStringList& params) {
    // Takes the caller's driver text, not the upper-cased copy in the settings, so the source name
    // keeps its case: "ODBC_Sales" gives "Sales".
    db.setDatabaseName(odbc_data_source(driver));
    db.setUserName(odbc_value(param_text(params, QStringLiteral("USER NAME"))));
    db.setPassword(odbc_value(param_value(params, QStringLiteral("PASSWORD")).value_or(QString())));
    QStringList options;
    if (read_only(params))
        options << QStringLiteral("SQL_ATTR_ACCESS_MODE=SQL_MODE_READ_ONLY");
    const int timeout = number_param(params, QStringLiteral("CONNECT TIMEOUT"));
    if (timeout >= 0)
        options << QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=") + QString::number(timeout);
    db.setConnectOptions(options.join(QLatin1Char(';')));
}

// An ODBC link must already be open, since its driver is asked for the product name, which is also
// stored on the link. An empty or unfamiliar name gives other.
sql_dialect dialect_of(engine_link& link) {
    switch (link.kind()) {
    case engine_kind::sqlite:
        return sql_dialect::sqlite;
    case engine_kind::postgresql:
        return sql_dialect::postgresql;
    case engine_kind::odbc:
        break;
    }
    const QString dbms = odbc_dbms_name(link.db());
    link.set_dbms_name(dbms);
    if (dbms.contains(QLatin1String("PostgreSQL"), Qt::CaseInsensitive))
        return sql_dialect::postgresql;
    if (dbms.contains(QLatin1String("SQLite"), Qt::CaseInsensitive))
        return sql_dialect::sqlite;
    return sql_dialect::other;
}

} // namespace

engine_kind kind_of_driver(const QString& driver) {
    const QString name = driver.trimmed().toUpper();
    if (name == QLatin1String("SQLITE"))
        return engine_kind::sqlite;
    if (name == QLatin1String("POSTGRESQL"))
        return engine_kind::postgresql;
    // The size test turns away a bare "ODBC_", which names no source.
    if (name.startsWith(odbc_prefix) && name.size() > odbc_prefix.size())
        return engine_kind::odbc;
    throw Error(QStringLiteral("Driver <") + driver.trimmed() + QStringLiteral("> sconosciuto"));
}

QString odbc_data_source(const QString& driver) {
    // The prefix is cut off by length and not checked, so the driver must be one that
    // kind_of_driver has accepted as ODBC.
    const QString dsn = driver.trimmed().mid(odbc_prefix.size());
    static const QRegularExpression forbidden(QStringLiteral("[\\[\\]{}(),;?*=!@\\\\]"));
    if (dsn.isEmpty() || dsn.contains(forbidden))
        throw Error(QStringLiteral("Nome di data source ODBC non valido: ") + dsn);
    return dsn;
}

std::unique_ptr<engine_link> open_engine(const QString& driver, const QStringList& params) {
    engine_settings settings;
    settings.kind = kind_of_driver(driver);
    settings.driver = driver.trimmed().toUpper();
    settings.params = params;
    // Parsed before the Qt connection is registered, so a malformed number leaves nothing to
    // remove.
    settings.max_rows = number_param(params, QStringLiteral("MAX ROWS"));
    settings.enable_bcd = flag_param(params, QStringLiteral("ENABLE BCD"));

    const QString qt_name = next_qt_name();
    // Indexed by engine_kind, so the order here must follow the enum's.
    static const char* const qt_drivers[] = {"QSQLITE", "QPSQL", "QODBC"};
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(
            QLatin1String(qt_drivers[static_cast<int>(settings.kind)]), qt_name);
        if (!db.isValid()) {
            QSqlDatabase::removeDatabase(qt_name);
            throw Error(QStringLiteral("Driver di database non installato: ") +
                        QLatin1String(qt_drivers[static_cast<int>(settings.kind)]));
        }
    }
    // From here the link owns the Qt connection and removes it on every path.
    auto link = std::make_unique<engine_link>(qt_name, std::move(settings));
    // Declared after link and so destroyed before it: when a step below throws, this handle is
    // gone by the time the link removes the connection.
    QSqlDatabase db = link->db();
    switch (link->kind()) {
    case engine_kind::sqlite:
        configure_sqlite(db, params);
        break;
    case engine_kind::postgresql:
        configure_postgresql(db, params);
        break;
    case engine_kind::odbc:
        configure_odbc(db, driver, params);
        break;
    }
    if (!db.open())
        link->fail(db.lastError());
    link->set_dialect(dialect_of(*link));
    return link;
}

} // namespace morv::detail
