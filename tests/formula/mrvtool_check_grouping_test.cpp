// The report tool's check warns about every formula whose "*" and "/" chain now groups
// from the left and computes another value.

#include "formula_fixture.h"
#include "testkit/mrvtool_run.h"

#include "model/report_file/report_file.h"
#include "model/report_file/report_file_objects.h"
#include "model/sezione.h"
#include "objects/object_records.h"

#include <QFileInfo>

namespace morv::test {
namespace {

// Adds the report file format and the object record codec to the formula fixture, so that a report
// built in memory can be saved and then read by the tool from its file.
class MrvtoolCheckGroupingTest : public FormulaTest {
protected:
    void SetUp() override {
        // Has to come first, because it creates g, which is used below.
        FormulaTest::SetUp();
        install_report_file_format();
        g->dont_write_version = true;
    }
    void TearDown() override {
        // Both are taken out before the base class drops the report, in the reverse order of the
        // set-up.
        set_object_record_codec(nullptr);
        set_report_file_format(nullptr);
        FormulaTest::TearDown();
    }
    QString save(const QString& name) {
        const QString path = temp_dir() + "/" + name;
        EXPECT_TRUE(g->save_report(path));
        return path;
    }
};

TEST_F(MrvtoolCheckGroupingTest, NamesPageSectionAndObjectOfEveryChangedFormula) {
    variable("qta", "", value_types::number);
    variable("prezzo", "", value_types::number);
    // From the left 10 / 4 / 2 is 1.25, from the right 10 / (4 / 2) is 5, so this formula must be
    // named. In the next one the product comes first, and both groupings give the same value.
    formula_object("media", "qta/prezzo/2", value_types::number);
    formula_object("invariata", "qta*prezzo/2", value_types::number);
    // Print conditions are examined like formulas, and the caption of a fixed text serves as its
    // object name in the warning.
    fixed_text("Nota").common.print_if = "qta/prezzo*100>5";
    const QString section = current_page().section(1)->name();
    const QString report = save("catene.mrv");

    const tool_run run = run_mrvtool({"check", report});
    // Warnings leave the exit code at 0; the report still counts as valid.
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    // One OK line and two warnings; a fourth line would mean that "invariata" was reported as
    // well.
    ASSERT_EQ(lines.size(), 3) << run.out.toStdString();
    EXPECT_EQ(lines[0], report + ": OK, versione " + QString::number(g->report_version));
    const QString where = report + ": attenzione: pagina 1, sezione <" + section + ">, oggetto <";
    EXPECT_EQ(lines[1], where + "media>: la formula <qta/prezzo/2> calcola ora le catene di * e / "
                                "da sinistra (10 / 4 / 2 = 1.25): il suo valore cambia");
    EXPECT_EQ(lines[2], where + "Nota>: la condizione di stampa <qta/prezzo*100>5> calcola ora le "
                                "catene di * e / da sinistra (10 / 4 / 2 = 1.25): il suo valore "
                                "cambia");
}

TEST_F(MrvtoolCheckGroupingTest, ReportsWithoutSuchChainsGetNoWarning) {
    variable("qta", "", value_types::number);
    // Neither part depends on the grouping: qta*2/4 multiplies first, and the parentheses keep
    // qta/2 apart from the multiplication by 3.
    formula_object("doppio", "qta*2/4+(qta/2)*3", value_types::number);
    const QString report = save("pulito.mrv");
    const tool_run run = run_mrvtool({"check", report});
    EXPECT_EQ(run.code, 0);
    EXPECT_FALSE(run.out.contains("attenzione")) << run.out.toStdString();
}

} // namespace
} // namespace morv::test
