// A three-level report (customers -> invoices -> lines) walks the same data identically on
// every engine, through the report's own connection; a server that goes away in the
// middle of a walk ends it with the section's message.

#include "report_fixture.h"
#include "walk_data.h"

namespace morv::test {
namespace {

// Runs one customers, invoices and lines report on a real database for each Engine value and
// compares the recorded lines with a single expected list. prepare() fills the database through a
// separate setup connection and points the report at it, three_levels() builds the sections and
// variables, and the walk then feeds a recording chain. BrokenServer reuses these steps on the
// PostgreSQL engines and cuts the server sessions from the chain's append hook. The enumerators
// also index the names in engine_name(), so their order matters.
enum class Engine { sqlite, postgresql, odbc_postgresql, odbc_sqlite };

// One line per print section, with variables in the order three_levels() creates them. A parent
// without children still gives one child line with empty texts and zeros, as under A/2 and under
// the customer without invoices. TOTALE of A/1 is 2 * 3.25 + 10 * 0.1 = 7.5.
const QStringList expected = {
    "CLIENTI: NOME=D'Angelo & figli CITTA=Città di Castello",
    "FATTURE: NUMERO=A/1 DATA=31/01/2024 TOTALE=7.5 RIGHE_N=2",
    "RIGHE: DESCR=Caffè \"speciale\" QTA=2 PREZZO=3.25",
    "RIGHE: DESCR=Zucchero QTA=10 PREZZO=0.1",
    "FATTURE: NUMERO=A/2 DATA=29/02/2024 TOTALE=0 RIGHE_N=0",
    "RIGHE: DESCR= QTA=0 PREZZO=0",
    "CLIENTI: NOME=Perù Import CITTA=",
    "FATTURE: NUMERO=B/7 DATA=31/12/2023 TOTALE=12 RIGHE_N=1",
    "RIGHE: DESCR=Tè verde QTA=1 PREZZO=12",
    "CLIENTI: NOME=Senza fatture CITTA=Roma",
    "FATTURE: NUMERO= DATA= TOTALE=0 RIGHE_N=0",
    "RIGHE: DESCR= QTA=0 PREZZO=0",
};

// The ODBC sources are shared between tests, so names must not repeat. Both prefixes use the same
// counter: REPORT_LITE1 may be followed by REPORT_PG2.
QString unique_dsn(const QString& prefix) {
    static int n = 0;
    return prefix + QString::number(++n);
}

class ReportEngines : public ReportTest, public ::testing::WithParamInterface<Engine> {
protected:
    // Fills a database with the invoice data and points the report at it.
    void prepare() {
        switch (GetParam()) {
        case Engine::sqlite: {
            const QString file = new_sqlite_file();
            sqlite_database("db_setup", file)->execute(invoice_schema_and_data);
            use_sqlite(file);
            return;
        }
        case Engine::odbc_sqlite: {
            const QString file = new_sqlite_file();
            sqlite_database("db_setup", file)->execute(invoice_schema_and_data);
            const QString dsn = unique_dsn("REPORT_LITE");
            OdbcSources::shared().add_sqlite(dsn, file);
            // An ODBC source is chosen by a driver name made of ODBC_ and the source's name.
            use_driver("ODBC_" + dsn, {});
            return;
        }
        case Engine::postgresql:
        // The two PostgreSQL engines leave the switch to share the creation and filling of the
        // database; they part again below, where the report is pointed at it.
        case Engine::odbc_postgresql:
            break;
        }
        ASSERT_TRUE(PostgresCluster::available()) << "PostgreSQL 15 is not installed";
        PostgresCluster& cluster = PostgresCluster::shared();
        pg = cluster.create_database("report");
        postgres_database("db_setup", pg)->execute(invoice_schema_and_data);
        if (GetParam() == Engine::postgresql) {
            use_driver("POSTGRESQL", cluster.params(pg));
            return;
        }
        const QString dsn = unique_dsn("REPORT_PG");
        OdbcSources::shared().add_postgres(dsn, cluster, pg);
        use_driver("ODBC_" + dsn, {"USER NAME=postgres"});
    }

    void three_levels() {
        cl_sezione& customers =
            main_section("CLIENTI", "SELECT id, nome, citta FROM clienti ORDER BY id");
        // CLIENTI.ID stands for the current customer's id, so this query depends on the parent's
        // record. The parent must therefore select id, though no variable prints it.
        cl_sezione& invoices = add_section(
            1, "FATTURE",
            "SELECT id, numero, data FROM fatture WHERE cliente = CLIENTI.ID ORDER BY id");
        cl_sezione& lines = add_section(
            2, "RIGHE",
            "SELECT descr, qta, prezzo FROM righe WHERE fattura = FATTURE.ID ORDER BY id");
        variable(customers, "NOME", variable_kinds::database_column);
        variable(customers, "CITTA", variable_kinds::database_column);
        variable(invoices, "NUMERO", variable_kinds::database_column);
        variable(invoices, "DATA", variable_kinds::database_column);
        // In SQL a sum over no rows is null; coalesce makes it 0, which gives TOTALE=0 for invoice
        // A/2.
        variable(invoices, "TOTALE", variable_kinds::sql_group, "coalesce(sum(qta * prezzo), 0)");
        variable(invoices, "RIGHE_N", variable_kinds::sql,
                 "SELECT count(*) FROM righe WHERE fattura = FATTURE.ID");
        variable(lines, "DESCR", variable_kinds::database_column);
        variable(lines, "QTA", variable_kinds::database_column);
        variable(lines, "PREZZO", variable_kinds::database_column);
    }

    // Name of the PostgreSQL database, kept so that BrokenServer can end its sessions; it stays
    // empty for the SQLite engines.
    QString pg;
};

TEST_P(ReportEngines, ThreeLevelReportReadsTheSame) {
    prepare();
    three_levels();
    const QStringList got = walk_lines();
    EXPECT_EQ(got, expected) << got.join("\n").toStdString();
    EXPECT_TRUE(script().shown().empty()) << shown_texts().join("\n").toStdString();
    EXPECT_EQ(report_database_name(), "db_report");
}

// The array must keep the order of Engine: odbc_sqlite is 3 and gives OdbcSqlite. GoogleTest wants
// such names unique and made of letters, digits or underscores.
std::string engine_name(const ::testing::TestParamInfo<Engine>& info) {
    static const char* const names[] = {"Sqlite", "Postgresql", "OdbcPostgresql", "OdbcSqlite"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Engines, ReportEngines,
                         ::testing::Values(Engine::sqlite, Engine::postgresql,
                                           Engine::odbc_postgresql, Engine::odbc_sqlite),
                         engine_name);

// A class of its own lets these tests be instantiated for the server engines alone, since an
// SQLite file has no server session to end.
class BrokenServer : public ReportEngines {};

TEST_P(BrokenServer, WalkEndsWithTheSectionMessage) {
    prepare();
    three_levels();
    // The server ends the report's session once the first invoice is read.
    chain.on_append = [this](int size) {
        // Size 1 is the first customer and size 2 its first invoice. The hook runs inside
        // append(), before the values of that entry are stored.
        if (size == 2)
            PostgresCluster::shared().terminate_connections(pg);
    };
    recording_chain& c = chain;
    try {
        // walk_records() is called directly because walk_lines() starts by replacing the chain,
        // which would drop the hook set above.
        walk_records(*current_page().section(1), c);
        ADD_FAILURE() << "the walk went on without its server";
    } catch (const Abandon&) {
        ASSERT_FALSE(script().shown().empty());
        const QString text = script().shown().back().text;
        EXPECT_TRUE(text.startsWith("Sezione: <FATTURE>") || text.startsWith("Sezione <"))
            << text.toStdString();
    } catch (const Error& e) {
        // The loss may also surface as an Error instead of a shown message; then it must at least
        // carry a text.
        EXPECT_FALSE(e.text().isEmpty());
    }
    // Nothing stays open, and the next print connects again.
    for (int s = 1; s <= 3; ++s)
        EXPECT_EQ(open_section_query(*current_page().section(s)), nullptr);
    script().clear_shown();
    chain.on_append = nullptr;
    // Only the sessions were ended: the data and the report's settings are still there, so a new
    // connection must give the same twelve lines.
    const QStringList again = walk_lines();
    EXPECT_EQ(again, expected) << shown_texts().join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(Engines, BrokenServer,
                         ::testing::Values(Engine::postgresql, Engine::odbc_postgresql),
                         engine_name);

} // namespace
} // namespace morv::test
