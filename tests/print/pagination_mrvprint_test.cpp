// The command-line print host, run as a program on the demo report.

#include "print_testing.h"

#include "testkit/testkit.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace morv::test {
namespace {

struct outcome {
    int code = -1;
    QString err;
};

outcome run(const QString& program, const QStringList& args) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("MORVANE_CONFIG_DIR"), config_dir());
    env.insert(QStringLiteral("CUPS_SERVER"), temp_dir() + QStringLiteral("/nobody.sock"));
    p.setProcessEnvironment(env);
    p.start(program, args);
    p.waitForFinished(120000);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromLocal8Bit(p.readAllStandardError())};
}

class MrvprintTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = temp_dir();
        QProcess db;
        db.start(QStringLiteral("/usr/bin/python3"),
                 {source_dir() + QStringLiteral("/demo/make_demo_db.py"),
                  dir + QStringLiteral("/fatture.db"), QStringLiteral("15")});
        ASSERT_TRUE(db.waitForFinished(60000));
        ASSERT_EQ(db.exitCode(), 0);
        const outcome made =
            run(QStringLiteral(MRVDEMO_PATH),
                {dir + QStringLiteral("/fatture.MRV"), dir + QStringLiteral("/fatture.db")});
        ASSERT_EQ(made.code, 0) << made.err.toStdString();
    }
    QString dir;
};

TEST_F(MrvprintTest, PrintsTheReportFoundOnTheSearchPathIntoAPdf) {
    const QString pdf = dir + QStringLiteral("/out/fatture.pdf");
    QDir().mkpath(dir + QStringLiteral("/out"));
    const outcome o =
        run(QStringLiteral(MRVPRINT_PATH),
            {QStringLiteral("-p"), QStringLiteral("/nowhere;") + dir, QStringLiteral("-c"),
             QStringLiteral("DATABASE NAME=") + dir + QStringLiteral("/fatture.db"),
             QStringLiteral("-o"), pdf, QStringLiteral("fatture")});
    EXPECT_EQ(o.code, 0) << o.err.toStdString();
    EXPECT_TRUE(o.err.contains(pdf));
    EXPECT_GE(pdfinfo(pdf).pages, 2);
}

TEST_F(MrvprintTest, FailsWithTheErrorTextWhenThePrintFails) {
    const outcome missing =
        run(QStringLiteral(MRVPRINT_PATH), {QStringLiteral("-p"), dir, QStringLiteral("nessuno")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("Report non trovato: nessuno")));

    const outcome no_db =
        run(QStringLiteral(MRVPRINT_PATH),
            {QStringLiteral("-c"),
             QStringLiteral("DATABASE NAME=") + dir + QStringLiteral("/manca/x.db"),
             QStringLiteral("-o"), dir + QStringLiteral("/x.pdf"),
             dir + QStringLiteral("/fatture.MRV")});
    EXPECT_EQ(no_db.code, 1);
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/x.pdf")));

    const outcome bad = run(QStringLiteral(MRVPRINT_PATH),
                            {QStringLiteral("-m"), QStringLiteral("7"), QStringLiteral("fatture")});
    EXPECT_EQ(bad.code, 2);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("uso: mrvprint")));
}

// Names given with -s address variables: a fixed text of that name is not one, and a
// name without variable stops the print before anything is written.
TEST_F(MrvprintTest, AVariableNameMatchingNoVariableStopsThePrint) {
    for (const QString name : {QStringLiteral("DITTA"), QStringLiteral("nessuna")}) {
        const QString pdf = dir + QStringLiteral("/") + name + QStringLiteral(".pdf");
        const outcome o =
            run(QStringLiteral(MRVPRINT_PATH),
                {QStringLiteral("-c"),
                 QStringLiteral("DATABASE NAME=") + dir + QStringLiteral("/fatture.db"),
                 QStringLiteral("-s"), name + QStringLiteral("=x"), QStringLiteral("-o"), pdf,
                 dir + QStringLiteral("/fatture.MRV")});
        EXPECT_EQ(o.code, 1) << name.toStdString();
        EXPECT_TRUE(
            o.err.contains(QStringLiteral("Variabile <") + name + QStringLiteral("> non trovata")))
            << o.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
}

} // namespace
} // namespace morv::test
