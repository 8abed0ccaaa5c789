// Visibility rules across pages: rules 2..5 by the logical page's first and last physical
// page, rules 6..9 by the first and last page of the record each copy belongs to.

#include "composition_fixture.h"

namespace morv::test {
namespace {

class CompositionVisibility : public CompositionTest {};

TEST_F(CompositionVisibility, RulesShowAndHideObjectsOnTheRightPages) {
    for (int rule = 2; rule <= 5; ++rule)
        text(1, QStringLiteral("R%1").arg(rule), 19.5, 0.5, 0.2 + 2 * (rule - 2), 1.8)
            .set_visibility_rule(rule);
    page().section(1)->height = 20;
    cl_sezione& record = add_section(1, 0, 19.5, 1.5);
    record.dont_break_subsections = false;
    record.reprint = true;
    for (int rule = 6; rule <= 9; ++rule)
        text(2, QStringLiteral("R%1").arg(rule), 0.1, 0.5, 0.2 + 2 * (rule - 6), 1.8)
            .set_visibility_rule(rule);
    add_section(2, 1, 0.5, 0.5);
    text(3, QStringLiteral("RIGA"), 0.02, 0.45, 10, 6);

    rows.push_back({1, {}});
    auto add_record = [this](int lines) {
        std::map<QString, QString> header;
        for (int rule = 6; rule <= 9; ++rule)
            header[QStringLiteral("R%1").arg(rule)] = QStringLiteral("R%1").arg(rule);
        rows.push_back({2, header});
        for (int i = 1; i <= lines; ++i)
            rows.push_back({3, {{QStringLiteral("RIGA"), QStringLiteral("riga")}}});
    };
    for (int rule = 2; rule <= 5; ++rule)
        rows.front().values[QStringLiteral("R%1").arg(rule)] = QStringLiteral("R%1").arg(rule);
    add_record(50); // pages 1 and 2
    add_record(1);  // page 2
    add_record(60); // pages 2, 3 and 4

    ASSERT_TRUE(paginate());
    ASSERT_EQ(run->page_count(), 4);
    // Record copies: first and last page as composition left them.
    EXPECT_EQ(placed(1, 2).size(), 1u);
    ASSERT_EQ(placed(2, 2).size(), 3u);
    EXPECT_EQ(placed(2, 2)[0]->last_page, 2);
    EXPECT_EQ(placed(2, 2)[2]->last_page, -1);
    EXPECT_EQ(placed(4, 2).front()->first_page, 2);

    const QStringList pdf = printed_pages_text();
    ASSERT_EQ(pdf.size(), 4);
    struct expected {
        int page;
        QString rule;
        int count;
    };
    const std::vector<expected> table{
        {1, "R2", 1}, {2, "R2", 0}, {4, "R2", 0},               // only on the first page
        {1, "R3", 0}, {3, "R3", 0}, {4, "R3", 1},               // only on the last page
        {1, "R4", 0}, {2, "R4", 1}, {4, "R4", 1},               // not on the first page
        {1, "R5", 1}, {3, "R5", 1}, {4, "R5", 0},               // not on the last page
        {1, "R6", 1}, {2, "R6", 2}, {3, "R6", 0}, {4, "R6", 0}, // record's first page
        {1, "R7", 0}, {2, "R7", 1}, {3, "R7", 1}, {4, "R7", 1}, // not the record's first
        {1, "R8", 0}, {2, "R8", 2}, {3, "R8", 0}, {4, "R8", 1}, // record's last page
        {1, "R9", 1}, {2, "R9", 1}, {3, "R9", 1}, {4, "R9", 0}, // not the record's last
    };
    for (const expected& e : table)
        EXPECT_EQ(pdf[e.page - 1].count(e.rule), e.count)
            << "page " << e.page << " " << e.rule.toStdString();
}

} // namespace
} // namespace morv::test
