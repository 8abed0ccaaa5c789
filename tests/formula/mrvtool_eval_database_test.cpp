// The report tool's eval verb reaches the report's own database, or the one -a or -c
// names, and evaluates formulas that need no database without one.

#include "formula_fixture.h"
#include "testkit/mrvtool_run.h"

#include "data/database.h"
#include "model/report_file/report_file.h"
#include "model/report_file/report_file_objects.h"
#include "objects/object_records.h"

#include <QFile>

namespace morv::test {
namespace {

// Prepares two databases with the same table but different codes, so the output alone tells which
// one the tool has read: A1-B2 from the report's own, X9-Y8 from the other.
class MrvtoolEvalDatabaseTest : public FormulaTest {
protected:
    void SetUp() override {
        FormulaTest::SetUp();
        install_report_file_format();
        g->dont_write_version = true;
        own = make_database("proprio.db", "A1", "B2");
        other = make_database("altro.db", "X9", "Y8");
        variable("minimo", "", value_types::text);
    }
    void TearDown() override {
        set_object_record_codec(nullptr);
        set_report_file_format(nullptr);
        FormulaTest::TearDown();
    }

    // A SQLite file with a table of two article codes.
    QString make_database(const QString& name, const QString& first, const QString& second) {
        const QString file = temp_dir() + "/" + name;
        // Leaves an empty file, which SQLite accepts as a database without tables.
        QFile(file).open(QIODevice::WriteOnly);
        // The file name is part of both strings, so the two databases are not set up under the
        // same one.
        Database db("db_setup_" + name, "db_setup_" + name);
        db.set_driver_name("SQLITE");
        db.set_params({"DATABASE NAME=" + file});
        db.execute("CREATE TABLE articoli (codice TEXT);"
                   "INSERT INTO articoli VALUES ('" +
                   first + "');INSERT INTO articoli VALUES ('" + second + "');");
        return file;
    }
    // Stores driver and file path in the report itself, without an alias, and returns the saved
    // report's path. Every call writes the same listino.mrv, so a later one replaces the report
    // before it.
    QString save_on(const QString& database_file) {
        g->db_use_alias = false;
        g->db_alias_or_driver = "SQLITE";
        g->db_params = {"DATABASE NAME=" + database_file};
        const QString path = temp_dir() + "/listino.mrv";
        EXPECT_TRUE(g->save_report(path));
        return path;
    }

    // ORDER BY fixes the order of the codes, without which the joined text could not be compared
    // exactly.
    const QString list = "LIST(\"SELECT codice FROM articoli ORDER BY codice\",\"-\")";
    QString own;
    QString other;
};

TEST_F(MrvtoolEvalDatabaseTest, ListReadsTheReportsOwnDatabase) {
    const tool_run run = run_mrvtool({"eval", save_on(own), list});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "A1-B2\n");
    EXPECT_FALSE(run.err.contains("Errore")) << run.err.toStdString();
}

TEST_F(MrvtoolEvalDatabaseTest, ConnectionParametersPointAtAnotherDatabase) {
    // The report still names its own database; the parameter after -c has to win over it.
    const tool_run run = run_mrvtool({"eval", save_on(own), list, "-c", "DATABASE NAME=" + other});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "X9-Y8\n");
}

TEST_F(MrvtoolEvalDatabaseTest, AnAliasPointsAtAnotherDatabase) {
    QFile aliases(config_dir() + "/aliases.ini");
    ASSERT_TRUE(aliases.open(QIODevice::WriteOnly));
    // The section name is the alias given to -a. DRIVER chooses the driver, and the other line is
    // a connection parameter of the same form as those kept in the report.
    aliases.write(("[altro]\nDRIVER=SQLITE\nDATABASE NAME=" + other + "\n").toUtf8());
    aliases.close();
    const QString report = save_on(own);
    // The report's own parameters do not fit the alias's driver: only the alias's count.
    g->db_params.clear();
    // Saves again to the same path, as save_on() had already written the file with the parameters
    // just cleared.
    ASSERT_TRUE(g->save_report(report));
    const tool_run run = run_mrvtool({"eval", report, list, "-a", "altro"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "X9-Y8\n");
}

TEST_F(MrvtoolEvalDatabaseTest, FormulasWithoutDatabaseNeedNone) {
    // The folders do not exist, so an attempt to open this database would fail; the clean error
    // output below shows that none was reported.
    const QString report = save_on(temp_dir() + "/nessuna/cartella/dati.db");
    // -s gives the variable its value for this run: "da " + "A" + "6" makes "da A6".
    const tool_run run =
        run_mrvtool({"eval", report, "\"da \"+minimo+STRING(2*3)", "-s", "minimo=A"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "da A6\n");
    EXPECT_FALSE(run.err.contains("Errore")) << run.err.toStdString();
}

// The counterpart of the test above: the same unreachable database, but a formula that needs it.
// The tool ends with code 1, puts the message on the error output and prints no partial result.
TEST_F(MrvtoolEvalDatabaseTest, ALookUpOnADatabaseThatCannotBeOpenedStops) {
    const QString report = save_on(temp_dir() + "/nessuna/cartella/dati.db");
    const tool_run run = run_mrvtool({"eval", report, list});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains("Errore durante la connessione a SQLITE"))
        << run.err.toStdString();
    EXPECT_EQ(run.out, "");
}

} // namespace
} // namespace morv::test
