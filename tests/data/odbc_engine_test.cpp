/*
 * Exercises the database layer through ODBC, first against a PostgreSQL cluster and then against a
 * SQLite file. Each SetUp registers a data source and makes a Database for it under a fixed name,
 * db_odbc or db_lite; queries and stored procedures then find the connection by that name. The
 * data source must be registered before anything connects through it. Rows written in SetUp or at
 * the start of a test are what the later counts and texts are checked against.
 */
#include "engine_fixture.h"

#include "data/query/stored_procedure.h"

namespace morv::test {
namespace {

class OdbcPostgres : public PostgresTest {
protected:
    void SetUp() override {
        // The base set-up goes first because the data source below is built from pg_database and
        // the cluster.
        PostgresTest::SetUp();
        dsn = "PG_" + pg_database;
        OdbcSources::shared().add_postgres(dsn, *cluster, pg_database);
        db = odbc_database("db_odbc", dsn);
        db->set_params({"USER NAME=postgres"});
        db->execute("CREATE TABLE righe (id INTEGER, descr VARCHAR(20), giorno DATE, prezzo DOUBLE "
                    "PRECISION, "
                    "quota NUMERIC(8,3), grande BIGINT, lungo TEXT);"
                    "INSERT INTO righe VALUES (1, 'caffè', '2024-03-15', 1.5, 2.125, 7, 'x')");
    }
    // Kept as a member because some tests build further driver names from it, as "ODBC_" + dsn.
    QString dsn;
    std::unique_ptr<Database> db;
};

// The types are those seen through the driver and can differ from the native engine's: a TEXT
// column is a memo here, but a string in the native PostgreSQL test.
TEST_F(OdbcPostgres, ColumnsReadThroughTheDriverTypes) {
    Query q("db_odbc");
    q.set_sql_text("SELECT * FROM righe");
    q.open();
    struct Case {
        const char* column;
        field_type type;
        const char* text;
    };
    const Case cases[] = {
        {"id", field_type::integer, "1"},           {"descr", field_type::string, "caffè"},
        {"giorno", field_type::date, "2024-03-15"}, {"prezzo", field_type::floating, "1.5"},
        {"quota", field_type::floating, "2.125"},   {"grande", field_type::largeint, "7"},
        {"lungo", field_type::memo, "x"},
    };
    for (const Case& c : cases) {
        const Field& f = q.field_by_name(c.column);
        EXPECT_EQ(f.data_type(), c.type)
            << c.column << " is " << field_type_name(f.data_type()).toStdString();
        EXPECT_EQ(f.as_text(), c.text) << c.column;
    }
}

TEST_F(OdbcPostgres, DataSourceNamesIgnoreCase) {
    Database lower("lower", "db_lower");
    // Both the prefix and the source name are in lower case, while the source was registered as
    // "PG_" plus the database name. The query below opens the connection, so a failed lookup would
    // surface there.
    lower.set_driver_name("odbc_" + dsn.toLower());
    lower.set_params({"USER NAME=postgres"});
    EXPECT_EQ(rows_of("db_lower", "SELECT descr FROM righe"), QStringList{"descr=caffè"});
}

TEST_F(OdbcPostgres, IsolationGoesThroughTheDriver) {
    struct Case {
        isolation_level level;
        const char* server;
    };
    const Case cases[] = {
        {isolation_level::dirty_read, "read uncommitted"}, // PostgreSQL reads it as read committed
        {isolation_level::read_committed, "read committed"},
        {isolation_level::repeatable_read, "repeatable read"},
    };
    for (const Case& c : cases) {
        // The level is set before the transaction starts, and SHOW runs inside it, so the answer
        // is the level of the open transaction.
        db->set_isolation(c.level);
        db->start_transaction();
        db->execute("DELETE FROM righe");
        EXPECT_EQ(rows_of("db_odbc", "SHOW transaction_isolation"),
                  QStringList{QStringLiteral("transaction_isolation=") + c.server});
        db->rollback();
    }
    // One row left shows that the DELETE of all three passes was rolled back. The commit below
    // then makes the same DELETE last, giving 0.
    EXPECT_EQ(rows_of("db_odbc", "SELECT count(*) AS n FROM righe"), QStringList{"n=1"});
    db->start_transaction();
    db->execute("DELETE FROM righe");
    db->commit();
    EXPECT_EQ(rows_of("db_odbc", "SELECT count(*) AS n FROM righe"), QStringList{"n=0"});
}

TEST_F(OdbcPostgres, PasswordsWithConnectionStringCharactersConnectAndNeverShow) {
    // Semicolons, braces and equals signs are syntax in an ODBC connection string, so the password
    // connects only if it is quoted properly.
    const QString password = "a;b}c={d";
    cluster->create_password_role("anna", password);
    Database user("user", "db_user");
    user.set_driver_name("ODBC_" + dsn);
    user.set_params({"USER NAME=anna", "PASSWORD=" + password});
    user.connect();
    EXPECT_EQ(rows_of("db_user", "SELECT current_user AS u"), QStringList{"u=anna"});
    user.disconnect();
    // The leading x makes the password wrong but keeps its tail, so a leaked password would still
    // contain "c={d", even if the closing brace before it had been doubled.
    user.set_params({"USER NAME=anna", "PASSWORD=x" + password});
    const QString message = error_of([&] { user.connect(); });
    EXPECT_TRUE(message.contains("password authentication failed")) << message.toStdString();
    EXPECT_FALSE(message.contains("c={d")) << message.toStdString();
}

TEST_F(OdbcPostgres, StoredFunctionsWorkThroughTheDataSource) {
    db->execute("CREATE FUNCTION triplo(n integer) RETURNS integer LANGUAGE sql AS 'SELECT n * 3'");
    StoredProcedure sp("db_odbc", "triplo");
    sp.create_param(field_type::integer, "N", param_direction::input).set_as_integer(14);
    Param& r = sp.create_param(field_type::integer, "TRIPLO", param_direction::result);
    // The reference r is read after the call: 14 * 3 gives 42.
    sp.execute();
    EXPECT_EQ(r.as_text(), "42");
}

TEST_F(OdbcPostgres, AMissingDataSourceFails) {
    Database missing("missing", "db_missing");
    missing.set_driver_name("ODBC_NESSUNO");
    EXPECT_TRUE(error_of([&] { missing.connect(); }).contains("not found")) << "unixODBC's message";
}

class OdbcSqlite : public DataTest {
protected:
    void SetUp() override {
        file = new_sqlite_file();
        // The counter outlives the fixture objects, so successive tests register LITE1, LITE2 and
        // so on with the shared sources, each name with its own file.
        static int count = 0;
        dsn = "LITE" + QString::number(++count);
        OdbcSources::shared().add_sqlite(dsn, file);
        db = odbc_database("db_lite", dsn);
    }
    QString file;
    QString dsn;
    std::unique_ptr<Database> db;
};

TEST_F(OdbcSqlite, ScriptsTypesAndTransactionsWork) {
    db->execute(
        "CREATE TABLE t (id INTEGER, nome VARCHAR(10), giorno DATE, valore DOUBLE PRECISION);"
        "INSERT INTO t VALUES (1, 'uno', '2024-01-31', 0.5);"
        "INSERT INTO t VALUES (2, 'due', NULL, NULL)");
    Query q("db_lite");
    q.set_sql_text("SELECT * FROM t ORDER BY id");
    q.open();
    EXPECT_EQ(q.field_by_name("id").data_type(), field_type::integer);
    EXPECT_EQ(q.field_by_name("nome").data_type(), field_type::string);
    EXPECT_EQ(q.field_by_name("giorno").data_type(), field_type::date);
    EXPECT_EQ(q.field_by_name("valore").data_type(), field_type::floating);
    // ORDER BY id makes row 1 the current one after open; the row with NULLs counts only in the
    // rollback check below.
    EXPECT_EQ(row_text(q), "id=1\tnome=uno\tgiorno=2024-01-31\tvalore=0.5");
    q.close();

    db->set_isolation(isolation_level::dirty_read);
    db->start_transaction();
    db->execute("DELETE FROM t");
    db->rollback();
    EXPECT_EQ(rows_of("db_lite", "SELECT count(*) AS n FROM t"), QStringList{"n=2"});
}

TEST_F(OdbcSqlite, SqliteBehindOdbcHasNoStoredProceduresEither) {
    StoredProcedure sp("db_lite", "p");
    // The refusal names SQLite although the driver is ODBC, so the engine behind the data source
    // has to be recognised.
    EXPECT_EQ(error_of([&] { sp.prepare(); }),
              "Il database SQLite non dispone di stored procedures: impossibile eseguire p");
}

} // namespace
} // namespace morv::test
