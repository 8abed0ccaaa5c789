// The report's opening and closing scripts, its transaction, commands without result set
// and the sections' start-record scripts.

#include "report_fixture.h"

#include "data/query/sql_scripts.h"

namespace morv::test {
namespace {

// Runs the report's SQL scripts against an SQLite file and reads their effect back from the table
// log. The scripts go through the report's connection, while logged() reads the same file through
// db_check, so uncommitted rows stay invisible to it. A failing opening or start-record script
// shows a message and abandons, whereas a failing closing script shows its message and returns. A
// last test uses PostgreSQL for a failure that appears at commit.
class Scripts : public ReportTest {
protected:
    void SetUp() override {
        // The base SetUp comes first because it creates g and the data layer, which the steps
        // below use.
        ReportTest::SetUp();
        file = new_sqlite_file();
        check = sqlite_database("db_check", file);
        check->execute("CREATE TABLE log (testo VARCHAR(40))");
        use_sqlite(file);
        main_section("MAIN", QString());
        // The example value is what $CODE yields in these tests. Its apostrophe must be escaped
        // inside the quoted SQL text, or the literal would end after the D.
        variable(*current_page().section(1), "CODE", variable_kinds::parameter).example_value =
            "D'Angelo";
    }
    // Without deletions rowid grows with each insert, so the rows come back in the order the
    // scripts ran.
    QStringList logged() { return rows_of("db_check", "SELECT testo FROM log ORDER BY rowid"); }

    QString file;
    // Kept for the whole test because logged() finds the database by its name, db_check.
    std::unique_ptr<Database> check;
};

TEST_F(Scripts, OpeningScriptsRunInOrderWithMacrosAndReferences) {
    g->sql_pre_01 = {"INSERT INTO log", "VALUES ('uno')"};
    g->sql_pre_02 = {};
    // The first line defines the macro #T as log, so the statement inserts into log. The empty
    // second script is passed over without a message.
    g->sql_pre_03 = {"#T=log", "INSERT INTO #T VALUES ('$CODE')"};
    run_report_scripts(report_scripts::pre);
    EXPECT_EQ(logged(), (QStringList{"testo=uno", "testo=D'Angelo"}));
    EXPECT_TRUE(script().shown().empty()) << shown_texts().join("\n").toStdString();
}

TEST_F(Scripts, FailingOpeningScriptStopsThePrint) {
    g->file_name = "/tmp/fatture.mrv";
    g->sql_pre_01 = {"INSERT INTO log VALUES ('uno')"};
    g->sql_pre_02 = {"INSERT INTO assente VALUES (1)"};
    g->sql_pre_03 = {"INSERT INTO log VALUES ('tre')"};
    EXPECT_TRUE(abandons([] { run_report_scripts(report_scripts::pre); }));
    // The first row stays, since no transaction is in use, and the third script never runs. The
    // number in the message is the position of the failing script, here 2.
    EXPECT_EQ(logged(), QStringList{"testo=uno"});
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_TRUE(script().shown()[0].text.startsWith(
        "Errore durante l'esecuzione dell'SQL script #2\r\n\r\nINSERT INTO assente VALUES (1)"));
    EXPECT_EQ(script().shown()[0].caption, "Morvane: /tmp/fatture.mrv");
}

TEST_F(Scripts, ClosingScriptFailureIsShownAndTheRunGoesOn) {
    g->sql_post_01 = {"INSERT INTO log VALUES ('$CODE')"};
    run_report_scripts(report_scripts::post);
    EXPECT_EQ(logged(), QStringList{"testo=D'Angelo"});
    g->sql_post_01 = {"DELETE FROM assente"};
    run_report_scripts(report_scripts::post);
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_TRUE(script().shown()[0].text.startsWith(
        "Errore durante l'esecuzione d'uno script SQL conclusivo\r\n\r\nDELETE FROM assente"));
}

TEST_F(Scripts, TransactionRolledBackOrCommittedAtTheEnd) {
    g->use_transaction = true;
    g->isolation = 1;
    g->sql_pre_01 = {"INSERT INTO log VALUES ('provvisorio')"};
    run_report_scripts(report_scripts::pre);
    ASSERT_NE(db_report(), nullptr);
    EXPECT_TRUE(db_report()->database().in_transaction());
    EXPECT_EQ(db_report()->database().isolation(), isolation_level::read_committed);
    // commit_transaction has not been set yet, so this rolls back and the row inserted by the
    // opening script disappears.
    end_report_transaction(g->commit_transaction);
    EXPECT_FALSE(db_report()->database().in_transaction());
    EXPECT_TRUE(logged().isEmpty());

    g->commit_transaction = true;
    g->sql_pre_01 = {"INSERT INTO log VALUES ('definitivo')"};
    // The second run starts a new transaction on the same report, this time kept by the commit.
    run_report_scripts(report_scripts::pre);
    end_report_transaction(g->commit_transaction);
    EXPECT_EQ(logged(), QStringList{"testo=definitivo"});
    EXPECT_TRUE(script().shown().empty()) << shown_texts().join("\n").toStdString();
}

TEST_F(Scripts, CommandsGoToTheReportDatabaseOnceItExists) {
    // Without db_report, db_morvane's database.
    exec_sql(nullptr, "INSERT INTO log VALUES ('morvane')");
    ASSERT_TRUE(open_report_database());
    exec_sql(nullptr, "INSERT INTO log VALUES ('report')");
    // A query bound to a named database overrides the default choice, so this row goes through
    // db_check even though db_report exists.
    Query on_check("db_check");
    exec_sql(&on_check, "INSERT INTO log VALUES ('check')");
    EXPECT_EQ(logged(), (QStringList{"testo=morvane", "testo=report", "testo=check"}));
    // exec_sql() raises the Error to its caller; showing a message and abandoning is left to the
    // script runners.
    EXPECT_THROW(exec_sql(nullptr, "INSERT INTO assente VALUES (1)"), Error);
}

TEST_F(Scripts, StartRecordScriptIsATextFormula) {
    cl_sezione& main = *current_page().section(1);
    // The list's lines join into one formula, whose text result is the command to run: INSERT INTO
    // log VALUES ('indice').
    main.start_record_sql = {"\"INSERT INTO log VALUES ('\"", "+ \"indice\" + \"')\""};
    run_start_record_sql(main);
    EXPECT_EQ(logged(), QStringList{"testo=indice"});

    main.start_record_sql = {"\"DELETE FROM assente\""};
    EXPECT_TRUE(abandons([&] { run_start_record_sql(main); }));
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].caption, "Generazione indice");
    EXPECT_TRUE(script().shown()[0].text.contains("assente"));

    script().clear_shown();
    // Here the formula itself is incomplete, so there is no SQL to run; the outcome is still one
    // message with the same caption and an abandoned run.
    main.start_record_sql = {"\"a\" +"};
    EXPECT_TRUE(abandons([&] { run_start_record_sql(main); }));
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].caption, "Generazione indice");
}

} // namespace
} // namespace morv::test

namespace morv::test {
namespace {

// Not derived from Scripts, whose SetUp would point the report at an SQLite file.
class PostgresTransaction : public ReportTest {};

TEST_F(PostgresTransaction, FailingCommitIsShown) {
    ASSERT_TRUE(PostgresCluster::available());
    PostgresCluster& cluster = PostgresCluster::shared();
    const QString pg = cluster.create_database("commit");
    // A deferred unique constraint is checked at commit, so both inserts of 1 pass and the
    // duplicate is reported when the transaction ends.
    cluster.run_sql("CREATE TABLE unici (n integer UNIQUE DEFERRABLE INITIALLY DEFERRED)", pg);
    use_driver("POSTGRESQL", cluster.params(pg));
    main_section("MAIN", QString());
    g->use_transaction = true;
    g->commit_transaction = true;
    g->isolation = 2;
    g->sql_pre_01 = {"INSERT INTO unici VALUES (1)"};
    g->sql_pre_02 = {"INSERT INTO unici VALUES (1)"};
    run_report_scripts(report_scripts::pre);
    EXPECT_TRUE(script().shown().empty()) << shown_texts().join("\n").toStdString();
    end_report_transaction(g->commit_transaction);
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_TRUE(
        script().shown()[0].text.startsWith("Errore durante la chiusura della connessione SQL"));
    // A failed commit undoes the whole transaction, so not even the first row remains.
    EXPECT_EQ(rows_of("db_report", "SELECT count(*) AS n FROM unici"), QStringList{"n=0"});
}

} // namespace
} // namespace morv::test
