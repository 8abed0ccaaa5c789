// The report tool's records verb, run as a program on a report saved by the test: the
// opening scripts run, then one line per print section of every logical page.

#include "report_fixture.h"
#include "testkit/mrvtool_run.h"
#include "walk_data.h"

#include "model/report_file/report_file.h"
#include "model/report_file/report_file_objects.h"
#include "objects/object_records.h"

#include <QFileInfo>
#include <QProcess>

namespace morv::test {
namespace {

// Saves a two-section report to a file, runs the tool on it as a separate process and checks its
// exit code, output and error text. SetUp() fills an SQLite file with the invoice data, but the
// report itself points at a file that does not exist, so a run works only when -c supplies the
// real one. The -s option replaces a variable's value, which then reaches both the opening script
// and the customers query. Changes a test makes to the report count only after it is saved again.
class MrvtoolRecords : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        ASSERT_TRUE(QFileInfo(mrvtool_path()).isExecutable());
        // Has to come before save_report() below; TearDown() removes it again.
        install_report_file_format();
        g->dont_write_version = true;
        data = new_sqlite_file("fatture.db");
        setup = sqlite_database("db_setup", data);
        setup->execute(invoice_schema_and_data);
        // The opening script writes here, which lets a test see from outside the tool that the
        // script ran and with which value.
        setup->execute("CREATE TABLE log (testo VARCHAR(40))");
        // The report names another file: the tool's -c gives the right one.
        use_sqlite("/nessuna/cartella/dati.db");

        cl_sezione& customers = main_section(
            "CLIENTI", "SELECT id, nome FROM clienti WHERE id <= $MASSIMO ORDER BY id");
        cl_sezione& invoices = add_section(
            1, "FATTURE", "SELECT numero FROM fatture WHERE cliente = CLIENTI.ID ORDER BY id");
        // Room for its object, which the reader checks.
        invoices.top = 3;
        invoices.height = 3;
        invoices.group_height = 3;
        // The saved value is 3; a run with -s MASSIMO=2 must print and use 2 instead.
        variable(customers, "MASSIMO", variable_kinds::parameter).example_value = "3";
        variable(customers, "NOME", variable_kinds::database_column);
        fixed_text(customers, "titolo");
        variable(invoices, "NUMERO", variable_kinds::database_column);
        g->sql_pre_01 = {"INSERT INTO log VALUES ('$MASSIMO')"};
        report = temp_dir() + "/fatture.mrv";
        ASSERT_TRUE(g->save_report(report));
    }
    void TearDown() override {
        // These setters are not tied to one report, so what SetUp() installed would otherwise stay
        // in place for later tests in the same process.
        set_object_record_codec(nullptr);
        set_report_file_format(nullptr);
        ReportTest::TearDown();
    }
    QString data;
    QString report;
    std::unique_ptr<Database> setup;
};

TEST_F(MrvtoolRecords, OneLinePerPrintSection) {
    // With MASSIMO at 2 the query keeps ids 1 and 2. Each customer line is followed by its own
    // invoices, and the fixed text titolo does not appear, since only variables are listed.
    const tool_run run =
        run_mrvtool({"records", report, "-c", "DATABASE NAME=" + data, "-s", "MASSIMO=2"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out.split('\n', Qt::SkipEmptyParts),
              (QStringList{"1\tCLIENTI\tMASSIMO=2\tNOME=D'Angelo & figli", "1\tFATTURE\tNUMERO=A/1",
                           "1\tFATTURE\tNUMERO=A/2", "1\tCLIENTI\tMASSIMO=2\tNOME=Perù Import",
                           "1\tFATTURE\tNUMERO=B/7"}))
        << run.out.toStdString();
    // A single row holding 2 shows that the script ran once, with the value from -s and not the
    // saved 3.
    EXPECT_EQ(rows_of("db_setup", "SELECT testo FROM log"), QStringList{"testo=2"});
}

TEST_F(MrvtoolRecords, FailuresAndUsage) {
    tool_run run = run_mrvtool({"records", report});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains("Errore durante la connessione a SQLITE") ||
                run.err.contains("errore durante l'esecuzione"))
        << run.err.toStdString();
    run = run_mrvtool({"records", report, "-c", "DATABASE NAME=" + data, "-s", "ASSENTE=1"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains("Variabile <ASSENTE> non trovata")) << run.err.toStdString();
    // The unknown variable stops the run before any record is printed.
    EXPECT_EQ(run.out, "");
    // A fixed text of that name is not a variable.
    run = run_mrvtool({"records", report, "-c", "DATABASE NAME=" + data, "-s", "titolo=1"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains("Variabile <titolo> non trovata")) << run.err.toStdString();
    run = run_mrvtool({"records"});
    // Wrong usage exits with 2, while a run that fails exits with 1.
    EXPECT_EQ(run.code, 2);
    EXPECT_TRUE(run.err.contains("uso: mrvtool records FILE"));
}

TEST_F(MrvtoolRecords, AFailedConnectionEndsTheRunBeforeAnyQuery) {
    // Queries that the local database would answer as well.
    current_page().section(1)->sql_select = {"SELECT 'locale' AS nome"};
    current_page().section(2)->sql_select = {"SELECT 'locale' AS numero"};
    // With the opening script gone, no statement of the report needs a table, so only the failed
    // connection can end the run.
    g->sql_pre_01.clear();
    ASSERT_TRUE(g->save_report(report));
    const tool_run run = run_mrvtool({"records", report});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    const QStringList err = run.err.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(err.isEmpty());
    // Only the last line is compared, so other messages may come before it.
    EXPECT_EQ(err.last(), "mrvtool records: Errore durante la connessione a SQLITE: Il file di "
                          "database </nessuna/cartella/dati.db> non esiste")
        << run.err.toStdString();
}

} // namespace
} // namespace morv::test
