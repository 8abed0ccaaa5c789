/*
 * Checks the section tree of a logical page: default names and sizes, adding and deleting
 * sections, the rules on edited settings, and how objects move when a section or the page changes
 * size. Sections and objects are numbered from 1, and 0 stands for no section. A new section goes
 * under the page's current section, so tests set current_section before add_section to choose the
 * parent. Settings are passed as text, the way a user types them, and are checked as a whole: a
 * refused or cancelled change leaves the section as it was. Expected positions are in centimetres
 * for sections and in pixels for objects, with cm_to_screen_x and cm_to_screen_y between them.
 */
#include "model_fixture.h"

#include "model/section_tree.h"
#include "testkit/param_names.h"

namespace morv::test {
namespace {

// The main section spans the whole page, so its group height equals its height of 28. All 12 pages
// exist from the start, each with its own main section.
TEST_F(ModelTest, NewReportMainSections) {
    const cl_sezione& main = *page(1).section(1);
    EXPECT_EQ(main.name(), "Principale");
    EXPECT_EQ(main.height, 28);
    EXPECT_EQ(main.group_height, 28);
    EXPECT_EQ(main.parent(), 0);
    EXPECT_TRUE(main.autosize);
    EXPECT_TRUE(main.reprint);
    EXPECT_FALSE(main.stampa_anche_se_vuota);
    EXPECT_EQ(page(2).section(1)->name(), "Principale_2");
    for (int p = 1; p <= 12; ++p)
        EXPECT_EQ(page(p).section_count, 1);
}

// The first argument is the section's number and the second the page's. From section 3 on, the
// name counts from "GB_1", so section 4 gives "GB_2"; the page is added only from page 2, as in
// "GB_2_2".
TEST(Sezione, DefaultNamesAndLimits) {
    EXPECT_EQ(cl_sezione::default_name(2, 1), "Dettaglio");
    EXPECT_EQ(cl_sezione::default_name(2, 3), "Dettaglio_3");
    EXPECT_EQ(cl_sezione::default_name(3, 1), "GB_1");
    EXPECT_EQ(cl_sezione::default_name(4, 2), "GB_2_2");
    cl_sezione s(3, 2, 1);
    EXPECT_FALSE(s.autosize);
    EXPECT_FALSE(s.reprint);
    EXPECT_TRUE(s.stampa_anche_se_vuota);
    // Longer names are cut to 30 characters without an error, and an empty one brings back the
    // default name.
    s.set_name(QString(40, QLatin1Char('x')));
    EXPECT_EQ(s.name().size(), 30);
    s.set_name(QString());
    EXPECT_EQ(s.name(), "GB_1");
}

// Setting the parent can change fill_tutto as a side effect: under the main section the flag is
// left alone, while under a deeper section it is switched on.
TEST(Sezione, ParentBelowSecondLevelForcesFillTutto) {
    cl_sezione under_main(2, 1, 1);
    under_main.fill_tutto = false;
    under_main.set_parent(1);
    EXPECT_FALSE(under_main.fill_tutto);
    under_main.set_parent(3);
    EXPECT_TRUE(under_main.fill_tutto);
}

TEST_F(ModelTest, AddSectionsUnderMainAndUnderDetail) {
    ASSERT_EQ(add_section(), 2);
    const cl_sezione& detail = *page(1).section(2);
    // The new section is centred in its parent: 11 above, 6 of its own and 11 below make the main
    // section's 28.
    EXPECT_EQ(detail.height, 6);
    EXPECT_EQ(detail.top, 11);
    EXPECT_EQ(detail.group_height, 3);
    EXPECT_EQ(detail.parent(), 1);
    EXPECT_TRUE(g->modified);

    page(1).current_section = 2;
    ASSERT_EQ(add_section(), 3);
    const cl_sezione& group = *page(1).section(3);
    EXPECT_EQ(group.height, 1); // min(R(1.5), max(1, R(0.6))) = min(2, 1)
    EXPECT_EQ(group.top, 1.0);
    EXPECT_EQ(group.group_height, 1);
    EXPECT_EQ(group.parent(), 2);
    EXPECT_TRUE(group.fill_tutto);
}

// The current section stays 1 throughout, so the limit counts all sections of the page and not
// just the depth of nesting, despite the message.
TEST_F(ModelTest, FifthSectionAndLabelReportAreRefused) {
    for (int i = 0; i < 3; ++i)
        ASSERT_GT(add_section(), 0);
    EXPECT_EQ(add_section(), 0);
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text, "max 4 sezioni nidificate");
    EXPECT_EQ(script().shown()[0].icon, Icon::information);
    EXPECT_EQ(script().shown()[0].caption, "MORVANE");

    script().clear_shown();
    // On a label report the refusal is a beep without a message. Page 2 has only its main section,
    // so the limit of four can't be the cause.
    g->report_mode = false;
    g->select_logical_page(2, false, false);
    EXPECT_EQ(add_section(), 0);
    EXPECT_TRUE(script().shown().empty());
    EXPECT_EQ(script().beeps(), 1);
    EXPECT_EQ(page(2).section_count, 1);
}

TEST_F(ModelTest, DeleteSectionTakesChildrenAndObjectsAndRenumbers) {
    // Sections 1, 2 (parent 1), 3 (parent 2), 4 (parent 1).
    add_section();
    page(1).current_section = 2;
    add_section();
    // Back to the main section, so that section 4 becomes a sibling of 2 and outlives its
    // deletion.
    page(1).current_section = 1;
    add_section();
    cl_logical_page& p = page(1);
    ASSERT_EQ(p.section(4)->parent(), 1);
    p.append_object(std::make_unique<test_object>(obj_kind::testo, 2, QRect(0, 0, 10, 10)));
    p.append_object(std::make_unique<test_object>(obj_kind::testo, 4, QRect(0, 0, 10, 10)));
    p.append_object(std::make_unique<test_object>(obj_kind::linea, 3, QRect(0, 0, 10, 10)));
    p.append_object(std::make_unique<test_object>(obj_kind::testo, 1, QRect(0, 0, 10, 10)));
    // Read before the deletion, because afterwards the section answers to number 2 and slot 4 is
    // empty.
    const double old4_top = p.section(4)->top;

    // Section 3 goes with its parent, and the objects of both go too. Section 4 moves down to
    // number 2, and of the four objects only the second and the fourth remain.
    delete_section(2);
    EXPECT_EQ(p.section_count, 2);
    ASSERT_NE(p.section(2), nullptr);
    EXPECT_EQ(p.section(2)->number, 2);
    EXPECT_EQ(p.section(2)->top, old4_top);
    EXPECT_EQ(p.section(3), nullptr);
    EXPECT_EQ(p.section(4), nullptr);
    ASSERT_EQ(p.object_count, 2);
    EXPECT_EQ(p.object(1)->section, 2); // the old section 4's object followed it
    EXPECT_EQ(p.object(2)->section, 1);
    EXPECT_EQ(p.current_section, 1);
}

// Section 3 doesn't exist on a fresh page: an unknown number throws just as the main section does,
// and nothing is deleted.
TEST_F(ModelTest, MainSectionCannotBeDeleted) {
    EXPECT_THROW(delete_section(1), Error);
    EXPECT_THROW(delete_section(3), Error);
    EXPECT_EQ(page(1).section_count, 1);
}

// The arguments run in opposite directions: is_child takes the parent first, is_descendant takes
// the descendant first. is_child sees direct children only, so 3 under 2 isn't a child of 1
// although it is a descendant.
TEST_F(ModelTest, TreeQueries) {
    add_section();
    page(1).current_section = 2;
    add_section();
    const cl_logical_page& p = page(1);
    EXPECT_EQ(p.first_child(1), 2);
    EXPECT_EQ(p.first_child(2), 3);
    EXPECT_EQ(p.first_child(3), 0);
    EXPECT_TRUE(p.is_child(2, 3));
    EXPECT_FALSE(p.is_child(1, 3));
    EXPECT_TRUE(p.is_descendant(3, 1));
    EXPECT_FALSE(p.is_descendant(2, 3));
    EXPECT_TRUE(p.fits_in_parent(2));
    EXPECT_TRUE(p.children_fit(1));
}

// Fills only the fields that the rules for a subsection look at; the rest keep the defaults of
// section_settings.
section_settings detail_settings(const QString& name, const QString& top, const QString& height,
                                 const QString& group) {
    section_settings s;
    s.name = name;
    s.top = top;
    s.height = height;
    s.group_height = group;
    return s;
}

struct RuleCase {
    const char* name;
    const char* top;
    const char* height;
    const char* group;
    const char* message;
    const char* caption;
};

// Found by GoogleTest through the argument's type; without it a failing case would be printed as
// raw bytes.
void PrintTo(const RuleCase& c, std::ostream* os) {
    *os << c.name << " / " << c.message;
}

class SectionRules : public ModelTest, public ::testing::WithParamInterface<RuleCase> {};

// Section 3 is there for the last case, which needs a child that no longer fits. Each case must
// show exactly one message, so the checks stop at the first rule broken.
TEST_P(SectionRules, RefusedWithTheRuleMessage) {
    add_section(); // section 2 under main: top 11, height 6, group 3
    page(1).current_section = 2;
    add_section(); // section 3 under 2: top 1, height 1
    const RuleCase& c = GetParam();
    script().clear_shown();
    EXPECT_FALSE(apply_section_settings(2, detail_settings(c.name, c.top, c.height, c.group)));
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text, QString::fromUtf8(c.message));
    EXPECT_EQ(script().shown()[0].caption, QString::fromUtf8(c.caption));
    // The height is still the one given by add_section, so nothing was applied before the refusal.
    EXPECT_EQ(page(1).section(2)->height, 6);
}

// Each case breaks one rule. A top of 26 with height 4 ends at 30, beyond the main section's 28. A
// group of 1,5 is too short for section 3, which starts at 1 and ends at 2. The comma counts as a
// decimal sign.
INSTANTIATE_TEST_SUITE_P(
    Cases, SectionRules,
    ::testing::Values(
        RuleCase{"  ", "1", "4", "3", "Metti un nome a questa sezione, please", "MORVANE"},
        RuleCase{"2A", "1", "4", "3",
                 "Nome della sezione: non può contenere spazî nè iniziare con un numero",
                 "MORVANE"},
        RuleCase{"A B", "1", "4", "3",
                 "Nome della sezione: non può contenere spazî nè iniziare con un numero",
                 "MORVANE"},
        RuleCase{"Righe", "x", "4", "3", "Valore non valido",
                 "posizione assoluta margine superiore"},
        RuleCase{"Righe", "1", "41", "3", "Il valore deve essere compreso tra 0 e 40",
                 "altezza complessiva della sezione"},
        RuleCase{"Righe", "1", "4", "5",
                 "La dimensione della sezione non può essere inferiore alla dimensione del gruppo "
                 "di record",
                 "MORVANE"},
        RuleCase{"Righe", "26", "4", "3",
                 "I margini della sezione non sono compatibili con i margini della sezione padre",
                 "MORVANE"},
        RuleCase{"Righe", "1", "4", "1,5",
                 "I margini della sezione non sono compatibili con i margini delle sezioni figlie",
                 "MORVANE"}),
    [](const ::testing::TestParamInfo<RuleCase>& info) {
        // The message is part of the name because "Righe" occurs in several cases, and test names
        // within a suite must be unique.
        return param_name_from(QString::fromUtf8(info.param.name) + " " +
                               QString::fromUtf8(info.param.message));
    });

// An object of the page on one of its sides, placed in design pixels.
test_object& put(cl_logical_page& p, int section, QRect geometry, bool anchored = false) {
    // The page owns the object, so the returned reference is good only while the object stays on
    // the page. The new object is the last one, and its number equals object_count; the cast holds
    // because a test_object was just appended.
    p.append_object(std::make_unique<test_object>(obj_kind::testo, section, geometry, anchored));
    return static_cast<test_object&>(*p.object(p.object_count));
}

// Four positions cover the choices. The object on the old bottom edge goes up to the new one at
// 151 pixels, so its top becomes 131; the one at -5 comes down to 0; the two that already fit
// don't move.
TEST_F(ModelTest, ASmallerSectionTakesItsObjectsBackInside) {
    add_section(); // section 2 under main: top 11, height 6 (227 pixels), group 3
    cl_logical_page& p = page(1);
    const int old_bottom = cm_to_screen_y(6);
    test_object& bottom = put(p, 2, QRect(10, old_bottom - 20, 30, 20));
    test_object& top = put(p, 2, QRect(50, 0, 30, 20));
    test_object& above = put(p, 2, QRect(90, -5, 30, 20));
    test_object& middle = put(p, 2, QRect(130, 60, 30, 20));
    ASSERT_TRUE(apply_section_settings(2, detail_settings("Righe", "11", "4", "3")));
    EXPECT_EQ(bottom.geometry, QRect(10, cm_to_screen_y(4) - 20, 30, 20));
    EXPECT_EQ(top.geometry, QRect(50, 0, 30, 20));
    EXPECT_EQ(above.geometry, QRect(90, 0, 30, 20));
    EXPECT_EQ(middle.geometry, QRect(130, 60, 30, 20));
}

TEST_F(ModelTest, AMovedSubSectionPushesTheObjectsOnItsBordersOut) {
    add_section(); // section 2: 11..17 cm of the page
    cl_logical_page& p = page(1);
    // Both lie in section 1 clear of section 2; moved to 10.8..17.2 cm, its top border
    // crosses the first and its bottom border the second.
    const int strip_top = cm_to_screen_y(10.8), strip_bottom = cm_to_screen_y(17.2);
    test_object& over_top = put(p, 1, QRect(10, strip_top - 8, 30, 10));
    test_object& over_bottom = put(p, 1, QRect(10, strip_bottom - 5, 30, 10));
    // Makes sure of the starting point: the first object ends above section 2 and the second
    // begins below it. Otherwise the later shifts could have some other cause.
    ASSERT_LE(over_top.geometry.top() + 10, cm_to_screen_y(11));
    ASSERT_GE(over_bottom.geometry.top(), cm_to_screen_y(17));
    // The objects are pushed out by the shorter way. The first covered 8 pixels above the new top
    // border and 2 below it, so it moves up 2; the second started 5 above the bottom border and
    // moves down 5.
    ASSERT_TRUE(apply_section_settings(2, detail_settings("Righe", "10,8", "6,4", "3")));
    EXPECT_EQ(over_top.geometry.top(), strip_top - 10);
    EXPECT_EQ(over_bottom.geometry.top(), strip_bottom);
}

// For the main section the settings describe the page, by width, height and margins, instead of a
// top and a height inside a parent.
section_settings page_settings(const QString& width, const QString& height) {
    section_settings s;
    s.page_width = width;
    s.page_height = height;
    s.margin_left = "0";
    s.margin_top = "0";
    return s;
}

struct PageEdgeCase {
    const char* label;
    const char* height;
    // The scripted reply to the question about the footer; it decides only what happens to the
    // anchored object.
    int reply;
    int anchored_top;   // expected top of the footer anchored 100 pixels above the bottom
    int unanchored_top; // expected top of the same object without the anchor
};

void PrintTo(const PageEdgeCase& c, std::ostream* os) {
    *os << c.label;
}

class PageBottomEdge : public ModelTest, public ::testing::WithParamInterface<PageEdgeCase> {};

TEST_P(PageBottomEdge, AnchoredObjectsFollowTheNewHeight) {
    const PageEdgeCase& c = GetParam();
    cl_logical_page& p = page(1);
    const int old_bottom = cm_to_screen_y(28);
    test_object& anchored = put(p, 1, QRect(10, old_bottom - 100, 30, 20), true);
    test_object& loose = put(p, 1, QRect(50, old_bottom - 100, 30, 20));
    // An object at the top left, which must stay there whatever the height and the reply.
    test_object& corner = put(p, 1, QRect(0, 0, 30, 20));
    script().push_answer(c.reply);
    ASSERT_TRUE(apply_section_settings(1, page_settings("19,5", c.height)));
    ASSERT_FALSE(script().shown().empty());
    EXPECT_EQ(script().shown().back().text,
              "Vuoi mantenere gli oggetti del footer legati al fondo pagina?");
    EXPECT_EQ(anchored.geometry.top(), c.anchored_top);
    EXPECT_EQ(loose.geometry.top(), c.unanchored_top);
    EXPECT_EQ(corner.geometry.topLeft(), QPoint(0, 0));
}

// The old page of 28 cm is 1058 pixels, so both objects start at 958. On 20 cm the followed one
// goes to 756 - 100 = 656, while one merely brought inside ends on the edge, at 756 - 20 = 736. On
// a taller page an object that doesn't follow already fits and stays at 958.
INSTANTIATE_TEST_SUITE_P(
    Cases, PageBottomEdge,
    ::testing::Values(
        // 20 cm are 756 pixels: kept 100 pixels above the new bottom, or brought inside.
        PageEdgeCase{"ShorterFollowed", "20", answer::yes, 656, 736},
        PageEdgeCase{"ShorterNotFollowed", "20", answer::no, 736, 736},
        // 30 cm: 76 pixels more.
        PageEdgeCase{"TallerFollowed", "30", answer::yes, 958 + 76, 958},
        PageEdgeCase{"TallerNotFollowed", "30", answer::no, 958, 958}),
    label_name());

// The 2 cm added to the page go to section 2, which grows from 6 to 8. The object at 20 cm lies
// below it and moves down by the same 2 cm without being anchored; the one at 5 cm lies above it
// and stays.
TEST_F(ModelTest, ATallerPageGrowsTheAutoSizedSubSectionWithTheObjectsBelowIt) {
    add_section(); // section 2: 11..17 cm, resized with the sheet
    cl_logical_page& p = page(1);
    p.section(2)->autosize = true;
    test_object& below = put(p, 1, QRect(10, cm_to_screen_y(20), 30, 20));
    test_object& above = put(p, 1, QRect(10, cm_to_screen_y(5), 30, 20));
    ASSERT_TRUE(apply_section_settings(1, page_settings("19,5", "30")));
    EXPECT_EQ(script().shown().back().text,
              "Vuoi ridimensionare la sottosezione e mantenere gli oggetti del footer legati al "
              "fondo pagina?");
    EXPECT_EQ(p.section(2)->height, 8);
    EXPECT_EQ(below.geometry.top(), cm_to_screen_y(20) + cm_to_screen_y(2));
    EXPECT_EQ(above.geometry.top(), cm_to_screen_y(5));
}

// Objects that reach past the new right edge move left until they end on it, also inside the
// subsection. The last one is 50 pixels wider than the new page and can't fit, so it stops at the
// left edge instead of going to a negative position.
TEST_F(ModelTest, ANarrowerPageTakesTheObjectsOnItsRightEdgeBackInside) {
    add_section();
    cl_logical_page& p = page(1);
    const int old_right = cm_to_screen_x(19.5), new_right = cm_to_screen_x(10);
    test_object& right = put(p, 1, QRect(old_right - 40, 10, 40, 20));
    test_object& left = put(p, 1, QRect(0, 40, 40, 20));
    test_object& inner = put(p, 2, QRect(old_right - 60, 10, 60, 20));
    test_object& wide = put(p, 1, QRect(20, 80, new_right + 50, 20));
    ASSERT_TRUE(apply_section_settings(1, page_settings("10", "28")));
    EXPECT_EQ(right.geometry, QRect(new_right - 40, 10, 40, 20));
    EXPECT_EQ(left.geometry, QRect(0, 40, 40, 20));
    EXPECT_EQ(inner.geometry, QRect(new_right - 60, 10, 60, 20));
    EXPECT_EQ(wide.geometry.left(), 0);
}

TEST_F(ModelTest, SectionSettingsApplied) {
    add_section();
    add_section(); // second section under main too
    cl_logical_page& p = page(1);
    // The record counter may be on in one section only: switching it on for section 2 below must
    // switch it off here.
    p.section(3)->conta_records = true;
    p.section(2)->autosize = false;
    // The blanks around the name and at the ends of the SQL lines, a tab included, are expected to
    // be gone after the settings are applied.
    auto s = detail_settings(" Righe ", "2", "4,5", "3");
    s.sql_select = {"select *   ", "from t\t"};
    s.conta_records = true;
    s.autosize = true;
    // The section asks to be resized with the page while the page itself isn't. The settings are
    // applied all the same, and the one message is a hint, not a refusal.
    g->autosize_page = false;
    EXPECT_TRUE(apply_section_settings(2, s));
    const cl_sezione& d = *p.section(2);
    EXPECT_EQ(d.name(), "Righe");
    EXPECT_EQ(d.height, 4.5);
    EXPECT_EQ(d.sql_select, QStringList({"select *", "from t"}));
    EXPECT_TRUE(d.conta_records);
    EXPECT_FALSE(p.section(3)->conta_records);
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_TRUE(
        script().shown()[0].text.startsWith("Perchè la sezione sia realmente ridimensionata"));
}

TEST_F(ModelTest, FontQuestionAppliesToTextObjectsOrCancels) {
    add_section();
    cl_logical_page& p = page(1);
    // Plain pointers are kept for the checks at the end; ownership passes to the page when the
    // objects are appended.
    auto* text = new test_object(obj_kind::formula, 2, QRect());
    auto* line = new test_object(obj_kind::linea, 2, QRect());
    p.append_object(std::unique_ptr<page_object>(text));
    p.append_object(std::unique_ptr<page_object>(line));
    auto s = detail_settings("Righe", "2", "4", "3");
    s.font_changed = true;
    s.font = QFont(QStringLiteral("DejaVu Sans"), 14);

    // Cancelling drops the whole change, not just the font, which the unchanged name shows. Yes
    // gives the new font to the formula object but not to the line.
    script().push_answer(answer::cancel);
    EXPECT_FALSE(apply_section_settings(2, s));
    EXPECT_NE(p.section(2)->name(), "Righe");

    script().push_answer(answer::yes);
    EXPECT_TRUE(apply_section_settings(2, s));
    EXPECT_EQ(text->font.pointSize(), 14);
    EXPECT_NE(line->font.pointSize(), 14);
    EXPECT_EQ(p.section(2)->font.pointSize(), 14);
}

TEST_F(ModelTest, MainSectionSettingsSetThePage) {
    add_section(); // section 2: top 11, height 6
    cl_logical_page& p = page(1);
    // With autosize off the subsection keeps its size and ends at 11 + 6 = 17, so a page height of
    // 16 can't hold it.
    p.section(2)->autosize = false;
    section_settings s;
    s.page_width = "21";
    s.page_height = "16";
    s.margin_left = "0,5";
    s.margin_top = "2";
    s.landscape = true;
    EXPECT_FALSE(apply_section_settings(1, s));
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(
        script().shown()[0].text,
        "La nuova dimensione della pagina è incompatibile con la dimensione della sotto-sezione");
    EXPECT_EQ(script().shown()[0].icon, Icon::error);

    // The point is accepted as a decimal sign as well as the comma; 0.2 is a valid number and
    // fails only because it is under 0.25.
    s.page_height = "0.2";
    EXPECT_FALSE(apply_section_settings(1, s));
    EXPECT_EQ(script().shown().back().text, "Il valore deve essere compreso tra 0.25 e 50");
    EXPECT_EQ(script().shown().back().caption, "Dimensione verticale");

    // 20 leaves room for the subsection ending at 17. The main section's group height follows the
    // page, and the margins go to the page's current profile.
    s.page_height = "20";
    EXPECT_TRUE(apply_section_settings(1, s));
    EXPECT_EQ(p.page_width, 21);
    EXPECT_EQ(p.page_height(), 20);
    EXPECT_EQ(p.section(1)->group_height, 20);
    EXPECT_TRUE(p.landscape);
    EXPECT_EQ(p.current_profile().margin_left, 0.5);
}

} // namespace
} // namespace morv::test
