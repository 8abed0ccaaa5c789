#pragma once
// Inside the data folder only: an open connection as Qt SQL holds it. No header outside
// data/ includes this one, so no other folder sees Qt SQL.

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

#include <set>

namespace morv::detail {

enum class engine_kind { sqlite, postgresql, odbc };
// The SQL spoken behind the driver (an ODBC source may lead to either).
enum class sql_dialect { sqlite, postgresql, other };

// Something open on a connection (a query, a table cursor) that must let go of it when
// the connection closes.
class dataset_link {
public:
    virtual ~dataset_link() = default;
    virtual void release() = 0;
};

// The settings a connection was opened with, after aliases, login and mapping.
struct engine_settings {
    engine_kind kind = engine_kind::sqlite;
    QString driver;          // "SQLITE", "POSTGRESQL", "ODBC_<dsn>"
    QStringList params;      // what was used, secrets included (never shown)
    int max_rows = -1;       // MAX ROWS
    bool enable_bcd = false; // ENABLE BCD
};

class engine_link {
public:
    engine_link(QString qt_name, engine_settings settings);
    ~engine_link();
    engine_link(const engine_link&) = delete;
    engine_link& operator=(const engine_link&) = delete;

    QSqlDatabase db() const { return QSqlDatabase::database(qt_name_, false); }
    const QString& qt_name() const { return qt_name_; }
    engine_kind kind() const { return settings_.kind; }
    sql_dialect dialect() const { return dialect_; }
    void set_dialect(sql_dialect d) { dialect_ = d; }
    // The product behind an ODBC source as its driver names it (SQL_DBMS_NAME); empty for
    // the native drivers.
    const QString& dbms_name() const { return dbms_name_; }
    void set_dbms_name(QString name) { dbms_name_ = std::move(name); }
    const engine_settings& settings() const { return settings_; }

    // An engine message without the connection's secrets.
    QString clean(const QString& message) const;
    // The text of a Qt SQL error, cleaned.
    QString error_text(const QSqlError& error) const;
    [[noreturn]] void fail(const QSqlError& error) const;

    // Runs SQL without a result set (every statement of it); returns the rows changed.
    qint64 execute(const QString& sql) const;

    void attach(dataset_link* dataset) { datasets_.insert(dataset); }
    void detach(dataset_link* dataset) { datasets_.erase(dataset); }
    // Every attached dataset lets go (before the connection closes).
    void release_datasets();

private:
    QString qt_name_;
    engine_settings settings_;
    sql_dialect dialect_ = sql_dialect::other;
    QString dbms_name_;
    std::set<dataset_link*> datasets_;
};

// The engine's own words of an error: the database's text, else the driver's.
QString raw_error_text(const QSqlError& error);

} // namespace morv::detail
