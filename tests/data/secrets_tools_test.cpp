// The tools and a print run on reports whose connections hold known passwords: no output
// and no file the runs write (error log, debug log, anything else) holds one of them.
// Only `mrvtool dump --show-secrets` shows them.

#include "report_fixture.h"
#include "testkit/mrvtool_run.h"
#include "walk_data.h"

#include "model/report_file/report_file.h"
#include "model/report_file/report_file_objects.h"
#include "objects/object_records.h"
#include "platform/smtp_mailer.h"
#include "support/error_messages.h"

#include <QDirIterator>
#include <QFileInfo>

namespace morv::test {
namespace {

// The passwords of the fixtures, each written nowhere else.
const QString report_password = QStringLiteral("Rp7-del-report-3");
const QString connection_string_password = QStringLiteral("Cs4-stringa-8");
const QString alias_password = QStringLiteral("Al9-alias-2");
const QString server_password = QStringLiteral("Pg5-server-6");
const QString command_line_password = QStringLiteral("Cl3-comando-1");
const QStringList all_secrets = {report_password, connection_string_password, alias_password,
                                 server_password, command_line_password};

// The print host, with no scheduler to find (a socket nobody listens on).
tool_run run_mrvprint(const QStringList& arguments) {
    return run_program(QStringLiteral(MRVPRINT_PATH), arguments,
                       {"CUPS_SERVER=" + temp_dir() + "/nessuno.sock"});
}

QString file_text(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

class SecretsInTools : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        dir = temp_dir();
        ASSERT_TRUE(QFileInfo(mrvtool_path()).isExecutable());
        ASSERT_TRUE(QFileInfo(QStringLiteral(MRVPRINT_PATH)).isExecutable());
        install_report_file_format();
        g->dont_write_version = true;
        data = new_sqlite_file("clienti.db");
        setup = sqlite_database("db_setup", data);
        setup->execute(invoice_schema_and_data);
        setup->execute("CREATE TABLE log (testo VARCHAR(80))");
        write_alias();
        sqlite_report = save_sqlite_report();
        postgres_report = save_postgres_report();
    }
    void TearDown() override {
        set_object_record_codec(nullptr);
        set_report_file_format(nullptr);
        ReportTest::TearDown();
    }

    void write_alias() {
        QFile f(config_dir() + "/aliases.ini");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(("[contabilita]\nDRIVER=SQLITE\nDATABASE NAME=" + data +
                 "\nPASSWORD=" + alias_password + "\n")
                    .toUtf8());
    }

    // SQLite ignores passwords: the report prints, its logs are written and must hide them.
    QString save_sqlite_report() {
        use_driver("SQLITE", {"DATABASE NAME=" + data, "PASSWORD=" + report_password,
                              "ODBC CONNECT=DSN=x;PWD=" + connection_string_password + ";"});
        cl_sezione& customers = main_section("CLIENTI", "SELECT id, nome FROM clienti ORDER BY id");
        variable(customers, "NOME", variable_kinds::database_column);
        // A script that carries the password as text: the debug log shows the script.
        g->sql_pre_01 = {"INSERT INTO log VALUES ('accesso " + report_password + "')"};
        g->sql_debug = true;
        g->log_all_events = true;
        const QString file = dir + "/segreti.mrv";
        EXPECT_TRUE(g->save_report(file)) << script().texts().join(" | ");
        return file;
    }

    // A server that refuses the password: the failure goes to every message and log.
    QString save_postgres_report() {
        PostgresCluster& cluster = PostgresCluster::shared();
        const QString database = cluster.create_database("segreti");
        // Roles belong to the whole cluster, which the tests of this process share.
        const QString role = "r_" + database;
        cluster.create_password_role(role, "la-giusta");
        QStringList params = cluster.params(database, role);
        params << "PASSWORD=" + server_password;
        use_driver("POSTGRESQL", params);
        main_section("CLIENTI", "SELECT 1 AS uno");
        g->sql_pre_01.clear();
        const QString file = dir + "/server.mrv";
        EXPECT_TRUE(g->save_report(file)) << script().texts().join(" | ");
        return file;
    }

    // Every file the runs wrote: all but the fixtures themselves.
    QStringList written_files() const {
        QStringList files;
        for (const QString& root : {dir, config_dir()}) {
            QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString file = it.next();
                const QString name = QFileInfo(file).fileName();
                if (name == "aliases.ini" || name.endsWith(".mrv") || name.endsWith(".~MR") ||
                    name.endsWith(".db"))
                    continue;
                files << file;
            }
        }
        return files;
    }

    QString dir; // the reports, and whatever the runs write beside them
    QString data;
    QString sqlite_report;
    QString postgres_report;
    std::unique_ptr<Database> setup;
};

TEST_F(SecretsInTools, NoOutputAndNoLogOfTheRunsHoldsAPassword) {
    ASSERT_TRUE(PostgresCluster::available());
    const QString pdf = dir + "/stampa.pdf";
    const std::vector<std::pair<QString, tool_run>> runs = {
        {"dump", run_mrvtool({"dump", sqlite_report})},
        {"dump server", run_mrvtool({"dump", postgres_report})},
        {"check", run_mrvtool({"check", sqlite_report, postgres_report})},
        {"records", run_mrvtool({"records", sqlite_report})},
        {"records alias", run_mrvtool({"records", sqlite_report, "-a", "contabilita"})},
        {"records -c",
         run_mrvtool({"records", sqlite_report, "-c",
                      "DATABASE NAME=" + dir + "/manca/x.db;PASSWORD=" + command_line_password})},
        {"records server", run_mrvtool({"records", postgres_report})},
        {"print", run_mrvprint({"-o", pdf, sqlite_report})},
        {"print server", run_mrvprint({"-o", dir + "/no.pdf", postgres_report})},
        {"print -c",
         run_mrvprint({"-c",
                       "DATABASE NAME=" + dir + "/manca/x.db;PASSWORD=" + command_line_password,
                       "-o", dir + "/no2.pdf", sqlite_report})},
    };

    // The runs did what they say: the walks read records, the print wrote its PDF and its
    // debug log, the failures reached the error log.
    EXPECT_EQ(runs[3].second.code, 0) << runs[3].second.err;
    EXPECT_TRUE(runs[3].second.out.contains("NOME=Perù Import")) << runs[3].second.out;
    EXPECT_EQ(runs[4].second.code, 0) << runs[4].second.err;
    EXPECT_NE(runs[6].second.code, 0);
    EXPECT_EQ(runs[7].second.code, 0) << runs[7].second.err;
    EXPECT_TRUE(QFileInfo::exists(pdf));
    const QString debug_log = file_text(dir + "/segreti.LOG");
    EXPECT_TRUE(debug_log.contains("INSERT INTO log VALUES ('accesso ***');"))
        << debug_log << runs[7].second.err;
    const QString error_log = file_text(config_dir() + "/runtime_errors.txt");
    EXPECT_TRUE(error_log.contains("Errore durante la connessione a POSTGRESQL")) << error_log;
    EXPECT_TRUE(runs[0].second.out.contains("\"PASSWORD=***\"")) << runs[0].second.out;

    for (const auto& [name, run] : runs)
        for (const QString& secret : all_secrets) {
            EXPECT_FALSE(run.out.contains(secret)) << name << " stdout:\n" << run.out;
            EXPECT_FALSE(run.err.contains(secret)) << name << " stderr:\n" << run.err;
        }
    const QStringList files = written_files();
    EXPECT_GE(files.size(), 3) << files.join('\n');
    for (const QString& file : files) {
        const QString text = file_text(file);
        for (const QString& secret : all_secrets)
            EXPECT_FALSE(text.contains(secret)) << file << ":\n" << text;
    }
}

TEST_F(SecretsInTools, DumpShowsThePasswordsOnlyWhenAsked) {
    const tool_run shown = run_mrvtool({"dump", sqlite_report, "--show-secrets"});
    ASSERT_EQ(shown.code, 0) << shown.err;
    EXPECT_TRUE(shown.out.contains("\"PASSWORD=" + report_password + "\"")) << shown.out;
    EXPECT_TRUE(shown.out.contains(connection_string_password)) << shown.out;
    const tool_run masked = run_mrvtool({"dump", sqlite_report});
    ASSERT_EQ(masked.code, 0) << masked.err;
    EXPECT_TRUE(masked.out.contains("\"ODBC CONNECT=DSN=x;PWD=***;\"")) << masked.out;
    // Apart from the passwords the two dumps are the same.
    QString unmasked = shown.out;
    unmasked.replace(report_password, "***").replace(connection_string_password, "***");
    EXPECT_EQ(unmasked, masked.out);
}

TEST(SecretsOfMail, TheMailPasswordIsMaskedOnceRead) {
    const QString password = QStringLiteral("Ml6-posta-4");
    qputenv("MORVANE_SMTP_PASSWORD", password.toUtf8());
    const QString read = smtp_password(MailSettings{});
    qunsetenv("MORVANE_SMTP_PASSWORD");
    ASSERT_EQ(read, password);
    show_error("Invio fallito con " + password, "Mail", error_flags);
    const QString log = file_text(error_log_path());
    ASSERT_TRUE(log.contains("Invio fallito con ***")) << log;
    EXPECT_FALSE(script().shown().back().text.contains(password));
}

} // namespace
} // namespace morv::test
