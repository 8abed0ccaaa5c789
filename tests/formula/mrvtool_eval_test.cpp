// The report tool's eval verb, run as a program on a report saved by the test.

#include "formula_fixture.h"

#include "model/report_file.h"
#include "model/report_file_objects.h"
#include "objects/object_records.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

namespace morv::test {
namespace {

struct tool_run {
    int code = -1;
    QString out;
    QString err;
};

QString tool_path() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/../../apps/mrvtool/mrvtool");
}

tool_run mrvtool(const QStringList& arguments) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("MORVANE_CONFIG_DIR"), config_dir());
    env.remove(QStringLiteral("MORVANE_PDF_PRINTER"));
    p.setProcessEnvironment(env);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(tool_path(), arguments);
    p.waitForFinished(120000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

class MrvtoolEvalTest : public FormulaTest {
protected:
    void SetUp() override {
        FormulaTest::SetUp();
        ASSERT_TRUE(QFileInfo(tool_path()).isExecutable()) << tool_path().toStdString();
        install_report_file_format();
        g->dont_write_version = true;
        variable("qta", "", value_types::number).example_value = "2";
        variable("prezzo", "", value_types::number).example_value = "10";
        variable("cliente", "").example_value = "Esempio";
        formula_object("totale", "qta*prezzo", value_types::number);
        report = temp_dir() + "/ordine.mrv";
        ASSERT_TRUE(g->save_report(report));
    }
    void TearDown() override {
        set_object_record_codec(nullptr);
        set_report_file_format(nullptr);
        FormulaTest::TearDown();
    }
    QString report;
};

TEST_F(MrvtoolEvalTest, PrintsTheValue) {
    const tool_run run = mrvtool({"eval", report, "totale+1", "-s", "qta=3", "-s", "prezzo=2.5"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "8.5\n");
    const tool_run text = mrvtool({"eval", report, "\"Sig. \"+cliente", "-s", "cliente=Rossi"});
    EXPECT_EQ(text.out, "Sig. Rossi\n");
}

TEST_F(MrvtoolEvalTest, CheckModeUsesTheExamples) {
    const tool_run run =
        mrvtool({"eval", report, "\"\"+cliente+\" \"+STRING(qta*prezzo)", "--check"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "Esempio 20\n");
}

TEST_F(MrvtoolEvalTest, FailuresGiveTheMessageAndStatusOne) {
    const tool_run run = mrvtool({"eval", report, "\"a\"+manca"});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains("Il simbolo <manca> non è una variabile.\n\nUna formula"))
        << run.err.toStdString();
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(mrvtool({"eval", report, "1", "-s", "nessuno=1"}).code, 1);
    EXPECT_EQ(mrvtool({"eval", report}).code, 2);
    EXPECT_TRUE(mrvtool({"eval", report, "ABORT(\"fermo\")"}).err.split('\n').contains("fermo"));
}

} // namespace
} // namespace morv::test
