#pragma once
// The command-line print host run as a program on the demo report: the demo database and
// report made in the test's own folder.

#include "print_testing.h"
#include "testkit/testkit.h"

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace morv::test {

struct outcome {
    int code = -1;
    QString err;
};

// The program with the test's configuration folder, offscreen, no CUPS server, and the
// extra NAME=VALUE entries.
inline outcome run(const QString& program, const QStringList& args,
                   const QStringList& extra_environment = {}) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("MORVANE_CONFIG_DIR"), config_dir());
    env.insert(QStringLiteral("CUPS_SERVER"), temp_dir() + QStringLiteral("/nobody.sock"));
    for (const QString& entry : extra_environment) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        env.insert(entry.left(eq), entry.mid(eq + 1));
    }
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
        ASSERT_NO_FATAL_FAILURE(make_demo_database(dir + QStringLiteral("/fatture.db"), 15));
        const outcome made =
            run(QStringLiteral(MRVDEMO_PATH),
                {dir + QStringLiteral("/fatture.MRV"), dir + QStringLiteral("/fatture.db")});
        ASSERT_EQ(made.code, 0) << made.err.toStdString();
    }
    QString dir;
};

} // namespace morv::test
