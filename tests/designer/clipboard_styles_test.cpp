// The clipboard record of copied objects, alignment and style transfer.

#include "surface_fixture.h"

#include "designer/editing/arrange.h"
#include "designer/editing/clipboard_record.h"
#include "designer/editing/styles.h"

#include "support/cp1252.h"

namespace morv::test {
namespace {

using Clipboard = SurfaceTest;

TEST_F(Clipboard, CopyingWithNothingSelectedOnlyBeeps) {
    make_label(kind::testo, "uno", 10, 10);
    objects_manager().deselect_all();
    // Known text is put on the clipboard first, so that a refused copy can be seen to leave it
    // alone.
    script().set_clipboard_text(QStringLiteral("prima"));

    EXPECT_FALSE(copy_objects(0));

    EXPECT_EQ(script().beeps(), 1);
    EXPECT_EQ(script().clipboard_text(), QStringLiteral("prima"));
    EXPECT_TRUE(script().shown().empty());
}

TEST_F(Clipboard, TheRecordIsTheMarkThenTheFileRecordsInListOrder) {
    // The variable is created first but selected last. Its record must still come first, which
    // shows that the list order decides and not the order of selection.
    label_obj& b = make_label(kind::variabile, "importo", 10, 60);
    label_obj& a = make_label(kind::testo, "Totale", 10, 10);
    select_only(a);
    add_to_selection(b);

    ASSERT_TRUE(copy_objects(0));

    const QStringList lines = script().clipboard_text().split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[0], QStringLiteral("*MORVANE*"));
    EXPECT_EQ(lines[1], QStringLiteral("VARIABILE"));
    EXPECT_EQ(lines[2], QStringLiteral("importo"));
    EXPECT_TRUE(lines.contains(QStringLiteral("TESTO")));
    // Still selected, and written unselected (the selection swaps a text's colours).
    EXPECT_TRUE(a.selected() && b.selected());
    // The copies arrive as objects 3 and 4 and are selected, so their colours are exchanged.
    // Deselecting them brings back the stored background, which is white only if the record was
    // written with the unselected colours.
    const colour_ref background = colour_white;
    paste_objects();
    objects_manager().deselect_all();
    EXPECT_EQ(record_at(3)->label().background_colour, background);
    EXPECT_EQ(record_at(4)->label().background_colour, background);
}

TEST_F(Clipboard, PastingPlainTextOnlyBeeps) {
    make_label(kind::testo, "uno", 10, 10);
    // This has the shape of an object record but lacks the leading mark, and the mark is what
    // makes paste accept the text.
    script().set_clipboard_text(QStringLiteral("TESTO\r\nuno\r\n"));
    const QByteArray before = dump();

    EXPECT_EQ(paste_objects(), 0);

    EXPECT_EQ(script().beeps(), 1);
    expect_dump(before);
}

TEST_F(Clipboard, PastedNamesAreMadeUniqueAFixedTextKeepsItsCaption) {
    label_obj& total = make_label(kind::variabile, "totale", 10, 10);
    label_obj& caption = make_label(kind::testo, "Totale:", 100, 10);
    select_only(total);
    add_to_selection(caption);
    ASSERT_TRUE(copy_objects(0));

    // The name totale is taken by object 1, so its copy becomes totale01. The fixed text may
    // repeat its caption. Both copies keep their position, get the selection in place of the
    // originals, and at least the variable gets a tag of its own.
    EXPECT_EQ(paste_objects(), 2);

    ASSERT_EQ(page().object_count, 4);
    EXPECT_EQ(record_at(3)->caption, QStringLiteral("totale01"));
    EXPECT_EQ(record_at(4)->caption, QStringLiteral("Totale:"));
    EXPECT_EQ(record_at(3)->geometry.topLeft(), QPoint(10, 10));
    EXPECT_FALSE(page().selected(1));
    EXPECT_TRUE(page().selected(3) && page().selected(4));
    EXPECT_NE(record_at(3)->tag, record_at(1)->tag);
}

TEST_F(Clipboard, APastedNameFreeOnThePageStaysAsItWas) {
    make_label(kind::variabile, "totale", 10, 10);
    select_only(*record_at(1));
    // The record must be taken while the object still exists. Once object 1 is deleted its name is
    // free again, so the pasted one needs no suffix.
    const QByteArray record = clipboard_record(0);
    objects_manager().delete_object(1, true, false);

    EXPECT_EQ(paste_record(record), 1);

    EXPECT_EQ(record_at(1)->caption, QStringLiteral("totale"));
}

TEST_F(Clipboard, PasteGoesIntoTheCurrentSection) {
    add_section(1, 5, 4, 4);
    surface->show_page();
    make_label(kind::testo, "uno", 10, 10);
    select_only(*record_at(1));
    ASSERT_TRUE(copy_objects(0));
    // The section changes between copy and paste, so the pasted object must follow the section
    // that is current at the time of pasting.
    surface->make_section_current(2);

    paste_objects();

    EXPECT_EQ(record_at(2)->section, 2);
}

TEST_F(Clipboard, CutCopiesThenDeletesTheObject) {
    make_label(kind::testo, "uno", 10, 10);
    make_label(kind::testo, "due", 10, 40);

    // The argument is a position in the list. Removing object 1 moves "due" from position 2 to 1.
    ASSERT_TRUE(cut_object(1));

    EXPECT_EQ(page().object_count, 1);
    EXPECT_EQ(record_at(1)->caption, QStringLiteral("due"));
    EXPECT_TRUE(script().clipboard_text().contains(QStringLiteral("\r\nuno\r\n")));
}

TEST_F(Clipboard, AligningATextAnImageAndALineByTheirTops) {
    label_obj& t = make_label(kind::testo, "uno", 10, 50);
    bmp_obj& b = make_image(100, 30, 40, 40);
    graphic_obj& l = make(kind::linea, 1, 200, 80).graphic();
    // Position 0 selects all objects of the page instead of a single one.
    objects_manager().select(0, true, false);

    // The tops are 50, 30 and 80, and the smallest wins.
    align_selection(align_op::tops);
    EXPECT_EQ(t.top(), 30);
    EXPECT_EQ(b.top(), 30);
    EXPECT_EQ(l.top(), 30);

    align_selection(align_op::bottoms);
    // Taken after the move, so both objects must have reached the lowest edge.
    const int bottom = std::max({t.bottom(), b.bottom(), l.bottom()});
    EXPECT_EQ(t.bottom(), bottom);
    EXPECT_EQ(b.bottom(), bottom);
}

TEST_F(Clipboard, AligningLeftAndRightEdges) {
    label_obj& t = make_label(kind::testo, "uno", 50, 10);
    bmp_obj& b = make_image(20, 100, 40, 40);
    objects_manager().select(0, true, false);

    // The text reaches from 50 to 130 and the image starts at 20 with a width of 40, so aligning
    // right moves only the image, to 90. That is why the left alignment below settles on 50 and
    // not on 20.
    align_selection(align_op::rights);
    EXPECT_EQ(t.left() + t.width(), 130);
    EXPECT_EQ(b.left() + b.width(), 130);
    align_selection(align_op::lefts);
    EXPECT_EQ(t.left(), 50);
    EXPECT_EQ(b.left(), 50);
}

TEST_F(Clipboard, SpacingLeavesEqualGaps) {
    label_obj& a = make_label(kind::testo, "a", 10, 10);
    label_obj& b = make_label(kind::testo, "b", 10, 20);
    label_obj& c = make_label(kind::testo, "c", 10, 110);
    objects_manager().select(0, true, false);

    // The outer two objects stay at 10 and 110 and only the middle one moves. With equal heights
    // its top goes from 20 to 60.
    space_evenly(spacing_op::vertical);

    EXPECT_EQ(a.top(), 10);
    EXPECT_EQ(c.top(), 110);
    EXPECT_EQ(b.top() - a.bottom(), c.top() - b.bottom());
}

TEST_F(Clipboard, FrontAndBackMoveTheSelectionToTheEndsOfTheList) {
    make_label(kind::testo, "a", 10, 10);
    make_label(kind::testo, "b", 10, 40);
    make_label(kind::testo, "c", 10, 70);
    select_only(*record_at(1));

    // The order a, b, c becomes b, c, a and returns to a, b, c after send_to_back. The selection
    // follows the object, not the position it had.
    bring_to_front();
    EXPECT_EQ(record_at(3)->caption, QStringLiteral("a"));
    EXPECT_TRUE(page().selected(3));
    EXPECT_FALSE(page().selected(1));
    send_to_back();
    EXPECT_EQ(record_at(1)->caption, QStringLiteral("a"));
    EXPECT_EQ(record_at(2)->caption, QStringLiteral("b"));
}

// One row of the permission table: may the parts in mask, a set of bits, be taken from the source
// kind to the target kind?
struct style_case {
    int target_kind;
    int source_kind;
    int source_value_type;
    int mask;
    bool allowed;
};

class StyleAllowed : public SurfaceTest, public ::testing::WithParamInterface<style_case> {};

TEST_P(StyleAllowed, FollowsTheKindsAndTheMask) {
    const style_case c = GetParam();
    objs_type& target = make(c.target_kind, 1, 10, 10);
    objs_type& source = make(c.source_kind, 1, 10, 100);
    // Only labels have a value type; for other sources the number in the row has no effect.
    if (label_obj* s = source.as_label())
        s->value_type = c.source_value_type;
    EXPECT_EQ(style_allowed(target, &source, c.mask), c.allowed);
}

// The first three rows differ only in their mask: 255 is allowed although it contains bit 2, which
// is refused alone, so one refused part does not block a wider mask. The two variable rows differ
// only in the source's value type, which decides mask 16. The rows for rectangle and line show
// that the answer depends on both kinds and the part.
INSTANTIATE_TEST_SUITE_P(
    Table, StyleAllowed,
    ::testing::Values(style_case{kind::bitmap, kind::testo, 1, 255, true},
                      style_case{kind::bitmap, kind::testo, 1, 1 | 32 | 64, true},
                      style_case{kind::bitmap, kind::testo, 1, 2, false},
                      style_case{kind::testo, kind::formula, 1, 2 | 4 | 8, true},
                      style_case{kind::variabile, kind::variabile, value_types::number, 16, true},
                      style_case{kind::variabile, kind::variabile, value_types::text, 16, false},
                      style_case{kind::bitmap, kind::bitmap, 1, 8, true},
                      style_case{kind::bitmap, kind::bitmap, 1, 4, false},
                      style_case{kind::rettangolo, kind::linea, 1, 4, true},
                      style_case{kind::linea, kind::rettangolo, 1, 8, false},
                      style_case{kind::rettangolo, kind::testo, 1, 4, false}));

TEST_F(Clipboard, NoSourceAllowsOnlyTheCommonParts) {
    objs_type& target = make(kind::testo, 1, 10, 10);
    // Size and links need no source to be judged, whereas the font does.
    EXPECT_TRUE(style_allowed(target, nullptr, style_part::size | style_part::links));
    EXPECT_FALSE(style_allowed(target, nullptr, style_part::font));
}

TEST_F(Clipboard, ANumberFormatFromATextVariableIsRefused) {
    label_obj& source = make_label(kind::variabile, "nome", 10, 10);
    source.value_type = value_types::text;
    label_obj& target = make_label(kind::variabile, "importo", 10, 60);
    target.value_type = value_types::number;
    // The decimals differ on purpose: a transfer made in spite of the refusal would turn the 2
    // into 0.
    target.fixed_decimals = 2;
    source.fixed_decimals = 0;
    objects_manager().select(0, true, false);

    EXPECT_FALSE(transfer_style(&source, style_part::number_format));

    EXPECT_EQ(target.fixed_decimals, 2);
    // A fatal check, because the lines below index the first message.
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text,
              QStringLiteral("La varietà e/o il tipo degli oggetti selezionati non consentono "
                             "l'operazione richiesta"));
    EXPECT_EQ(script().shown()[0].caption, QStringLiteral("MORVANE"));
}

TEST_F(Clipboard, TransferringSizeAndFontCopiesThemAndStopsAutoSize) {
    label_obj& source = make_label(kind::testo, "Titolo", 10, 10);
    source.set_bounds(10, 10, 150, 30);
    QFont big = fixed_font(QStringLiteral("DejaVu Sans"), 16);
    source.font = big;
    label_obj& target = make_label(kind::testo, "sotto", 10, 80);
    // Auto size is switched on first, so that the test can see the transfer turn it off; a box
    // that fits itself to its text could not keep the copied 150 by 30.
    target.auto_size = true;
    objects_manager().select(0, true, false);

    EXPECT_TRUE(transfer_style(&source, style_part::size | style_part::font));

    EXPECT_EQ(target.width(), 150);
    EXPECT_EQ(target.height(), 30);
    EXPECT_FALSE(target.auto_size);
    EXPECT_EQ(target.font.pointSize(), 16);
    EXPECT_EQ(target.left(), 10);
}

} // namespace
} // namespace morv::test
