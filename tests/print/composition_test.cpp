// Page composition on small reports with known records: where the snapshots land, what
// each physical page shows in the PDF.

#include "composition_fixture.h"

#include "print/section_print_objects.h"
#include "testkit/param_names.h"

namespace morv::test {
namespace {

// The two-digit padding keeps one label from being a prefix of another: unpadded, a search for
// "riga 1" would also match "riga 15", and the contains and indexOf checks on the page text would
// mislead.
QString riga(int i) {
    return QStringLiteral("riga %1").arg(i, 2, 10, QLatin1Char('0'));
}

// Adds nothing to CompositionTest; TEST_F takes the suite name from the class, so the plain
// composition tests run under this name.
class Composition : public CompositionTest {};

TEST_F(Composition, RecordsFlowOntoFollowingPagesUnderTheRepeatedPageHeader) {
    text(1, QStringLiteral("TITOLO"), 0.2);
    add_section(1, 2, 15, 1);
    text(2, QStringLiteral("RIGA"), 0.1);
    // The title's value sits in the single section 1 row, yet it is expected on all three pages:
    // the main section's objects are drawn again on each page its children run onto.
    rows.push_back({1, {{QStringLiteral("TITOLO"), QStringLiteral("Elenco clienti")}}});
    for (int i = 1; i <= 40; ++i)
        rows.push_back({2, {{QStringLiteral("RIGA"), riga(i)}}});

    ASSERT_TRUE(paginate());
    // The slot of 15 cm takes 15 records of 1 cm, so 40 records split as 15, 15 and 10 over three
    // pages.
    ASSERT_EQ(run->page_count(), 3);
    const auto first = placed(1, 2);
    ASSERT_EQ(first.size(), 15u);
    // The first record sits at the slot's top, 2 cm, and the fifteenth at 2 + 14 = 16 cm.
    EXPECT_NEAR(first.front()->y, 2.0, 1e-6);
    EXPECT_NEAR(first.back()->y, 16.0, 1e-6);
    EXPECT_EQ(value(*placed(2, 2).front(), QStringLiteral("RIGA")), riga(16));
    EXPECT_EQ(placed(3, 2).size(), 10u);

    const QStringList pdf = printed_pages_text();
    // Must be an ASSERT, since the checks below index pdf[0] to pdf[2].
    ASSERT_EQ(pdf.size(), 3);
    for (const QString& p : pdf)
        EXPECT_TRUE(p.contains(QStringLiteral("Elenco clienti")));
    EXPECT_TRUE(pdf[0].contains(riga(15)));
    EXPECT_FALSE(pdf[0].contains(riga(16)));
    EXPECT_TRUE(pdf[2].contains(riga(40)));
    // Rows are drawn top to bottom in record order.
    EXPECT_LT(pdf[1].indexOf(riga(16)), pdf[1].indexOf(riga(30)));
}

// One setting of the slot and the shift in centimetres it should give the object below; negative
// is upward.
struct slot_case {
    bool fill_tutto;
    double footer_shift;
};

class ChildSlot : public CompositionTest, public ::testing::WithParamInterface<slot_case> {};

// Three records of 1 cm in a slot of 5 cm: the empty part closes up unless the slot fills
// its whole space.
TEST_P(ChildSlot, ObjectsBelowAShortChildMoveUpUnlessItFillsItsSpace) {
    add_section(1, 1, 5, 1).fill_tutto = GetParam().fill_tutto;
    text(2, QStringLiteral("RIGA"), 0.1);
    // At 7 cm the footer lies below the slot, which covers 1 to 6 cm, so it is an object the
    // closing of the slot can move.
    text(1, QStringLiteral("PIEDE"), 7);
    rows.push_back({1, {{QStringLiteral("PIEDE"), QStringLiteral("totale elenco")}}});
    for (int i = 1; i <= 3; ++i)
        rows.push_back({2, {{QStringLiteral("RIGA"), riga(i)}}});

    ASSERT_TRUE(paginate());
    ASSERT_EQ(run->page_count(), 1);
    const cl_print_section& main = *placed(1, 1).front();
    objs_type* footer =
        objects_manager().find_by_name_in(page(), QStringLiteral("PIEDE"), any_kind);
    // Composed values are looked up by the object's index on the page, not by its name, hence the
    // two-step search.
    const cl_print_campo* v = main.value_of(objects_manager().index_of_record(footer, page()));
    ASSERT_NE(v, nullptr);
    EXPECT_NEAR(v->top_shift, GetParam().footer_shift, 1e-6);
    const QString pdf = printed_pages_text().value(0);
    EXPECT_TRUE(pdf.contains(QStringLiteral("totale elenco"))) << pdf;
}

// Three records of 1 cm leave 5 - 3 = 2 cm of the slot unused, so the footer shifts by -2.0, or by
// 0.0 when the slot keeps its full height.
INSTANTIATE_TEST_SUITE_P(Slots, ChildSlot,
                         ::testing::Values(slot_case{false, -2.0}, slot_case{true, 0.0}),
                         [](const ::testing::TestParamInfo<slot_case>& info) {
                             // Both branches decay to const char*, which the std::string wraps
                             // because the generator has to return one. googletest accepts only
                             // unique names made of letters, digits and underscores.
                             return std::string(info.param.fill_tutto ? "FillTutto"
                                                                      : "NoFillTutto");
                         });

TEST_F(Composition, AMainSectionObjectBeyondThePageStopsThePrintNamingIt) {
    // The top lies past the 20 cm that a full page holds in these tests, and the same figure must
    // come back in the message as the position.
    text(1, QStringLiteral("ENORME"), 20.32);
    rows.push_back({1, {}});

    EXPECT_FALSE(paginate());
    const QStringList texts = script().texts();
    // Guards the front() calls below, which are undefined on an empty list.
    ASSERT_FALSE(texts.isEmpty());
    // The detailed message has to come first; the general failure text checked at the end may
    // stand anywhere in the list.
    EXPECT_EQ(texts.front(),
              QStringLiteral("Pagina logica: 1\r\nPagina fisica: 1\r\nOggetto: ENORME\r\n"
                             "posizione: 20.32\r\n\r\nLa sezione principale del formato di "
                             "stampa deborda dai margini.\r\nCorreggere il formato di stampa "
                             "o le impostazioni di configurazione"));
    EXPECT_EQ(script().shown().front().caption, QStringLiteral("MORVANE"));
    EXPECT_TRUE(texts.contains(QStringLiteral("Stampa fallita")));
}

// An invoice (section 2) with its lines (section 3): the second invoice does not fit
// under the first one.
class GroupOfLines : public CompositionTest {
protected:
    // Fills rows parent first, each invoice followed by its own lines. Invoice A takes 1 cm of
    // header and 10 of lines, 11 in all; B needs 1 + 12 = 13. Together that is 24 cm against a
    // page of 20, so B has to move or split. Changing either line count alters the figures both
    // tests expect.
    void build(bool keep_subsections, bool reprint) {
        // The group height of an invoice includes the slot of its lines.
        cl_sezione& invoice = add_section(1, 0, 20, 19);
        invoice.dont_break_subsections = keep_subsections;
        invoice.reprint = reprint;
        text(2, QStringLiteral("FATTURA"), 0.1);
        add_section(2, 1, 18, 1);
        text(3, QStringLiteral("RIGA"), 0.1);
        rows.push_back({1, {}});
        rows.push_back({2, {{QStringLiteral("FATTURA"), QStringLiteral("Fattura A")}}});
        for (int i = 1; i <= 10; ++i)
            rows.push_back({3, {{QStringLiteral("RIGA"), QStringLiteral("A ") + riga(i)}}});
        rows.push_back({2, {{QStringLiteral("FATTURA"), QStringLiteral("Fattura B")}}});
        for (int i = 1; i <= 12; ++i)
            rows.push_back({3, {{QStringLiteral("RIGA"), QStringLiteral("B ") + riga(i)}}});
    }
};

TEST_F(GroupOfLines, AGroupThatKeepsItsSubsectionsTogetherMovesWholeToTheNextPage) {
    build(true, false);
    ASSERT_TRUE(paginate());
    ASSERT_EQ(run->page_count(), 2);
    ASSERT_EQ(placed(1, 2).size(), 1u);
    EXPECT_EQ(placed(1, 3).size(), 10u);
    EXPECT_EQ(value(*placed(2, 2).front(), QStringLiteral("FATTURA")), QStringLiteral("Fattura B"));
    // B starts at the very top of the page, with all 12 lines after it, so no part of the group
    // stayed behind under A.
    EXPECT_NEAR(placed(2, 2).front()->y, 0.0, 1e-6);
    EXPECT_EQ(placed(2, 3).size(), 12u);

    const QStringList pdf = printed_pages_text();
    ASSERT_EQ(pdf.size(), 2);
    EXPECT_FALSE(pdf[0].contains(QStringLiteral("Fattura B")));
    EXPECT_TRUE(pdf[1].contains(QStringLiteral("B riga 12")));
}

// Pairs the reprint option with whether the invoice's own heading shows again on the page where
// its lines go on.
struct continuation_case {
    bool reprint;
    bool header_on_second_page;
};

class Continuation : public GroupOfLines,
                     public ::testing::WithParamInterface<continuation_case> {};

TEST_P(Continuation, AGroupThatMaySplitContinuesOnTheNextPage) {
    build(false, GetParam().reprint);
    ASSERT_TRUE(paginate());
    ASSERT_EQ(run->page_count(), 2);
    // Invoice B starts under A (11 cm) and keeps 8 lines there.
    ASSERT_EQ(placed(1, 2).size(), 2u);
    EXPECT_NEAR(placed(1, 2)[1]->y, 11.0, 1e-6);
    EXPECT_EQ(placed(1, 3).size(), 18u);
    // A last page of -1 marks a copy whose record goes on to a later page.
    EXPECT_EQ(placed(1, 2)[1]->last_page, -1);
    ASSERT_EQ(placed(2, 3).size(), 4u);
    EXPECT_EQ(value(*placed(2, 3).front(), QStringLiteral("RIGA")), QStringLiteral("B ") + riga(9));
    // The continuation has a copy of the invoice on page 2 whether or not it is reprinted; the
    // option decides only if the heading is drawn. The copy keeps the page where the record began
    // and closes it on this one.
    const cl_print_section& again = *placed(2, 2).front();
    EXPECT_EQ(again.first_page, 1);
    EXPECT_EQ(again.last_page, 2);

    const QStringList pdf = printed_pages_text();
    ASSERT_EQ(pdf.size(), 2);
    EXPECT_TRUE(pdf[0].contains(QStringLiteral("B riga 08")));
    EXPECT_TRUE(pdf[1].contains(QStringLiteral("B riga 09")));
    EXPECT_EQ(pdf[1].contains(QStringLiteral("Fattura B")), GetParam().header_on_second_page);
}

INSTANTIATE_TEST_SUITE_P(Reprint, Continuation,
                         ::testing::Values(continuation_case{false, false},
                                           continuation_case{true, true}),
                         [](const ::testing::TestParamInfo<continuation_case>& info) {
                             return std::string(info.param.reprint ? "Reprint" : "NoReprint");
                         });

TEST_F(Composition, ASectionThatIsNotPrintedTakesNoSpace) {
    cl_sezione& hidden_section = add_section(1, 1, 5, 1);
    hidden_section.dont_print = true;
    text(2, QStringLiteral("RIGA"), 0.1);
    text(1, QStringLiteral("PIEDE"), 7);
    rows.push_back({1, {{QStringLiteral("PIEDE"), QStringLiteral("chiusura")}}});
    // The hidden section still gets a record, so its absence below comes from dont_print and not
    // from a lack of data.
    rows.push_back({2, {{QStringLiteral("RIGA"), QStringLiteral("invisibile")}}});
    ASSERT_TRUE(paginate());
    EXPECT_TRUE(placed(1, 2).empty());
    const QString pdf = printed_pages_text().value(0);
    EXPECT_TRUE(pdf.contains(QStringLiteral("chiusura")));
    EXPECT_FALSE(pdf.contains(QStringLiteral("invisibile")));
}

TEST_F(Composition, TheThousandAndTwentyFifthPageStopsThePrint) {
    // Each record is as tall as the page, so record i needs page i and the 1025th record asks for
    // one page more than the limit.
    add_section(1, 0, 20, 20);
    text(2, QStringLiteral("RIGA"), 0.1);
    rows.push_back({1, {}});
    for (int i = 1; i <= 1025; ++i)
        rows.push_back({2, {{QStringLiteral("RIGA"), QString::number(i)}}});
    EXPECT_FALSE(paginate());
    EXPECT_TRUE(script().texts().contains(QStringLiteral("Troppe pagine - max 1024")));
}

// Growth rows: entries with equal bottoms are one row and move what follows by the
// largest growth of the row.
TEST(CompositionGrowth, EntriesWithEqualBottomsGrowAsOneRow) {
    // The bottoms are 10 + 20 = 30 and 15 + 15 = 30 for the first two entries, which form one row,
    // and 50 + 10 = 60 for the third, which follows it.
    cl_section_print_objects t(1);
    t.add_object(1, 10, 20);
    t.add_object(2, 15, 15);
    t.add_object(3, 50, 10);
    t.set_growth(1, 1, 0.5);
    t.set_growth(1, 2, 1.2);
    EXPECT_DOUBLE_EQ(t.growth_of_entry(1, 3), 1.2);
    // Setting a growth replaces the earlier one. With entry 2 down from 1.2 to 0.3, the row's
    // largest becomes the 0.5 of entry 1, so a running maximum would fail here.
    t.set_growth(1, 2, 0.3);
    EXPECT_DOUBLE_EQ(t.growth_of_entry(1, 3), 0.5);
    // Another page has its own growth.
    EXPECT_DOUBLE_EQ(t.growth_of_entry(2, 3), 0.0);
}

} // namespace
} // namespace morv::test

namespace morv::test {
namespace {

// Reading records through the data layer's walk, on the embedded local database.
class Reading : public CompositionTest {
protected:
    // The walker is cleared after the base set-up, so that null is the setting each test starts
    // with and read_records goes through the data layer rather than the rows list.
    void SetUp() override {
        CompositionTest::SetUp();
        set_records_walker(nullptr);
    }
    // Reads the page from its main section and flattens the chain to section numbers in reading
    // order. The chain is local, so a test can change an option and call this again without
    // leftovers from the previous read.
    std::vector<int> sections_read() {
        cl_print_chain chain;
        the_job().current_page_index = 1;
        read_records(page(), *page().section(1), chain);
        std::vector<int> out;
        for (const cl_print_section& s : chain.list)
            out.push_back(s.section);
        return out;
    }
};

TEST_F(Reading, ARecordWhoseChildHasNoRecordsIsDroppedWhenItAsksForThem) {
    add_section(1, 1, 5, 1).sql_select = QStringList{QStringLiteral("SELECT 1 AS uno")};
    cl_sezione& child = add_section(2, 0.5, 1, 1);
    child.stampa_anche_se_vuota = false;
    // UNION drops duplicate rows, but 1 and 2 differ, so the child yields two records.
    child.sql_select = QStringList{QStringLiteral("SELECT 1 AS due UNION SELECT 2")};
    EXPECT_EQ(sections_read(), (std::vector<int>{1, 2, 3, 3}));
    child.sql_select = QStringList{QStringLiteral("SELECT 1 AS due WHERE 1 = 0")};
    EXPECT_EQ(sections_read(), (std::vector<int>{1, 2}));
    // The child's query still returns nothing, so the section 2 record that was kept a moment ago
    // now goes too and only the main section remains.
    page().section(2)->print_only_if_subsection_has_records = true;
    EXPECT_EQ(sections_read(), (std::vector<int>{1}));
}

} // namespace
} // namespace morv::test
