// Records that do not fit at the foot of a page: split between their fields or inside a long
// text, or moved whole when their fields keep together (their own option or their parent's).

#include "composition_fixture.h"

namespace morv::test {
namespace {

QString numbered(const QString& prefix, int i) {
    return prefix + QStringLiteral(" %1").arg(i, 2, 10, QLatin1Char('0'));
}

// A container (section 2, one record over the whole page) holding records of 6 cm (section
// 3): a title at 0.1 cm, a body at 3 cm that may run over many lines, a tail at 5 cm. The
// fourth record starts at 18 cm: its title fits, its body does not.
class RecordAtTheFoot : public CompositionTest {
protected:
    void build(bool container_keeps, bool records_keep) {
        // The page keeps its fields by default, and what it keeps its sections inherit.
        page().section(1)->dont_break_fields = false;
        cl_sezione& container = add_section(1, 0, 20, 20);
        container.dont_break_fields = container_keeps;
        container.dont_break_subsections = false;
        cl_sezione& record = add_section(2, 0, 20, 6);
        record.dont_break_fields = records_keep;
        record.dont_break_subsections = false;
        text(3, QStringLiteral("TITOLO"), 0.1);
        label_obj& body = text(3, QStringLiteral("CORPO"), 3);
        body.multi_line = true;
        body.common.push_down = true;
        text(3, QStringLiteral("CODA"), 5);
        rows.push_back({1, {}});
        rows.push_back({2, {}});
    }
    void record_row(int n, const QString& body) {
        rows.push_back({3,
                        {{QStringLiteral("TITOLO"), numbered(QStringLiteral("Titolo"), n)},
                         {QStringLiteral("CORPO"), body},
                         {QStringLiteral("CODA"), numbered(QStringLiteral("Coda"), n)}}});
    }
    static QString long_body(int lines) {
        QStringList out;
        for (int i = 1; i <= lines; ++i)
            out << numbered(QStringLiteral("corpo"), i);
        return out.join(QStringLiteral("\r\n"));
    }
    QStringList two_pages_text() {
        EXPECT_TRUE(paginate());
        EXPECT_EQ(run->page_count(), 2);
        const QString pdf = printed_pdf();
        return {pdf_page_text(pdf, 1), pdf_page_text(pdf, 2)};
    }
};

struct split_case {
    const char* label;
    int records_before; // short records above the one that splits
    int body_lines;     // lines of the splitting record's body
    int body_on_first;  // body lines expected on the first page
};

class SplitRecord : public RecordAtTheFoot, public ::testing::WithParamInterface<split_case> {};

// Every field of a split record is printed once: what fitted on the first page, the rest
// (only the rest) on the next.
TEST_P(SplitRecord, EachFieldOfASplitRecordPrintsOnOnePageOnly) {
    const split_case& c = GetParam();
    build(false, false);
    for (int n = 1; n <= c.records_before; ++n)
        record_row(n, numbered(QStringLiteral("breve"), n));
    const int n = c.records_before + 1;
    record_row(n, long_body(c.body_lines));
    const QStringList pages = two_pages_text();
    ASSERT_EQ(pages.size(), 2);
    const QString title = numbered(QStringLiteral("Titolo"), n);
    const QString tail = numbered(QStringLiteral("Coda"), n);
    EXPECT_EQ(pages[0].count(title), 1) << pages[0].toStdString();
    EXPECT_EQ(pages[1].count(title), 0) << pages[1].toStdString();
    EXPECT_EQ(pages[0].count(tail), 0) << pages[0].toStdString();
    EXPECT_EQ(pages[1].count(tail), 1) << pages[1].toStdString();
    int on_first = 0;
    for (int i = 1; i <= c.body_lines; ++i) {
        const QString line = numbered(QStringLiteral("corpo"), i);
        EXPECT_EQ(pages[0].count(line) + pages[1].count(line), 1) << line.toStdString();
        on_first += pages[0].contains(line) ? 1 : 0;
    }
    if (c.body_on_first >= 0) {
        EXPECT_EQ(on_first, c.body_on_first);
    } else {
        EXPECT_GT(on_first, 0);
        EXPECT_LT(on_first, c.body_lines);
    }
    // The placed copies say the same: the first page's copy continues, the second ends it.
    const auto first = placed(1, 3);
    const auto second = placed(2, 3);
    ASSERT_EQ(first.size(), std::size_t(n));
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(first.back()->last_page, -1);
    EXPECT_TRUE(hidden(*first.back(), QStringLiteral("CODA")));
    EXPECT_TRUE(hidden(*second.front(), QStringLiteral("TITOLO")));
    EXPECT_FALSE(hidden(*second.front(), QStringLiteral("CODA")));
    EXPECT_EQ(second.front()->last_page, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Splits, SplitRecord,
    ::testing::Values(
        // Fourth on the page: the body does not fit under the title and goes whole.
        split_case{"BetweenTitleAndBody", 3, 2, 0},
        // First on the page and forced: the body is cut where the page ends.
        split_case{"InsideALongBody", 0, 60, -1}),
    [](const ::testing::TestParamInfo<split_case>& info) { return info.param.label; });

struct keep_case {
    const char* label;
    bool container_keeps;
    bool records_keep;
    bool moves_whole;
};

class KeepFields : public RecordAtTheFoot, public ::testing::WithParamInterface<keep_case> {};

// Keeping the fields of a section on one page moves the record that does not fit whole to
// the next page; a record whose parent keeps its fields does the same.
TEST_P(KeepFields, ARecordThatKeepsItsFieldsTogetherMovesWhole) {
    const keep_case& c = GetParam();
    build(c.container_keeps, c.records_keep);
    for (int n = 1; n <= 4; ++n)
        record_row(n, numbered(QStringLiteral("corpo"), n));
    const QStringList pages = two_pages_text();
    ASSERT_EQ(pages.size(), 2);
    const QString title = numbered(QStringLiteral("Titolo"), 4);
    const QString body = numbered(QStringLiteral("corpo"), 4);
    const QString tail = numbered(QStringLiteral("Coda"), 4);
    EXPECT_EQ(pages[0].contains(title), !c.moves_whole) << pages[0].toStdString();
    EXPECT_EQ(pages[1].contains(title), c.moves_whole) << pages[1].toStdString();
    EXPECT_FALSE(pages[0].contains(body));
    EXPECT_TRUE(pages[1].contains(body));
    EXPECT_TRUE(pages[1].contains(tail));
    EXPECT_TRUE(pages[0].contains(numbered(QStringLiteral("Coda"), 3)));

    const auto first = placed(1, 3);
    ASSERT_EQ(first.size(), c.moves_whole ? 3u : 4u);
    const auto second = placed(2, 3);
    ASSERT_EQ(second.size(), 1u);
    EXPECT_EQ(second.front()->first_page, c.moves_whole ? 2 : 1);
    EXPECT_NEAR(second.front()->y, 0.0, 1e-6);
}

INSTANTIATE_TEST_SUITE_P(Options, KeepFields,
                         ::testing::Values(keep_case{"FieldsMayBreak", false, false, false},
                                           keep_case{"RecordKeepsItsFields", false, true, true},
                                           keep_case{"ParentKeepsItsFields", true, false, true}),
                         [](const ::testing::TestParamInfo<keep_case>& info) {
                             return info.param.label;
                         });

} // namespace
} // namespace morv::test
