/*
 * Exercises the object manager on a small in-memory page: naming, lookup, selection, links between
 * objects, deletion, hit testing, and fitting objects into their section. Objects are addressed by
 * positions that start at 1, with 0 meaning none, and deleting one shifts the later ones down.
 * Links are stored as names, which is why renaming and deleting must also update the objects that
 * refer to the changed one. Creating an object selects it, and selected objects do not follow
 * their links, so the link tests deselect everything first. Messages go to the script object,
 * where their text and number can be checked.
 */
#include "objects_fixture.h"

#include "objects/object_kinds.h"

#include <QSet>

namespace morv::test {
namespace {

using Manager = ObjectsTest;

TEST(Kinds, TypeNamesAndSets) {
    EXPECT_EQ(type_name(kind::testo), "TESTO");
    EXPECT_EQ(type_name(kind::linea), "LINEA");
    // Lookups fail quietly: an unknown number gives an empty name and an unknown name gives 0.
    // Names are matched without regard to case.
    EXPECT_EQ(type_name(7), "");
    EXPECT_EQ(kind_of_type_name("rettangolo"), kind::rettangolo);
    EXPECT_EQ(kind_of_type_name("CERCHIO"), 0);
    EXPECT_EQ(make_kind_set({2, 3}), variables_and_formulas);
    EXPECT_EQ(make_kind_set({5, 6}), frames_and_lines);
    EXPECT_TRUE(in_kind_set(kind::bitmap, any_kind));
    EXPECT_FALSE(in_kind_set(kind::testo, variables_and_formulas));
}

TEST_F(Manager, NewObjectsAreNamedWithACounter) {
    // The number counts within one name stem, so the first variable starts again at 01 after two
    // texts. Pictures receive no name.
    EXPECT_EQ(make(kind::testo).name(), "testo01");
    EXPECT_EQ(make(kind::testo).name(), "testo02");
    EXPECT_EQ(make(kind::variabile).name(), "variabile01");
    EXPECT_EQ(make(kind::rettangolo).name(), "RECT_01");
    EXPECT_EQ(make(kind::linea).name(), "LINEA_01");
    EXPECT_EQ(make(kind::bitmap).name(), "");
}

TEST_F(Manager, PastedNamesChangeOnlyWhenTaken) {
    TObjects& m = objects_manager();
    // With true the wanted name is returned untouched as long as it is free. Once it is taken,
    // compared without regard to case, a number is added.
    EXPECT_EQ(m.unique_name("totale", true), "totale");
    make_text(kind::variabile, "TOTALE");
    EXPECT_EQ(m.unique_name("totale", true), "totale01");
    // Names on other logical pages count too.
    g->logical_page_count = 2;
    // Appending a record directly puts an object on a page that is not the current one.
    logical_page(2).append_object(m.create_record(kind::variabile, 1, false));
    record_at(logical_page(2), 1)->caption = "totale01";
    // totale is taken on this page and totale01 on the other, so the next free number is 02.
    EXPECT_EQ(m.unique_name("totale", true), "totale02");
}

TEST_F(Manager, HundredthNameHasThreeDigits) {
    for (int i = 1; i <= 99; ++i)
        make_text(kind::testo, QStringLiteral("t%1").arg(i, 2, 10, QLatin1Char('0')));
    // With false a number is added even though the bare t is free. Two digits are the minimum
    // width and not a limit, so 99 is followed by 100.
    EXPECT_EQ(objects_manager().unique_name("t", false), "t100");
}

TEST_F(Manager, TagsAreUniqueOnThePage) {
    QSet<std::int32_t> tags;
    for (int i = 0; i < 50; ++i) {
        const objs_type& o = make(kind::testo);
        EXPECT_GE(o.tag, 1000000);
        tags.insert(o.tag);
        // The newest object is at the end, so its position equals the object count.
        EXPECT_EQ(objects_manager().index_of_tag(o.tag), page().object_count);
    }
    EXPECT_EQ(tags.size(), 50);
    // An unknown tag gives 0, which is never a position.
    EXPECT_EQ(objects_manager().index_of_tag(42), 0);
}

TEST_F(Manager, ThreeHundredObjectsAndNoMore) {
    for (int i = 0; i < 300; ++i)
        ASSERT_NE(objects_manager().create(kind::linea, 1), 0);
    script().clear_shown();
    // At the limit create returns 0 and shows a message instead of throwing, so callers have to
    // test the result.
    EXPECT_EQ(objects_manager().create(kind::testo, 1), 0);
    EXPECT_EQ(page().object_count, 300);
    ASSERT_EQ(script().shown().size(), 1u);
    // The backslashes between the question marks keep them and the closing bracket from being read
    // as a trigraph.
    EXPECT_EQ(script().shown()[0].text,
              "Impossibile creare altri oggetti\r\n\r\n(perchè, non ti bastano quelli che hai già "
              "creato?\?\?)");
    EXPECT_EQ(script().shown()[0].caption, "MORVANE");
    EXPECT_EQ(script().shown()[0].icon, Icon::information);
    objects_manager().delete_object(17, true, false);
    // Deleting closes the gap, so the new object takes position 300 and not the freed 17.
    EXPECT_EQ(objects_manager().create(kind::testo, 1), 300);
}

TEST_F(Manager, CreateSelectsTheNewObjectAloneAndMarksTheReport) {
    g->set_modified(false);
    make(kind::testo);
    make(kind::rettangolo, 1, 40, 50);
    // The selection is held in two places, as positions on the page and as a flag in each object,
    // and the two must agree.
    EXPECT_FALSE(page().selected(1));
    EXPECT_TRUE(page().selected(2));
    EXPECT_TRUE(at(2).selected());
    EXPECT_FALSE(at(1).selected());
    EXPECT_EQ(at(2).left(), 40);
    EXPECT_EQ(at(2).top(), 50);
    EXPECT_TRUE(g->modified);
}

TEST_F(Manager, FindVisitsSectionsInOrderThenTheList) {
    add_section(1, 2, 5, 3);
    make_text(kind::variabile, "dopo", 10, 10).section = 2;
    make_text(kind::formula, "Totale", 10, 10);
    make_text(kind::variabile, "TOTALE", 10, 10).section = 2;
    make_text(kind::testo, "TOTALE", 10, 10);
    TObjects& m = objects_manager();
    // Section 1 holds positions 2 and 4, section 2 holds 1 and 3. The match in section 1 with the
    // lowest position comes first.
    EXPECT_EQ(m.find_by_name("totale"), &at(2));
    // The kind filter passes over earlier matches of the same name, so the results at 4 and 3
    // depend on it.
    EXPECT_EQ(m.find_by_name("totale", make_kind_set({kind::testo})), &at(4));
    EXPECT_EQ(m.find_by_name("totale", make_kind_set({kind::variabile})), &at(3));
    EXPECT_EQ(m.find_by_name(""), nullptr);
    EXPECT_EQ(m.find_by_name("nessuno"), nullptr);
}

TEST_F(Manager, FindOnAllPagesStartsWithTheCurrentOne) {
    TObjects& m = objects_manager();
    g->logical_page_count = 3;
    // The same name is placed on pages 1 and 3 to show which one wins.
    for (int p : {1, 3}) {
        logical_page(p).append_object(m.create_record(kind::variabile, 1, false));
        record_at(logical_page(p), 1)->caption = "IVA";
    }
    logical_page(2).append_object(m.create_record(kind::variabile, 1, false));
    record_at(logical_page(2), 1)->caption = "imponibile";
    // Page 3 becomes the current page, so its object is found ahead of the one on page 1, and
    // found receives the number of the page.
    g->select_logical_page(3, false, false);
    int found = 0;
    EXPECT_EQ(m.find_by_name("iva", any_kind, true, &found), record_at(logical_page(3), 1));
    EXPECT_EQ(found, 3);
    EXPECT_EQ(m.find_by_name("imponibile", any_kind, false), nullptr);
    EXPECT_EQ(m.find_by_name("imponibile", any_kind, true, &found), record_at(logical_page(2), 1));
    EXPECT_EQ(found, 2);
}

TEST_F(Manager, FindVariableByColumn) {
    // This text carries the same column and comes first in the list, but only variables are
    // considered.
    make_text(kind::testo, "cliente").column_text = "RAGSOC";
    label_obj& v = make_text(kind::variabile, "cliente2");
    v.column_text = "ragsoc";
    EXPECT_EQ(objects_manager().find_variable_by_column("RagSoc"), &v);
    EXPECT_EQ(objects_manager().find_variable_by_column("altro"), nullptr);
}

TEST_F(Manager, NamesOfObjectsBySectionKindAndUpTo) {
    add_section(1, 2, 5, 3);
    make_text(kind::variabile, "Uno");
    make_text(kind::formula, "Due").section = 2;
    make_text(kind::testo, "Tre");
    make(kind::linea);
    // The old entry shows that the list is replaced and not extended.
    QStringList names{"vecchio"};
    objects_manager().names_of_objects(names, variables_and_formulas, false, 2);
    EXPECT_EQ(names, QStringList({"due"}));
    // With true the sections up to the given one are included; with false only that section. Names
    // are returned in lower case.
    objects_manager().names_of_objects(names, variables_and_formulas, true, 2);
    EXPECT_EQ(names, QStringList({"uno", "due"}));
    objects_manager().names_of_objects(names, any_kind, false, 1);
    EXPECT_EQ(names, QStringList({"uno", "tre", "linea_01"}));
}

TEST_F(Manager, LinkedObjectsFollowMovesAndSizes) {
    objs_type& leader = make(kind::rettangolo, 1, 100, 100);
    objs_type& follower = make(kind::linea, 1, 20, 30);
    // The link is written in upper case to show that names are matched without regard to case.
    follower.reference.position_ref = leader.name().toUpper();
    follower.reference.height_ref = leader.name();
    label_obj& text = make_text(kind::testo, "nota", 50, 60);
    text.reference.position_ref = leader.name();
    text.reference.height_ref = leader.name();
    const int text_height = text.height();
    // The objects just created leave the last one selected, and a selected object would not
    // follow.
    objects_manager().deselect_all();

    leader.set_left(leader.left() + 5);
    // Followers move by the same difference and do not take over the leader's position: 20 + 5 =
    // 25 and 50 + 5 = 55.
    EXPECT_EQ(follower.left(), 25);
    EXPECT_EQ(follower.top(), 30);
    EXPECT_EQ(text.left(), 55);

    leader.set_height(leader.height() + 7);
    EXPECT_EQ(follower.height(), graphic_obj::default_extent_height + 7);
    // The text ignores the height link and keeps its own height, while its position link did work.
    EXPECT_EQ(text.height(), text_height);
}

TEST_F(Manager, SelectedObjectsDoNotFollowAndChainsGoOn) {
    objs_type& a = make(kind::rettangolo, 1, 100, 100);
    objs_type& b = make(kind::rettangolo, 1, 10, 10);
    objs_type& c = make(kind::rettangolo, 1, 1, 1);
    b.reference.position_ref = a.name();
    c.reference.position_ref = b.name();
    objects_manager().deselect_all();
    a.set_top(a.top() + 4);
    // The move of 4 is passed along the chain: b goes from 10 to 14, and c, which refers only to
    // b, from 1 to 5.
    EXPECT_EQ(b.top(), 14);
    EXPECT_EQ(c.top(), 5);
    // Once b is selected it stays put, and the chain stops there, so c does not move either.
    objects_manager().select(2, true, false);
    a.set_top(a.top() + 4);
    EXPECT_EQ(b.top(), 14);
    EXPECT_EQ(c.top(), 5);
}

TEST_F(Manager, LinksInACircleMoveEachObjectOnce) {
    objs_type& a = make(kind::rettangolo, 1, 100, 100);
    objs_type& b = make(kind::rettangolo, 1, 10, 10);
    a.reference.position_ref = b.name();
    b.reference.position_ref = a.name();
    objects_manager().deselect_all();
    a.set_left(110);
    // The move of 10 reaches b and must not return to a, which would otherwise go on to 120 and
    // keep the circle running.
    EXPECT_EQ(b.left(), 20);
    EXPECT_EQ(a.left(), 110);
}

TEST_F(Manager, NothingFollowsWhileAReportIsRead) {
    objs_type& a = make(kind::rettangolo, 1, 100, 100);
    objs_type& b = make(kind::rettangolo, 1, 10, 10);
    b.reference.position_ref = a.name();
    objects_manager().deselect_all();
    // While a report is being read, each object gets its stored place. Following links at that
    // time would shift objects that are already right.
    g->loading = true;
    a.set_left(150);
    g->loading = false;
    EXPECT_EQ(b.left(), 10);
}

TEST_F(Manager, MovesMadeDirectlyOnTheGeometryAreNotPassedOnLater) {
    objs_type& a = make(kind::rettangolo, 1, 100, 100);
    objs_type& b = make(kind::rettangolo, 1, 10, 10);
    b.reference.position_ref = a.name();
    objects_manager().deselect_all();
    // The page resize moves both objects itself.
    a.geometry.translate(0, 40);
    b.geometry.translate(0, 40);
    a.set_left(105);
    // Only the 5 pixels of this move are passed on. Had the earlier 40 been added as well, b would
    // be at top 90.
    EXPECT_EQ(b.left(), 15);
    EXPECT_EQ(b.top(), 50);
}

TEST_F(Manager, DeleteClosesTheGapAndClearsDanglingLinks) {
    objs_type& a = make(kind::rettangolo);
    objs_type& b = make(kind::linea);
    b.reference.position_ref = a.name();
    b.reference.width_ref = "assente";
    objects_manager().delete_object(1, true, true);
    EXPECT_EQ(page().object_count, 1);
    // Positions shift down, but the remaining object keeps its address, so references to it stay
    // valid.
    EXPECT_EQ(&at(1), &b);
    // Both links are cleared: one named the deleted object, the other a name that did not exist
    // before either.
    EXPECT_TRUE(b.reference.position_ref.isEmpty());
    EXPECT_TRUE(b.reference.width_ref.isEmpty());
    EXPECT_TRUE(page().selected(1));
    // A position beyond the object count is a programming error and throws, unlike a failed
    // lookup.
    EXPECT_THROW(objects_manager().delete_object(5, true, false), Error);
}

TEST_F(Manager, ResetAfterLoadClearsTheCounterAndDanglingLinks) {
    objs_type& a = make(kind::rettangolo);
    // This is the object's own name. It exists on the page, so the link survives, while the one to
    // a vanished object is cleared.
    a.reference.height_ref = "RECT_01";
    a.reference.position_ref = "sparito";
    objects_manager().reset_after_load();
    EXPECT_EQ(objects_manager().creation_counter, 0);
    EXPECT_EQ(a.reference.height_ref, "RECT_01");
    EXPECT_TRUE(a.reference.position_ref.isEmpty());
}

TEST_F(Manager, RenamingAVariableFollowsItsReferences) {
    label_obj& v = make_text(kind::variabile, "valuta");
    label_obj& amount = make_text(kind::variabile, "importo");
    // The references are spelled in different cases on purpose; each is recognised and rewritten
    // with the new name as given.
    amount.currency_object = "VALUTA";
    objs_type& frame = make(kind::rettangolo);
    frame.reference.width_ref = "Valuta";
    cl_sezione& detail = add_section(1, 2, 5, 3);
    // Sections refer to objects by name too, so a rename has to reach them as well as the objects.
    detail.obj_pos_width = "valuta";
    objects_manager().rename(v, "divisa");
    EXPECT_EQ(v.name(), "divisa");
    EXPECT_EQ(amount.currency_object, "divisa");
    EXPECT_EQ(frame.reference.width_ref, "divisa");
    EXPECT_EQ(detail.obj_pos_width, "divisa");

    label_obj& fixed = make_text(kind::testo, "Titolo");
    frame.reference.position_ref = "Titolo";
    objects_manager().rename(fixed, "Intestazione");
    // Renaming a fixed text does not carry its references along, so the link still holds the old
    // text.
    EXPECT_EQ(frame.reference.position_ref, "Titolo");
}

TEST_F(Manager, NameRulesOfVariablesAndFormulas) {
    make_text(kind::formula, "totale");
    label_obj& v = make_text(kind::variabile, "nuovo");
    label_obj& fixed = make_text(kind::testo, "Titolo");
    // An empty problem means that the name is accepted. Variables and formulas follow the rules
    // for identifiers; a fixed text may contain anything but must not be empty or equal to a name
    // in use. A variable's own present name does not count as taken.
    struct {
        objs_type* object;
        const char* name;
        const char* problem;
    } cases[] = {
        {&v, "  ", "E' necessario che ogni oggetto abbia un nome"},
        {&fixed, "", "E' necessario che ogni oggetto di testo contenga del testo"},
        {&v, "2tot", "Il nome dell'oggetto non può iniziare con un numero"},
        {&v, "tot-2",
         "Il nome dell'oggetto può essere composto esclusivamente da lettere, numeri e _"},
        {&v, "città",
         "Il nome dell'oggetto può essere composto esclusivamente da lettere, numeri e _"},
        {&v, "nome con spazi",
         "Il nome dell'oggetto può essere composto esclusivamente da lettere, numeri e _"},
        {&v, "TOTALE",
         "Il nome di questo oggetto non è univoco.\r\n\r\nEsiste già un oggetto con il nome "
         "<TOTALE>."},
        {&fixed, "TOTALE",
         "Il nome di questo oggetto non è univoco.\r\n\r\nEsiste già un oggetto con il nome "
         "<TOTALE>."},
        {&fixed, "Un testo libero!", ""},
        {&v, "_tot_2", ""},
        {&v, "nuovo", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(objects_manager().name_problem(*c.object, QString::fromUtf8(c.name)),
                  QString::fromUtf8(c.problem))
            << c.name;
}

TEST_F(Manager, KindSpecificPartsOfAnotherKindAbandon) {
    objs_type& image = make(kind::bitmap);
    // Asking for the part of another kind throws, whereas as_label answers with null and suits
    // code that does not know the kind.
    EXPECT_THROW(image.label(), Abandon);
    EXPECT_THROW(image.graphic(), Abandon);
    EXPECT_NO_THROW(image.bitmap());
    EXPECT_EQ(image.as_label(), nullptr);
    // 9 is not a kind, and this is reported by Error and not by Abandon.
    EXPECT_THROW(objects_manager().create(9, 1), Error);
}

TEST_F(Manager, NextAndPreviousCycleAndSkipHiddenObjects) {
    for (int i = 0; i < 4; ++i)
        make(kind::linea);
    at(2).set_visibility_rule(1);
    at(4).set_visibility_rule(1);
    TObjects& m = objects_manager();
    // Starting from 0 means from outside the list: forwards gives the first object, backwards the
    // last.
    EXPECT_EQ(m.next_object(0, true, false), 1);
    EXPECT_EQ(m.next_object(0, false, false), 4);
    EXPECT_EQ(m.next_object(4, true, false), 1);
    EXPECT_EQ(m.next_object(1, false, false), 4);
    EXPECT_EQ(m.next_object(1, true, true), 3);
    EXPECT_EQ(m.next_object(3, true, true), 1);
    // Going backwards from 1 wraps to 4, which is hidden, and so arrives at 3.
    EXPECT_EQ(m.next_object(1, false, true), 3);
    at(1).set_visibility_rule(1);
    at(3).set_visibility_rule(1);
    // With every object hidden the search ends with 0 instead of circling for ever.
    EXPECT_EQ(m.next_object(1, true, true), 0);
}

TEST_F(Manager, SelectionAsTextRoundTrips) {
    for (int i = 0; i < 5; ++i)
        make(kind::linea);
    TObjects& m = objects_manager();
    m.select(2, true, false);
    m.select(5, true, true);
    m.toggle_selection(3, true);
    // The positions are listed in ascending order, whatever the order of selection. Passing true
    // also clears the selection, as a caller would want before restoring it later.
    EXPECT_EQ(m.selected_positions_text(true), "2 3 5");
    EXPECT_EQ(page().selected_count(), 0);
    // Reading stops at the first entry that is not a number, so 4 and 1 are selected and the 2
    // after the x is not.
    m.restore_selection("4 1 x 2");
    EXPECT_TRUE(page().selected(4));
    EXPECT_TRUE(page().selected(1));
    EXPECT_FALSE(page().selected(2));
    EXPECT_TRUE(at(4).selected());
    // A position beyond the list is skipped without ending the reading. The earlier selection of 4
    // and 1 is replaced.
    m.restore_selection("999 3");
    EXPECT_EQ(m.selected_positions_text(false), "3");
}

TEST_F(Manager, HitTestReachesTheObjectUnderTheSelectedOne) {
    objs_type& big = make(kind::rettangolo, 1, 10, 10);
    big.set_width(200);
    big.set_height(200);
    objs_type& small = make(kind::rettangolo, 1, 20, 20);
    objs_type& line = make(kind::linea, 1, 30, 150);
    // A horizontal line has no height of its own, so only its thickness makes it possible to hit.
    line.set_height(0);
    line.graphic().thickness = 4;
    TObjects& m = objects_manager();
    m.deselect_all();
    const QPoint inside(25, 25);
    EXPECT_EQ(m.hit_test(any_kind, 1, false, inside), &big);
    m.select(1, true, false);
    // With the big frame selected, the same point gives the small one, so an object covered by
    // another can be reached.
    EXPECT_EQ(m.hit_test(any_kind, 1, false, inside), &small);
    EXPECT_EQ(m.hit_test(any_kind, 1, true, inside), &small);
    // The line lies at 150 and is hit 3 pixels below that, within its thickness of 4.
    EXPECT_EQ(m.hit_test(any_kind, 1, true, QPoint(60, 153)), &line);
    // The frame runs from 10 over 200 pixels. The point at 210 still counts and the one at 211
    // does not.
    EXPECT_EQ(m.hit_test(any_kind, 1, false, QPoint(210, 210)), &big);
    EXPECT_EQ(m.hit_test(any_kind, 1, false, QPoint(211, 210)), nullptr);
    EXPECT_EQ(m.hit_test(make_kind_set({kind::testo}), 1, false, inside), nullptr);
    // A hidden object cannot be hit, so the big frame beneath the point is found.
    small.set_visibility_rule(1);
    m.deselect_all();
    EXPECT_EQ(m.hit_test(any_kind, 1, true, inside), &big);
}

TEST_F(Manager, ObjectsFitIntoTheirSection) {
    // Section 1 is 28 cm high (1058 pixels at 96 per inch); a child covers 2..7 cm of it.
    add_section(1, 2, 5, 3);
    const int child_top = cm_to_screen_y(2), child_bottom = cm_to_screen_y(7);
    objs_type& low = make(kind::rettangolo, 1, 10, 2000);
    // Created far below the section, the object is brought up until its lower edge meets the
    // section's end.
    EXPECT_EQ(low.bottom(), cm_to_screen_y(28));
    // This text begins above the child section and runs into it, so it is moved up; the next one
    // overlaps the child's lower border and is moved down.
    label_obj& above = make_text(kind::testo, "x", 10, child_top - 6);
    EXPECT_EQ(above.bottom(), child_top);
    label_obj& below = make_text(kind::testo, "y", 10, child_bottom - 5);
    EXPECT_EQ(below.top(), child_bottom);
    // A frame that only touches the border by a pixel moves; one drawn around the child
    // section stays where it is.
    objs_type& touching = make(kind::rettangolo, 1, 5, 10);
    // The lower edge reaches one pixel into the child section.
    touching.set_height(child_top - 10 + 1);
    objects_manager().fit_into_section(touching);
    EXPECT_EQ(touching.bottom(), child_top);
    objs_type& around = make(kind::rettangolo, 1, 5, 50);
    // From 50 to 300 the frame spans the child completely, which lies at about 76 to 265.
    // Enclosing it is allowed.
    around.set_height(250);
    objects_manager().fit_into_section(around);
    EXPECT_EQ(around.top(), 50);
    EXPECT_EQ(around.height(), 250);
}

// One millimetre (4 pixels) over a border is enough to be moved.
TEST_F(Manager, AMillimetreOverASectionBorderIsFitted) {
    cl_sezione& detail = add_section(1, 2, 5, 3); // 2..7 cm of section 1
    const int mm = cm_to_screen_y(0.1);
    // The table below depends on this conversion: 0.1 cm is 3.78 pixels at 96 dpi, rounded to 4.
    ASSERT_EQ(mm, 4);
    // Tops are relative to the object's own section, so the lower limit in section 2 is the height
    // of that section and not its place on the page.
    const int page_bottom = cm_to_screen_y(28), detail_bottom = cm_to_screen_y(detail.height);
    const int strip_top = cm_to_screen_y(2);
    struct overhang {
        const char* label;
        int kind;
        int section;
        int top;    // the object is 20 pixels high
        int fitted; // its top after the fit
    } cases[] = {
        {"past the page bottom", kind::testo, 1, page_bottom - 20 + mm, page_bottom - 20},
        {"on the page bottom", kind::testo, 1, page_bottom - 20, page_bottom - 20},
        {"past its section's bottom", kind::variabile, 2, detail_bottom - 20 + mm,
         detail_bottom - 20},
        {"above its section's top", kind::rettangolo, 2, -mm, 0},
        {"into the child section's panel", kind::formula, 1, strip_top - 20 + mm, strip_top - 20},
    };
    for (const overhang& c : cases) {
        objs_type& o = make(c.kind, c.section, 10, 10);
        // With the page bottom at 1058, the first case starts at 1042 and must return to 1038. The
        // second is already at 1038 and must not move.
        o.set_bounds(10, c.top, 40, 20);
        objects_manager().fit_into_section(o);
        EXPECT_EQ(o.top(), c.fitted) << c.label;
        // Fitting moves the object and must not shrink it.
        EXPECT_EQ(o.height(), 20) << c.label;
    }
}

// One faulty placement with the expected result. The rectangles are given as x, y, width and
// height, and the reason is both the last line of the notice and the entry kept in the object.
struct correction_case {
    int kind;
    QRect geometry;
    QRect corrected;
    const char* reason;
};

TEST_F(Manager, CorrectionsAfterLoadingAreNotified) {
    const int section_height = cm_to_screen_y(28), page_width = cm_to_screen_x(19.5);
    const correction_case cases[] = {
        {kind::linea, {5, 5, 0, 0}, {5, 5, 10, 10}, "dimensione nulla"},
        {kind::rettangolo, {5, 5, 0, 30}, {5, 5, 20, 30}, "larghezza nulla"},
        {kind::bitmap, {5, 5, 40, 0}, {5, 5, 40, 20}, "altezza nulla"},
        {kind::rettangolo, {5, -50, 40, 30}, {5, 0, 40, 30}, "sopra l'orizzonte"},
        {kind::rettangolo, {-3, 5, 40, 30}, {0, 5, 40, 30}, "troppo a sx"},
        {kind::rettangolo,
         {5, section_height, 40, 30},
         {5, section_height - 30, 40, 30},
         "sotto l'orizzonte"},
        {kind::rettangolo,
         {page_width + 2, 5, 40, 30},
         {page_width - 40, 5, 40, 30},
         "troppo a dx"},
    };
    TObjects& m = objects_manager();
    for (const auto& c : cases) {
        // The record is appended directly, without the steps create takes, so the faulty geometry
        // stays in place until the correction runs.
        page().append_object(m.create_record(c.kind, 1, false));
        objs_type& o = at(page().object_count);
        o.caption = "og";
        o.set_bounds(c.geometry.x(), c.geometry.y(), c.geometry.width(), c.geometry.height());
        script().clear_shown();
        m.correct_after_load(1);
        EXPECT_EQ(o.geometry, c.corrected) << c.reason;
        ASSERT_EQ(script().shown().size(), 1u) << c.reason;
        EXPECT_EQ(script().shown()[0].caption, "Notifica correzioni automatiche");
        EXPECT_EQ(script().shown()[0].text, type_name(c.kind) +
                                                " <og>\r\nsezione Principale\r\n\r\n" +
                                                QString::fromUtf8(c.reason));
        // The name stays as it was; the object carries the reason instead.
        EXPECT_EQ(o.name(), "og");
        EXPECT_EQ(o.load_corrections, QStringList({QString::fromUtf8(c.reason)}));
        // Each case must find a page with a single object, or the corrections and messages of the
        // cases would mix.
        objects_manager().delete_object(page().object_count, false, false);
    }
    // A line drawn along one axis is not corrected.
    page().append_object(m.create_record(kind::linea, 1, false));
    // A width of 0 is an error for a frame, but a line with a height of 40 is simply vertical.
    // Only a line without any extent is given a size.
    at(1).set_bounds(5, 5, 0, 40);
    script().clear_shown();
    m.correct_after_load(1);
    EXPECT_TRUE(script().shown().empty());
    EXPECT_FALSE(at(1).corrected_after_load());
}

} // namespace
} // namespace morv::test
