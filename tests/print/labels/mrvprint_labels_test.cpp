// The command-line host's label runs: two real mrvprint runs of 5 and 4 labels on a 3 x 8
// sheet in full-sheet mode, the second starting where the first left the sheet; the start
// position given, the sheet ejected, and without full-sheet mode a new sheet every run.

#include "label_fixture.h"

#include "testkit/mrvtool_run.h"

#include <algorithm>

namespace morv {
namespace {

// Prints a label report by starting the real host as a separate process, then measures where the
// printed words lie in the PDFs. A test first changes the report in memory if it needs to, then
// calls save(), because the host reads the file at report and knows nothing of the objects here.
// mrvprint() returns the exit code and stderr, in_order() sorts the words found, and position_of()
// turns a distance into a row and column. The next free label carries over from one run to the
// next, so the order of runs within a test matters.
class MrvprintLabelsTest : public test::LabelTest {
protected:
    void SetUp() override {
        LabelTest::SetUp();
        nome->caption = QStringLiteral("nome");
        g->dont_write_version = true;
        report = test::temp_dir() + QStringLiteral("/indirizzi.mrv");
    }
    void save() {
        ASSERT_TRUE(g->save_report(report)) << test::script().texts().join(QLatin1Char('|'));
    }

    test::tool_run mrvprint(const QString& word, const QStringList& options, const QString& pdf) {
        // The word reaches the host as part of one argument without a shell, so it needs no
        // quoting. The options go before the report, which stands last.
        QStringList args{QStringLiteral("-s"), QStringLiteral("nome=") + word,
                         QStringLiteral("-s"), QStringLiteral("peso=1"),
                         QStringLiteral("-o"), pdf};
        args << options << report;
        return test::run_program(QStringLiteral(MRVPRINT_PATH), args);
    }

    // The words of a PDF in reading order.
    static std::vector<test::pdf_word> in_order(std::vector<test::pdf_word> words) {
        // Words whose heights differ by at most 1 mm count as one line and are ordered by x. This
        // is a consistent order only while separate lines lie well apart, as label rows 35 mm from
        // each other do.
        std::sort(words.begin(), words.end(), [](const auto& a, const auto& b) {
            return std::abs(a.y - b.y) > 1 ? a.y < b.y : a.x < b.x;
        });
        return words;
    }

    // The label position of a word, from the first word of a reference PDF at row 1,
    // column 1 and the sheet's pitch (0.2 mm of tolerance either way).
    static std::optional<label_position> position_of(const test::pdf_word& word,
                                                     const test::pdf_word& first) {
        // With a pitch of 65 mm across and 35 mm down, at most one of the 24 cells fits within 0.2
        // mm. A word 130 mm to the right and 35 mm below the first gives row 2, column 3; a word
        // off the grid gives no value, which equals no expected position.
        for (int row = 1; row <= 8; ++row)
            for (int column = 1; column <= 3; ++column) {
                const auto [dx, dy] = offset_mm({row, column});
                if (std::abs(word.x - first.x - dx) <= 0.2 &&
                    std::abs(word.y - first.y - dy) <= 0.2)
                    return label_position{row, column};
            }
        return std::nullopt;
    }

    QString report;
};

TEST_F(MrvprintLabelsTest, TheSecondRunStartsWhereTheFirstLeftTheSheet) {
    save();
    const QString one = test::temp_dir() + QStringLiteral("/uno.pdf");
    const QString two = test::temp_dir() + QStringLiteral("/due.pdf");
    const test::tool_run first = mrvprint(QStringLiteral("primo"), {"--labels", "5"}, one);
    ASSERT_EQ(first.code, 0) << first.err;
    // Five labels use positions 1 to 5, and the host names the next free one on stderr.
    EXPECT_TRUE(first.err.contains(QStringLiteral("posizione 6"))) << first.err;
    const test::tool_run second = mrvprint(QStringLiteral("secondo"), {"--labels", "4"}, two);
    ASSERT_EQ(second.code, 0) << second.err;

    const auto firsts = in_order(test::words_of(test::pdf_words(one), QStringLiteral("primo")));
    const auto seconds = in_order(test::words_of(test::pdf_words(two), QStringLiteral("secondo")));
    ASSERT_EQ(firsts.size(), 5u);
    ASSERT_EQ(seconds.size(), 4u);
    // Labels fill a row before going down: label n is at row (n - 1) / 3 + 1, column (n - 1) % 3 +
    // 1, so label 5 is at row 2, column 2.
    const label_position expected_first[] = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}};
    for (std::size_t i = 0; i < firsts.size(); ++i)
        EXPECT_EQ(position_of(firsts[i], firsts[0]), expected_first[i]) << "label " << i + 1;
    // Positions 6 to 9, measured from the first run's label 1, since the second run has no word at
    // row 1, column 1 to measure from.
    const label_position expected_second[] = {{2, 3}, {3, 1}, {3, 2}, {3, 3}};
    for (std::size_t i = 0; i < seconds.size(); ++i)
        EXPECT_EQ(position_of(seconds[i], firsts[0]), expected_second[i]) << "label " << i + 6;
    // Column 3 of row 2, measured.
    EXPECT_NEAR(seconds[0].x - firsts[0].x, 2 * (6.3 + 0.2) * 10, 0.2);
    EXPECT_NEAR(seconds[0].y - firsts[0].y, (3.4 + 0.1) * 10, 0.2);
}

TEST_F(MrvprintLabelsTest, StartLabelAndEjectChooseTheSheetsPosition) {
    save();
    const QString pdf = test::temp_dir() + QStringLiteral("/e.pdf");
    const QString reference = test::temp_dir() + QStringLiteral("/r.pdf");
    // This run gives the word at row 1, column 1 that the later distances start from, and its
    // --eject makes the next run begin on a fresh sheet.
    ASSERT_EQ(mrvprint(QStringLiteral("rif"), {"--labels", "1", "--eject"}, reference).code, 0);
    const auto ref = test::words_of(test::pdf_words(reference), QStringLiteral("rif"));
    ASSERT_EQ(ref.size(), 1u);

    // --eject left a new sheet; --start-label 8 is row 3, column 2.
    const test::tool_run at8 =
        mrvprint(QStringLiteral("otto"), {"--start-label", "8", "--labels", "2"}, pdf);
    ASSERT_EQ(at8.code, 0) << at8.err;
    auto words = in_order(test::words_of(test::pdf_words(pdf), QStringLiteral("otto")));
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(position_of(words[0], ref[0]), (label_position{3, 2}));
    EXPECT_EQ(position_of(words[1], ref[0]), (label_position{3, 3}));

    // The next run goes on at 10, then --eject ends the sheet and the one after starts at 1.
    ASSERT_EQ(mrvprint(QStringLiteral("dieci"), {"--eject"}, pdf).code, 0);
    words = test::words_of(test::pdf_words(pdf), QStringLiteral("dieci"));
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(position_of(words[0], ref[0]), (label_position{4, 1}));
    ASSERT_EQ(mrvprint(QStringLiteral("nuovo"), {}, pdf).code, 0);
    words = test::words_of(test::pdf_words(pdf), QStringLiteral("nuovo"));
    ASSERT_EQ(words.size(), 1u);
    EXPECT_EQ(position_of(words[0], ref[0]), (label_position{1, 1}));

    // 3 columns by 8 rows make 24 labels, so 25 is the first start position refused. That is a
    // failed run with code 1, while a count that is no number is a command line error with code 2.
    const test::tool_run outside = mrvprint(QStringLiteral("x"), {"--start-label", "25"}, pdf);
    EXPECT_EQ(outside.code, 1);
    EXPECT_TRUE(outside.err.contains(QStringLiteral("il foglio ha 24 etichette"))) << outside.err;
    const test::tool_run wrong = mrvprint(QStringLiteral("x"), {"--labels", "tre"}, pdf);
    EXPECT_EQ(wrong.code, 2);
}

TEST_F(MrvprintLabelsTest, WithoutFullSheetModeEveryRunStartsANewSheet) {
    // Must come before save(), or the host would read a report still in full-sheet mode.
    misure().pagina_intera = false;
    save();
    const QString pdf = test::temp_dir() + QStringLiteral("/s.pdf");
    const QString reference = test::temp_dir() + QStringLiteral("/r.pdf");
    ASSERT_EQ(mrvprint(QStringLiteral("uno"), {"--labels", "5"}, reference).code, 0);
    const test::tool_run again = mrvprint(QStringLiteral("due"), {"--labels", "4"}, pdf);
    ASSERT_EQ(again.code, 0) << again.err;
    const auto ref = in_order(test::words_of(test::pdf_words(reference), QStringLiteral("uno")));
    const auto words = in_order(test::words_of(test::pdf_words(pdf), QStringLiteral("due")));
    ASSERT_EQ(words.size(), 4u);
    // In full-sheet mode this label would follow the five before it, at row 2, column 3.
    EXPECT_EQ(position_of(words[0], ref[0]), (label_position{1, 1}));
}

TEST_F(MrvprintLabelsTest, PointsInANumericVariableFailTheRun) {
    save();
    const QString pdf = test::temp_dir() + QStringLiteral("/p.pdf");
    // Started directly because mrvprint() passes its own peso=1.
    const test::tool_run run = test::run_program(
        QStringLiteral(MRVPRINT_PATH), {"-s", "peso=1.000", "-o", pdf, "--labels", "2", report});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(run.err.contains(QStringLiteral("la variabile numerica <peso> non può contenere "
                                                "punti.")))
        << run.err;
    EXPECT_FALSE(QFileInfo::exists(pdf));
}

} // namespace
} // namespace morv
