#pragma once
// Shared set-up of the data tests: SQLite files made by the test, databases on the test
// process's PostgreSQL cluster, ODBC data sources for both.

#include "data/database.h"
#include "data/query/query.h"
#include "data/session.h"
#include "support/errors.h"
#include "testkit/postgres_cluster.h"
#include "testkit/testkit.h"

#include <QFile>

#include <gtest/gtest.h>

#include <memory>

namespace morv::test {

// An empty SQLite database file (an empty file is a valid empty database).
inline QString new_sqlite_file(const QString& name = QStringLiteral("test.db")) {
    const QString path = temp_dir() + QLatin1Char('/') + name;
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    return path;
}

inline std::unique_ptr<Database> sqlite_database(const QString& database_name,
                                                 const QString& file) {
    auto db = std::make_unique<Database>(database_name, database_name);
    db->set_driver_name(QStringLiteral("SQLITE"));
    db->set_params({QStringLiteral("DATABASE NAME=") + file});
    return db;
}

inline std::unique_ptr<Database> postgres_database(const QString& database_name,
                                                   const QString& pg_database) {
    auto db = std::make_unique<Database>(database_name, database_name);
    db->set_driver_name(QStringLiteral("POSTGRESQL"));
    db->set_params(PostgresCluster::shared().params(pg_database));
    return db;
}

inline std::unique_ptr<Database> odbc_database(const QString& database_name, const QString& dsn) {
    auto db = std::make_unique<Database>(database_name, database_name);
    db->set_driver_name(QStringLiteral("ODBC_") + dsn);
    return db;
}

// One row of a query as "name=value" texts (NULL for null), tab-separated.
inline QString row_text(const Query& q) {
    QStringList parts;
    for (int i = 0; i < q.field_count(); ++i)
        parts.append(q.field(i).name().toLower() + QLatin1Char('=') +
                     (q.field(i).is_null() ? QStringLiteral("NULL") : q.field(i).as_text()));
    return parts.join(QLatin1Char('\t'));
}

// Every row of a query on a database.
inline QStringList rows_of(const QString& database_name, const QString& sql) {
    Query q(database_name);
    q.set_sql_text(sql);
    q.open();
    QStringList rows;
    for (; !q.eof(); q.next())
        rows.append(row_text(q));
    return rows;
}

// The text of the morv::Error that f throws; fails the test when it throws none.
template <class F> QString error_of(F&& f) {
    try {
        f();
    } catch (const Error& e) {
        return e.text();
    }
    ADD_FAILURE() << "no error was raised";
    return {};
}

// Forgets the session's temporary databases after each test.
class DataTest : public ::testing::Test {
protected:
    void TearDown() override { close_temporary_databases(); }
};

// Tests that need the PostgreSQL cluster.
class PostgresTest : public DataTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(PostgresCluster::available()) << "PostgreSQL 15 is not installed";
        cluster = &PostgresCluster::shared();
        pg_database = cluster->create_database();
    }
    PostgresCluster* cluster = nullptr;
    QString pg_database;
};

} // namespace morv::test
