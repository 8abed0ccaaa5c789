// Outside values (a host's, a runtime answer, mrvtool's -s) put into SQL literals by the
// substitution, on every engine the report can reach: PostgreSQL reading backslashes as
// escapes (standard_conforming_strings off) and as plain characters, SQLite, and both
// through ODBC. Each hostile value must arrive in the database as the data it is, and no
// statement but the author's may run: a canary table outlives every attempt.

#include "report_fixture.h"
#include "support/cp1252.h"

#include "data/query/sql_scripts.h"
#include "data/query/stored_procedure.h"

namespace morv::test {
namespace {

enum class Engine {
    sqlite,
    postgres_standard,
    postgres_backslash,
    odbc_postgres_standard,
    odbc_postgres_backslash,
    odbc_sqlite
};

const char* const engine_names[] = {"Sqlite",
                                    "PostgresStandardStrings",
                                    "PostgresBackslashEscapes",
                                    "OdbcPostgresStandardStrings",
                                    "OdbcPostgresBackslashEscapes",
                                    "OdbcSqlite"};

struct hostile {
    const char* name;
    QString value;
};

// Every character of Windows-1252 but NUL, in byte order.
QString every_cp1252_character() {
    QByteArray bytes;
    for (int b = 1; b < 256; ++b)
        bytes.append(char(b));
    return from_cp1252(bytes);
}

QString long_value() {
    QString text;
    while (text.size() < 20000)
        text += QStringLiteral("'\\'); DROP TABLE canary; -- $$ \\ àèé€ ");
    return text;
}

const hostile values[] = {
    {"Quote", QStringLiteral("D'Angelo')); DROP TABLE canary; --")},
    {"BackslashQuote", QStringLiteral("\\'); DROP TABLE canary; --")},
    {"BackslashAtTheEnd", QStringLiteral("C:\\dati\\")},
    {"BackslashesAndQuotes", QStringLiteral("\\\\''\\'\\")},
    {"Comment", QStringLiteral("x -- '; --")},
    {"Semicolon", QStringLiteral("'; DROP TABLE canary; SELECT '")},
    {"DollarQuotes", QStringLiteral("$$'); DROP TABLE canary; $$ $tag$ $")},
    {"LongString", long_value()},
    {"EveryWindows1252Character", every_cp1252_character()},
};

QString unique_dsn(const QString& prefix) {
    static int n = 0;
    return prefix + QString::number(++n);
}

class HostileValues : public ReportTest {
protected:
    // A database with the table that receives the value and the canary, the report's
    // connection pointed at it and a second connection ("db_check") that reads it back.
    void prepare(Engine engine) {
        engine_ = engine;
        const char* const schema = "CREATE TABLE dati (testo VARCHAR(30000));"
                                   "CREATE TABLE canary (n INTEGER);"
                                   "INSERT INTO canary VALUES (1)";
        if (engine == Engine::sqlite || engine == Engine::odbc_sqlite) {
            const QString file = new_sqlite_file();
            check = sqlite_database("db_check", file);
            check->execute(schema);
            if (engine == Engine::sqlite) {
                use_sqlite(file);
            } else {
                const QString dsn = unique_dsn("HOSTILE_LITE");
                OdbcSources::shared().add_sqlite(dsn, file);
                use_driver("ODBC_" + dsn, {});
            }
            return;
        }
        ASSERT_TRUE(PostgresCluster::available()) << "PostgreSQL 15 is not installed";
        PostgresCluster& cluster = PostgresCluster::shared();
        const QString pg = cluster.create_database("hostile");
        const bool backslash =
            engine == Engine::postgres_backslash || engine == Engine::odbc_postgres_backslash;
        cluster.run_sql("ALTER DATABASE " + pg +
                        " SET standard_conforming_strings = " + (backslash ? "off" : "on"));
        cluster.run_sql("ALTER DATABASE " + pg + " SET escape_string_warning = off");
        check = postgres_database("db_check", pg);
        check->execute(schema);
        EXPECT_EQ(rows_of("db_check", "SHOW standard_conforming_strings"),
                  QStringList{QStringLiteral("standard_conforming_strings=") +
                              (backslash ? "off" : "on")});
        if (engine == Engine::postgres_standard || engine == Engine::postgres_backslash) {
            use_driver("POSTGRESQL", cluster.params(pg));
            return;
        }
        const QString dsn = unique_dsn("HOSTILE_PG");
        OdbcSources::shared().add_postgres(dsn, cluster, pg);
        use_driver("ODBC_" + dsn, {"USER NAME=postgres"});
    }

    // The report: the outside value in a parameter variable, an opening script that stores
    // it, a main section that reads the stored rows and a child whose query finds the row
    // again by the value itself and by the stored column (MAIN.TESTO) as a literal of its
    // own. Through ODBC a column this long is a memo, which a reference cannot carry.
    void build_report(const QString& value) {
        const bool odbc = engine_ == Engine::odbc_sqlite ||
                          engine_ == Engine::odbc_postgres_standard ||
                          engine_ == Engine::odbc_postgres_backslash;
        cl_sezione& main = main_section("MAIN", "SELECT testo FROM dati");
        variable(main, "VALORE", variable_kinds::parameter).example_value = value;
        cl_sezione& child =
            add_section(1, "TROVATO",
                        QStringLiteral("SELECT count(*) AS n FROM dati WHERE testo = '$VALORE'") +
                            (odbc ? "" : " AND testo = MAIN.TESTO"));
        variable(child, "N", variable_kinds::database_column);
        g->sql_pre_01 = {"INSERT INTO dati (testo) VALUES ('$VALORE')"};
    }

    // Nothing but the author's statements ran.
    void expect_no_extra_statement() {
        EXPECT_EQ(rows_of("db_check", "SELECT n FROM canary"), QStringList{"n=1"});
        const QString rows = rows_of("db_check", "SELECT count(*) AS c FROM dati").value(0);
        EXPECT_TRUE(rows == "c=0" || rows == "c=1") << rows.toStdString();
    }

    QStringList stored() {
        QStringList texts;
        Query q("db_check");
        q.set_sql_text("SELECT testo FROM dati");
        q.open();
        for (; !q.eof(); q.next())
            texts << q.field(0).as_text();
        return texts;
    }

    std::unique_ptr<Database> check;
    Engine engine_ = Engine::sqlite;
};

class HostileValueTable : public HostileValues,
                          public ::testing::WithParamInterface<std::tuple<Engine, int>> {};

TEST_P(HostileValueTable, ArrivesAsDataAndRunsNothing) {
    const auto [engine, index] = GetParam();
    const QString value = values[index].value;
    prepare(engine);
    build_report(value);

    ASSERT_FALSE(abandons([] { run_report_scripts(report_scripts::pre); }))
        << shown_texts().join("\n").toStdString();
    const QStringList got = stored();
    ASSERT_EQ(got.size(), 1) << shown_texts().join("\n").toStdString();
    EXPECT_EQ(got.first().size(), value.size());
    EXPECT_TRUE(got.first() == value) << "stored: " << got.first().left(200).toStdString();
    EXPECT_EQ(to_cp1252(got.first()), to_cp1252(value));

    // The same value inside a section query's literal, and the stored column as a literal
    // of its own, find that one row.
    EXPECT_EQ(walk_lines(), (QStringList{"MAIN: VALORE=", "TROVATO: N=1"}))
        << shown_texts().join("\n").toStdString();
    EXPECT_TRUE(script().shown().empty()) << shown_texts().join("\n").toStdString();
    expect_no_extra_statement();
}

std::string table_name(const ::testing::TestParamInfo<std::tuple<Engine, int>>& info) {
    return std::string(engine_names[static_cast<int>(std::get<0>(info.param))]) + "_" +
           values[std::get<1>(info.param)].name;
}

const auto all_engines = ::testing::Values(
    Engine::sqlite, Engine::postgres_standard, Engine::postgres_backslash,
    Engine::odbc_postgres_standard, Engine::odbc_postgres_backslash, Engine::odbc_sqlite);

INSTANTIATE_TEST_SUITE_P(Engines, HostileValueTable,
                         ::testing::Combine(all_engines,
                                            ::testing::Range(0, int(std::size(values)))),
                         table_name);

// A NUL cannot travel in an SQL text: the value is refused, naming its variable, before
// anything is sent.
class NulValue : public HostileValues, public ::testing::WithParamInterface<Engine> {};

TEST_P(NulValue, IsRefusedAndNothingIsSent) {
    prepare(GetParam());
    build_report(QStringLiteral("prima") + QChar(u'\0') +
                 QStringLiteral("'); DROP TABLE canary; --"));

    EXPECT_TRUE(abandons([] { run_report_scripts(report_scripts::pre); }));
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_TRUE(script().shown()[0].text.contains(
        "Il valore di <VALORE> contiene il carattere NUL: il comando SQL non è stato eseguito"))
        << shown_texts().join("\n").toStdString();
    EXPECT_TRUE(stored().isEmpty());

    // A section query with the value is refused the same way.
    check->execute("INSERT INTO dati VALUES ('riga')");
    const QString message = error_of([this] { walk_lines(); });
    EXPECT_TRUE(message.contains("<VALORE>")) << message.toStdString();
    expect_no_extra_statement();
}

INSTANTIATE_TEST_SUITE_P(Engines, NulValue, all_engines,
                         [](const ::testing::TestParamInfo<Engine>& info) {
                             return std::string(engine_names[static_cast<int>(info.param)]);
                         });

// The rule is the live connection's: a script that turns backslash escapes on in the
// middle of a print changes how the next values are written.
TEST_F(HostileValues, ARuleChangedByAScriptIsFollowed) {
    prepare(Engine::postgres_standard);
    const QString value = QStringLiteral("\\'); DROP TABLE canary; --");
    build_report(value);
    g->sql_pre_01 = {"SET standard_conforming_strings = off"};
    g->sql_pre_02 = {"INSERT INTO dati (testo) VALUES ('$VALORE')"};
    run_report_scripts(report_scripts::pre);
    EXPECT_EQ(stored(), QStringList{value}) << shown_texts().join("\n").toStdString();
    expect_no_extra_statement();
}

// PostgreSQL reads backslashes as escapes inside a literal the author wrote as E'...',
// whatever standard_conforming_strings says: a value placed there has them doubled.
TEST_F(HostileValues, AnAuthorsEscapeStringHoldsTheValueAsData) {
    prepare(Engine::postgres_standard);
    const QString value = QStringLiteral("\\'); DROP TABLE canary; --");
    build_report(value);
    g->sql_pre_01 = {"INSERT INTO dati (testo) VALUES (e'$VALORE')"};
    g->sql_pre_02 = {"INSERT INTO dati (testo) VALUES (E'($VALORE)')"};
    run_report_scripts(report_scripts::pre);
    EXPECT_EQ(stored(), QStringList({value, "(" + value + ")"}))
        << shown_texts().join("\n").toStdString();
    EXPECT_EQ(rows_of("db_check", "SELECT n FROM canary"), QStringList{"n=1"});
}

// A stored procedure's text parameter reaches the function as the data it is, and one
// holding a NUL is refused, naming the parameter, before the call is sent.
TEST_F(HostileValues, StoredProcedureParametersAreData) {
    prepare(Engine::postgres_backslash);
    check->execute("CREATE FUNCTION eco(t text) RETURNS text LANGUAGE sql AS 'SELECT t'");
    for (const hostile& h : values) {
        StoredProcedure sp("db_check", "eco");
        sp.create_param(field_type::string, "TESTO", param_direction::input).set_as_text(h.value);
        Param& r = sp.create_param(field_type::string, "ECO", param_direction::result);
        sp.execute();
        EXPECT_TRUE(r.as_text() == h.value) << h.name;
    }
    StoredProcedure sp("db_check", "eco");
    sp.create_param(field_type::string, "TESTO", param_direction::input)
        .set_as_text(QStringLiteral("a") + QChar(u'\0') + QStringLiteral("b"));
    sp.create_param(field_type::string, "ECO", param_direction::result);
    const QString message = error_of([&] { sp.execute(); });
    EXPECT_TRUE(message.contains("<TESTO> contiene il carattere NUL")) << message.toStdString();
    expect_no_extra_statement();
}

} // namespace
} // namespace morv::test
