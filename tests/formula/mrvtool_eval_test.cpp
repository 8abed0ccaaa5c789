// The report tool's eval verb, run as a program on a report saved by the test.

#include "testkit/mrvtool_run.h"
#include "formula_fixture.h"

#include "model/report_file/report_file.h"
#include "model/report_file/report_file_objects.h"
#include "objects/object_records.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>

namespace morv::test {
namespace {

// Each test gets its own report file, because the eval verb runs in a separate process and can see
// only what was saved to disk. The examples are qta = 2, prezzo = 10 and cliente = Esempio, and
// totale is the formula qta*prezzo.
class MrvtoolEvalTest : public FormulaTest {
protected:
    void SetUp() override {
        FormulaTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so a tool that was not built
        // is reported here with its path.
        ASSERT_TRUE(QFileInfo(mrvtool_path()).isExecutable()) << mrvtool_path().toStdString();
        install_report_file_format();
        g->dont_write_version = true;
        variable("qta", "", value_types::number).example_value = "2";
        // A column header above its variable: first in processing order, same name.
        fixed_text("Prezzo");
        variable("prezzo", "", value_types::number).example_value = "10";
        variable("cliente", "").example_value = "Esempio";
        formula_object("totale", "qta*prezzo", value_types::number);
        report = temp_dir() + "/ordine.mrv";
        ASSERT_TRUE(g->save_report(report));
    }
    void TearDown() override {
        // The codec and the format are registered outside the fixture, so they are cleared here
        // before the base class tears down.
        set_object_record_codec(nullptr);
        set_report_file_format(nullptr);
        FormulaTest::TearDown();
    }
    QString report;
};

// The given values must reach variables named inside a formula object: totale is 3*2.5 = 7.5, plus
// 1 gives 8.5.
TEST_F(MrvtoolEvalTest, PrintsTheValue) {
    const tool_run run =
        run_mrvtool({"eval", report, "totale+1", "-s", "qta=3", "-s", "prezzo=2.5"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "8.5\n");
    const tool_run text = run_mrvtool({"eval", report, "\"Sig. \"+cliente", "-s", "cliente=Rossi"});
    EXPECT_EQ(text.out, "Sig. Rossi\n");
}

TEST_F(MrvtoolEvalTest, NamesAddressVariablesNotTextsOfTheSameName) {
    // The option's name differs from the variable in case and equals the fixed text exactly, yet
    // the variable takes the 7.
    const tool_run run = run_mrvtool({"eval", report, "prezzo*2", "-s", "Prezzo=7"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "14\n");
    // In check mode too the given value replaces the example.
    EXPECT_EQ(run_mrvtool({"eval", report, "prezzo*2", "-s", "prezzo=7", "--check"}).out, "14\n");
    // A formula may be given a value when no variable has its name.
    EXPECT_EQ(run_mrvtool({"eval", report, "totale+1", "-s", "totale=99"}).out, "100\n");
}

TEST_F(MrvtoolEvalTest, FormulasOfProductsAndParentheses) {
    EXPECT_EQ(run_mrvtool({"eval", report, "2*3+4*5"}).out, "26\n");
    EXPECT_EQ(run_mrvtool({"eval", report, "(2+3)*4"}).out, "20\n");
    // The leading empty word makes this a text formula, so the words chosen by IF can be its
    // result.
    EXPECT_EQ(run_mrvtool({"eval", report, "\"\"+IF(2*3+4*5=26;\"si\";\"no\")"}).out, "si\n");
}

TEST_F(MrvtoolEvalTest, CheckModeUsesTheExamples) {
    const tool_run run =
        run_mrvtool({"eval", report, "\"\"+cliente+\" \"+STRING(qta*prezzo)", "--check"});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, "Esempio 20\n");
}

TEST_F(MrvtoolEvalTest, FailuresGiveTheMessageAndStatusOne) {
    const tool_run run = run_mrvtool({"eval", report, "\"a\"+manca"});
    EXPECT_EQ(run.code, 1);
    // The tool writes plain \n line breaks, where the engine's own messages have \r\n.
    EXPECT_TRUE(run.err.contains("Il simbolo <manca> non è una variabile.\n\nUna formula"))
        << run.err.toStdString();
    EXPECT_EQ(run.out, "");
    const tool_run unknown = run_mrvtool({"eval", report, "1", "-s", "nessuno=1"});
    EXPECT_EQ(unknown.code, 1);
    EXPECT_TRUE(unknown.err.contains("mrvtool eval: Variabile <nessuno> non trovata\n"))
        << unknown.err.toStdString();
    EXPECT_EQ(unknown.out, "");
    // A missing formula is a usage error with status 2, distinct from the 1 of a failed
    // evaluation.
    EXPECT_EQ(run_mrvtool({"eval", report}).code, 2);
    EXPECT_TRUE(
        run_mrvtool({"eval", report, "ABORT(\"fermo\")"}).err.split('\n').contains("fermo"));
}

} // namespace
} // namespace morv::test
