#pragma once
// A named database connection. Queries, tables and stored procedures refer to it by its
// database name ("db_morvane", "db_report", ...). It goes through a driver or an alias:
//
//   "SQLITE"      the embedded engine; parameter DATABASE NAME is the database file
//   "POSTGRESQL"  parameters SERVER NAME, PORT, DATABASE NAME, USER NAME, PASSWORD
//   "ODBC_" + DSN a data source of unixODBC's odbc.ini; USER NAME and PASSWORD
//   an alias      a section of aliases.ini naming its DRIVER and that driver's parameters
//
// Parameters shared by all drivers: OPEN MODE (READ ONLY), CONNECT TIMEOUT (seconds),
// MAX ROWS (rows a query returns at most; -1 = all), ENABLE BCD (TRUE: numeric columns
// are BCD fields kept digit for digit; by default they are floats). PostgreSQL also takes
// SSL MODE. Other names are carried unchanged and ignored.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace morv {

namespace detail {
class engine_link;
}

enum class isolation_level { dirty_read = 0, read_committed = 1, repeatable_read = 2 };

class Database {
public:
    // Registers the database name with the session; an error when another database
    // already uses it. An empty database name is allowed and not registered.
    Database(QString component_name, QString database_name);
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    const QString& component_name() const;
    const QString& database_name() const;
    // Only while disconnected.
    void set_database_name(const QString& name);

    // Setting an alias clears the driver name and the other way round.
    const QString& alias_name() const;
    void set_alias_name(const QString& alias);
    const QString& driver_name() const;
    void set_driver_name(const QString& driver);

    const QStringList& params() const;
    void set_params(const QStringList& lines);
    // The parameters with their secrets masked, for logs and messages.
    QStringList params_for_display() const;

    bool login_prompt() const;
    void set_login_prompt(bool prompt);
    // The login event: called when the login prompt is set, with USER NAME and PASSWORD
    // lines to fill in for this connection only (they are not kept). It may throw to
    // refuse. Without a handler the user is asked through the interaction seam.
    using login_handler = std::function<void(Database&, QStringList& login_params)>;
    void set_login_handler(login_handler handler);

    // Called at the start of connect(), before the settings are read: a carrier of the
    // settings (the global context's connections) brings them up to date there.
    void set_before_connect(std::function<void(Database&)> handler);

    // Used by the next transaction.
    isolation_level isolation() const;
    void set_isolation(isolation_level level);

    // Connecting fails with an error that carries the engine's message (never a secret).
    void connect();
    // Closes every query and table open on it; an open transaction is rolled back.
    void disconnect();
    bool connected() const;

    void start_transaction();
    void commit();
    void rollback();
    bool in_transaction() const;

    // Runs SQL without a result set (several statements are allowed); connects first.
    void execute(const QString& sql);

    // The driver the connection goes through, alias resolved, upper-cased; empty when
    // nothing is set or the alias is unknown.
    QString resolved_driver() const;

    // For the data folder: the open connection (connects first).
    detail::engine_link& link();

private:
    struct impl;
    std::unique_ptr<impl> d_;
};

} // namespace morv
