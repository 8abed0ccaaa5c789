// The sheet's geometry: where the queue puts the next label, the order of positions and
// each label's origin.

#include "label_fixture.h"

#include "print/labels/label_run.h"

#include "platform/ini_file.h"

namespace morv {
namespace {

// Checks the arithmetic that places labels on a sheet, the reading of a typed count, and the
// fields a label_run offers and remembers. The plain tests fill a label_sheet by hand; those on
// the fixture use the report it builds and the ini file, where one run leaves values for the next.
TEST(LabelSheet, TheQueuePutsTheNextLabelRowByRow) {
    label_sheet sheet;
    sheet.across = 3;
    sheet.down = 8;
    struct expected {
        int queued;
        label_position at;
    };
    const expected cases[] = {{0, {1, 1}}, {1, {1, 2}},  {2, {1, 3}}, {3, {2, 1}},
                              {5, {2, 3}}, {23, {8, 3}}, {24, {1, 1}}};
    // The row comes from queued / 3 and the column from the remainder, both counted from 1: 23
    // gives row 8, column 3. After 24 the place is row 1, column 1 again, which has no labels
    // before it, so the way back yields 24 % 24 = 0.
    for (const expected& c : cases) {
        EXPECT_EQ(position_after(c.queued, sheet), c.at) << c.queued;
        EXPECT_EQ(labels_before(c.at, sheet), c.queued % 24) << c.queued;
    }
    EXPECT_EQ(next_position({1, 3}, sheet), (label_position{2, 1}));
    EXPECT_EQ(next_position({8, 3}, sheet), (label_position{1, 1}));
    EXPECT_EQ(next_position({4, 2}, sheet), (label_position{4, 3}));
}

TEST(LabelSheet, OriginsStepByLabelAndGap) {
    label_sheet sheet;
    sheet.across = 3;
    sheet.down = 8;
    sheet.width = 6.3;
    sheet.height = 3.4;
    sheet.gap_x = 0.2;
    sheet.gap_y = 0.1;
    sheet.margin_left = 0.5;
    sheet.margin_top = 1;
    // Column 3 is two steps of 6.3 + 0.2 cm past the left margin, so 13.5 cm; row 2 is one step of
    // 3.5 cm past the top margin, so 4.5 cm.
    const label_origin o = origin_of({2, 3}, sheet);
    EXPECT_DOUBLE_EQ(o.left, 0.5 + 2 * 6.5);
    EXPECT_DOUBLE_EQ(o.top, 1 + 3.5);
    EXPECT_EQ(sheet_text(sheet), QStringLiteral("(foglio: 24 etichette)"));
}

TEST(LabelSheet, CountOfLabelsToPrint) {
    EXPECT_EQ(label_count_of(QString()), 1);
    EXPECT_EQ(label_count_of(QStringLiteral("  ")), 1);
    EXPECT_EQ(label_count_of(QStringLiteral(" 12 ")), 12);
    EXPECT_EQ(label_count_of(QStringLiteral("0")), 0);
    // Blanks are accepted around a number but not inside it; a sign, a point or an exponent also
    // refuses the whole text.
    for (const char* bad : {"x", "2.5", "-1", "1e3", "3 4"})
        EXPECT_FALSE(label_count_of(QString::fromLatin1(bad))) << bad;
}

class LabelValuesTest : public test::LabelTest {};

TEST_F(LabelValuesTest, TheFieldsAreTheVariablesAndFormulasOfThePageInListOrder) {
    const std::vector<label_field> fields = label_fields();
    ASSERT_EQ(fields.size(), 3u);
    EXPECT_EQ(fields[0].name, QStringLiteral("nome"));
    EXPECT_FALSE(fields[0].formula);
    EXPECT_FALSE(fields[0].numeric);
    EXPECT_EQ(fields[1].name, QStringLiteral("peso"));
    EXPECT_TRUE(fields[1].numeric);
    EXPECT_EQ(fields[2].name, QStringLiteral("doppio"));
    EXPECT_TRUE(fields[2].formula);
}

TEST_F(LabelValuesTest, ValuesAreRememberedForTheSameReportOnly) {
    {
        label_run run(*g);
        run.fields[0].text = QStringLiteral("Rossi");
        run.fields[1].text = QStringLiteral("12");
        run.remember_values();
    }
    IniFile ini = morvane_ini();
    EXPECT_EQ(ini.read_string(QStringLiteral("last values"), QStringLiteral("filename")),
              g->file_name);
    EXPECT_EQ(ini.read_string(QStringLiteral("last values"), QStringLiteral("nome")),
              QStringLiteral("Rossi"));
    {
        label_run again(*g);
        EXPECT_EQ(again.fields[0].text, QStringLiteral("Rossi"));
        EXPECT_EQ(again.fields[1].text, QStringLiteral("12"));
        EXPECT_TRUE(again.fields[2].text.isEmpty());
    }
    g->file_name = test::temp_dir() + QStringLiteral("/altro.mrv");
    {
        label_run other(*g);
        EXPECT_TRUE(other.fields[0].text.isEmpty());
    }
    // Making a run for another file name is enough to drop the whole section, so the old values
    // are gone for the first report too.
    EXPECT_FALSE(morvane_ini().section_exists(QStringLiteral("last values")));
}

} // namespace
} // namespace morv
