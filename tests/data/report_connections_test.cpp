// The report's connections: db_morvane configured from the report, db_report made on
// demand with its retry rule, and the closing rule of the "MORVANE" data source's log.

#include "report_fixture.h"

#include "data/engines/odbc_log_file.h"
#include "data/query/query.h"

#include <QDir>

namespace morv::test {
namespace {

// Configures the report's connections through apply_connection and checks what reaches
// g->db_morvane, the connection that db_report() returns and the messages the user sees.
// Connections are lazy: new settings open nothing while the connection is closed, and a query or
// report_database_name() opens it when needed. The tests work on the global context g and on a
// scripted message list, so a form's answers are queued before the call that prompts, and shown
// messages are cleared between attempts. The last part covers the log path derived from a database
// path and the log's deletion when the context shuts down.
class ReportConnections : public ReportTest {
protected:
    connection& morvane() { return db_morvane_connection(); }
};

TEST_F(ReportConnections, ApplyConnectionConfiguresDbMorvane) {
    const QString file = new_sqlite_file();
    apply_connection(false, "SQLITE", false, {"DATABASE NAME=" + file});
    EXPECT_FALSE(g->db_use_alias);
    EXPECT_EQ(g->db_alias_or_driver, "SQLITE");
    EXPECT_EQ(g->db_params, QStringList{"DATABASE NAME=" + file});
    // The settings are stored without connecting, so a report can be configured before its
    // database is needed.
    EXPECT_FALSE(morvane().connected());
    // Queries find it by its database name and connect it.
    EXPECT_EQ(rows_of("db_morvane", "SELECT 1 AS uno"), QStringList{"uno=1"});
    EXPECT_TRUE(morvane().connected());

    // Reconfigured while connected, it connects again with the new settings.
    const QString other = new_sqlite_file("altro.db");
    // Table segno exists in altro.db and not in the first file, so the count below succeeds only
    // if the connection really moved to the new file.
    sqlite_database("db_other", other)->execute("CREATE TABLE segno (x INTEGER)");
    apply_connection(false, "SQLITE", false, {"DATABASE NAME=" + other});
    EXPECT_TRUE(morvane().connected());
    EXPECT_EQ(rows_of("db_morvane", "SELECT count(*) AS n FROM segno"), QStringList{"n=0"});

    // Through an alias.
    QFile aliases(config_dir() + "/aliases.ini");
    ASSERT_TRUE(aliases.open(QIODevice::WriteOnly));
    aliases.write(("[contabilita]\nDRIVER=SQLITE\nDATABASE NAME=" + file + "\n").toUtf8());
    // Closing flushes the buffered text, so the alias is on disk before a connection looks it up.
    aliases.close();
    // With true as third argument the name is an alias: alias_name is filled, driver_name stays
    // empty, and the driver is resolved from the DRIVER line of the file.
    apply_connection(false, "contabilita", true, {});
    EXPECT_EQ(g->db_morvane->alias_name, "contabilita");
    EXPECT_TRUE(g->db_morvane->driver_name.isEmpty());
    EXPECT_EQ(morvane().database().resolved_driver(), "SQLITE");
}

TEST_F(ReportConnections, LastOfAliasAndDriverCounts) {
    const QString file = new_sqlite_file();
    // As a report reader sets them: a driver after an alias.
    g->db_morvane->alias_name = "assente";
    morvane().database();
    EXPECT_THROW(morvane().connect(), Error);
    // Setting the driver after the alias makes the driver win. Nothing here clears alias_name, yet
    // it must be empty after the connect.
    g->db_morvane->driver_name = "SQLITE";
    g->db_morvane->params = {"DATABASE NAME=" + file};
    morvane().connect();
    EXPECT_TRUE(morvane().connected());
    EXPECT_TRUE(g->db_morvane->alias_name.isEmpty());
}

TEST_F(ReportConnections, ReportDatabaseIsMadeOnceAndBelongsToTheGlobalContext) {
    EXPECT_EQ(report_database_name(), "") << "a report without database has none";
    EXPECT_TRUE(script().shown().empty());

    use_sqlite(new_sqlite_file());
    EXPECT_EQ(report_database_name(), "db_report");
    connection* made = db_report();
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(report_database_name(), "db_report");
    EXPECT_EQ(db_report(), made);
    EXPECT_NE(find_database("db_report"), nullptr);

    // Other settings close it, so that the next print uses them.
    use_sqlite(new_sqlite_file("altro.db"));
    // db_report() only returns an existing connection and gives null after a change of settings;
    // report_database_name() is the call that makes a new one.
    EXPECT_EQ(db_report(), nullptr);
    EXPECT_EQ(report_database_name(), "db_report");

    g.reset();
    EXPECT_EQ(find_database("db_report"), nullptr);
    // Job 1 is freed and the startup repeated before a second context is made, the order the
    // fixture itself uses. The new context must not inherit the old db_report.
    jobs().free(1);
    designer_process_startup();
    g = std::make_unique<Tglobale>(globale_host::designer);
    EXPECT_EQ(db_report(), nullptr);
}

TEST_F(ReportConnections, FailedConnectionIsTriedOnceMoreWithTheLoginPrompt) {
    ASSERT_TRUE(PostgresCluster::available());
    PostgresCluster& cluster = PostgresCluster::shared();
    const QString pg = cluster.create_database("login");
    cluster.create_password_role("contabile", "s3greta");
    QStringList params = cluster.params(pg, "contabile");
    params << "PASSWORD=sbagliata";
    use_driver("POSTGRESQL", params);

    // Prompted, the user gives the right password.
    script().push_form(QStringList{"contabile", "s3greta"});
    // The stored password fails and shows the error, then the form supplies the second attempt, so
    // the list holds the error first and the form after it.
    EXPECT_EQ(report_database_name(), "db_report");
    ASSERT_EQ(script().shown().size(), 2u);
    EXPECT_TRUE(script().shown()[0].text.startsWith("Errore durante la connessione a POSTGRESQL"));
    EXPECT_EQ(script().shown()[0].icon, Icon::error);
    EXPECT_EQ(script().shown()[1].kind, ShownMessage::Kind::form);
    for (const ShownMessage& m : script().shown())
        EXPECT_FALSE(m.text.contains("sbagliata") || m.text.contains("s3greta"));

    // Wrong both times: the error is shown twice at most.
    close_report_database();
    script().clear_shown();
    script().push_form(QStringList{"contabile", "ancora sbagliata"});
    EXPECT_EQ(report_database_name(), "");
    // The form is in the shown list too, so errors are counted by their text: one for the stored
    // password and one for the typed one.
    int errors = 0;
    for (const ShownMessage& m : script().shown())
        errors += m.text.startsWith("Errore durante la connessione a") ? 1 : 0;
    EXPECT_EQ(errors, 2);

    // With the prompt already on there is no second attempt.
    g->login_prompt = true;
    script().clear_shown();
    script().push_form(std::nullopt);
    EXPECT_EQ(report_database_name(), "");
    // With login_prompt on, the form already belongs to the first attempt, so a failure is final
    // and gives one error instead of two.
    EXPECT_EQ(script().texts().filter("Errore durante la connessione a").size(), 1);
}

// The extension is replaced by .LOG whatever its case or the path separator. A dot in a folder
// name, as in arch.ivio, is no extension, and a name without one gives an empty string.
TEST(TransactionLog, NameOfTheLogBesideTheDatabase) {
    EXPECT_EQ(transaction_log_name("/dati/contabilita.db"), "/dati/contabilita.LOG");
    EXPECT_EQ(transaction_log_name("C:\\DATI\\MORVANE.DB"), "C:\\DATI\\MORVANE.LOG");
    EXPECT_EQ(transaction_log_name("/dati/arch.ivio/senza_estensione"), "");
    EXPECT_EQ(transaction_log_name("senza"), "");
}

TEST_F(ReportConnections, ClosingTheDesignerDeletesTheMorvaneLog) {
    const QString folder = temp_dir();
    const QString database = folder + "/comune.db";
    const QString log = folder + "/comune.LOG";
    // Both files exist beforehand, so the checks at the end show what the shutdown deleted and
    // what it left. An empty file is a valid SQLite database, so the connection can open it.
    for (const QString& path : {database, log}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // The log path is found through the data source named MORVANE, so the source must be
    // registered before the path is asked for.
    OdbcSources::shared().add_sqlite("MORVANE", database);
    EXPECT_EQ(morvane_log_file_path(), log);
    auto& common = dynamic_cast<connection&>(*g->xdb_common);
    common.connect();
    ASSERT_TRUE(common.connected());
    g->shut_down();
    EXPECT_FALSE(QFile::exists(log));
    EXPECT_TRUE(QFile::exists(database));
}

} // namespace
} // namespace morv::test
