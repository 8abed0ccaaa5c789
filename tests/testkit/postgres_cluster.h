#pragma once
// Real database servers for tests, without systemd or the machine's own configuration:
//  - PostgresCluster: a throwaway PostgreSQL 15 cluster in a temporary folder, on
//    127.0.0.1 and a Unix socket of its own, started on first use by a test process and
//    stopped when the process ends (a watchdog stops it even when the process dies);
//  - OdbcSources: unixODBC pointed (ODBCSYSINI, ODBCINI) at a private folder with the
//    drivers "PostgreSQL Unicode" (psqlODBC) and "SQLite3" and the data sources a test adds.
// Both are process-wide: unixODBC and the cluster are set up once per test process.

#include <QString>
#include <QStringList>

namespace morv::test {

class PostgresCluster {
public:
    // Whether PostgreSQL 15's server programs are installed.
    static bool available();
    // The cluster of this process; throws std::runtime_error (with the server's log) when
    // it cannot start.
    static PostgresCluster& shared();

    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    QString host() const { return QStringLiteral("127.0.0.1"); }
    int port() const { return port_; }
    QString socket_dir() const { return socket_dir_; }

    // Parameters of the "POSTGRESQL" driver for a database and user (no password: the
    // superuser and ordinary roles are trusted on this cluster).
    QStringList params(const QString& database = QStringLiteral("postgres"),
                       const QString& user = QStringLiteral("postgres")) const;
    // Runs SQL as the superuser with psql; throws with psql's output when it fails.
    void run_sql(const QString& sql, const QString& database = QStringLiteral("postgres")) const;
    // A new empty database with a name of its own (prefix + a number); returns the name.
    QString create_database(const QString& prefix = QStringLiteral("morv"));
    // A role that can only log in with its password (SCRAM over 127.0.0.1).
    void create_password_role(const QString& role, const QString& password) const;
    // Ends every other session on a database: the server side of a broken connection.
    void terminate_connections(const QString& database) const;

private:
    PostgresCluster();
    void start();

    QString root_; // temporary folder (data, socket, log)
    QString data_dir_;
    QString socket_dir_;
    QString log_file_;
    int port_ = 0;
    int watchdog_pipe_ = -1; // write end; closing it stops the cluster
    int watchdog_pid_ = -1;
    int databases_ = 0;
};

class OdbcSources {
public:
    static OdbcSources& shared();
    ~OdbcSources();
    OdbcSources(const OdbcSources&) = delete;
    OdbcSources& operator=(const OdbcSources&) = delete;

    // A data source for a database of the cluster, through "PostgreSQL Unicode".
    void add_postgres(const QString& dsn, const PostgresCluster& cluster, const QString& database);
    // A data source for an SQLite 3 file, through "SQLite3".
    void add_sqlite(const QString& dsn, const QString& file);

    QString folder() const { return folder_; }
    QString odbc_ini() const { return folder_ + QStringLiteral("/odbc.ini"); }

private:
    OdbcSources();
    void append(const QString& section);

    QString folder_;
    int writes_ = 0;
};

} // namespace morv::test
