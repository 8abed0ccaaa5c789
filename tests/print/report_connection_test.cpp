// The report's database for one print: closing it ends the report transaction as the
// caller asks, on a real SQLite file and a real PostgreSQL database.

#include "../data/report_fixture.h"

#include "data/query/sql_scripts.h"
#include "print/report_connection.h"
#include "testkit/param_names.h"

namespace morv::test {
namespace {

enum class backend { sqlite, postgres };

struct close_case {
    const char* name;
    backend engine;
    bool commit;           // what the print asks of close
    bool report_commits;   // the report's own setting, the opposite: the argument decides
    QStringList remaining; // rows seen from another connection afterwards
};

void PrintTo(const close_case& c, std::ostream* os) {
    *os << c.name;
}

class ReportConnectionClose : public ReportTest, public ::testing::WithParamInterface<close_case> {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        if (GetParam().engine == backend::sqlite) {
            const QString file = new_sqlite_file();
            sqlite_database("db_setup", file)->execute("CREATE TABLE log (testo VARCHAR(40))");
            use_sqlite(file);
        } else {
            ASSERT_TRUE(PostgresCluster::available()) << "PostgreSQL 15 is not installed";
            PostgresCluster& cluster = PostgresCluster::shared();
            const QString pg = cluster.create_database("close");
            cluster.run_sql("CREATE TABLE log (testo VARCHAR(40))", pg);
            use_driver("POSTGRESQL", cluster.params(pg));
        }
        main_section("MAIN", QString());
    }
};

TEST_P(ReportConnectionClose, EndsTheTransactionAsAsked) {
    const close_case& c = GetParam();
    g->use_transaction = true;
    g->commit_transaction = c.report_commits;
    g->sql_pre_01 = {"INSERT INTO log VALUES ('nella transazione')"};
    report_connection connection(*g);
    run_report_scripts(report_scripts::pre);
    ASSERT_NE(db_report(), nullptr);
    ASSERT_TRUE(db_report()->database().in_transaction());
    // Another connection does not see the row before the transaction ends.
    EXPECT_EQ(rows_of("db_morvane", "SELECT count(*) AS n FROM log"), QStringList{"n=0"});

    connection.close(c.commit);
    EXPECT_EQ(db_report(), nullptr);
    EXPECT_EQ(rows_of("db_morvane", "SELECT testo FROM log"), c.remaining);
    EXPECT_TRUE(script().shown().empty()) << shown_texts().join("\n").toStdString();
}

const QStringList written{"testo=nella transazione"};

INSTANTIATE_TEST_SUITE_P(
    Engines, ReportConnectionClose,
    ::testing::Values(close_case{"SqliteCommitted", backend::sqlite, true, false, written},
                      close_case{"SqliteRolledBack", backend::sqlite, false, true, {}},
                      close_case{"PostgresCommitted", backend::postgres, true, false, written},
                      close_case{"PostgresRolledBack", backend::postgres, false, true, {}}),
    label_name());

} // namespace
} // namespace morv::test
