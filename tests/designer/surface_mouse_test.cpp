// Selecting, moving and resizing objects with the mouse on the design surface.

#include "surface_fixture.h"

#include <QFontMetricsF>

#include "objects/print_units.h"

namespace morv::test {
namespace {

using SurfaceMouse = SurfaceTest;

// Sends mouse events to the section panels and checks what they do to selection, geometry and the
// undo stack. A press selects, held movements carry an outline or pull an edge, and the release
// applies the result as one undo step. Points are given in design pixels of a section, and the
// fixture converts them to the panel's own pixels, which matters once the zoom changes. Other
// tests interrupt a drag by a lost release, Esc or an undo, and cover the lock, context menus and
// the rubber band.
TEST_F(SurfaceMouse, DraggingATextMovesItByTheMouseOffsetWithoutGrid) {
    label_obj& t = make_label(kind::testo, "Totale", 100, 100);
    objects_manager().deselect_all();
    const QByteArray before = dump();

    drag(1, {110, 105}, {150, 125});

    EXPECT_EQ(t.left(), 140);
    EXPECT_EQ(t.top(), 120);
    EXPECT_TRUE(t.selected());
    EXPECT_FALSE(panel_dragdrop().started());
    ASSERT_EQ(stack.count(), 1);
    stack.undo();
    expect_dump(before);
    stack.redo();
    // The record is fetched again by position, so the check does not rely on the reference t still
    // being valid after an undo and a redo.
    EXPECT_EQ(record_at(1)->left(), 140);
}

TEST_F(SurfaceMouse, ADropPutsATextBaselineOnTheTextGrid) {
    g->use_griglia = true;
    g->griglia = 20;
    label_obj& t = make_label(kind::testo, "Totale", 100, 100);
    objects_manager().deselect_all();

    drag(1, {110, 105}, {143, 131});

    const int ascent = int(std::lround(QFontMetricsF(t.font, &design_device()).ascent()));
    // The grid applies to the baseline, not to the top: with an ascent of 13, for example, a top
    // of 127 would put the baseline on 140. The left side is not snapped and keeps the plain
    // offset, 100 + 33 = 133.
    EXPECT_EQ((t.top() + ascent) % 20, 0) << t.top();
    EXPECT_EQ(t.left(), 133);
}

TEST_F(SurfaceMouse, ACentredTextStaysCentredWhereverItIsDropped) {
    label_obj& t = make_label(kind::testo, "Titolo", 10, 100);
    t.centred = true;
    objects_manager().deselect_all();
    // The expected left side comes from the page width alone: (737 - 80) / 2 gives 328. The drag
    // goes far to the right, but only its vertical part counts, taking the top from 100 to 200.
    const int centred_left = (cm_to_screen_x(page().page_width) - t.width()) / 2;

    drag(1, {15, 105}, {300, 205});

    EXPECT_EQ(t.left(), centred_left);
    EXPECT_EQ(t.top(), 200);
}

TEST_F(SurfaceMouse, TheLockStopsMouseDragsButNotTheKeys) {
    label_obj& t = make_label(kind::testo, "Totale", 100, 100);
    bmp_obj& image = make_image(300, 100, 80, 60);
    objects_manager().deselect_all();
    surface->set_locked(true);

    drag(1, {110, 105}, {150, 125});
    EXPECT_EQ(t.geometry, QRect(100, 100, 80, 16));
    // The image covers the columns 300 to 379, so this point lies on its right edge. Under the
    // lock the cursor must not offer a resize there.
    hover(1, {379, 130});
    EXPECT_EQ(panel().cursor().shape(), Qt::ArrowCursor);

    // The press of the refused drag still selected the text, which is why the key moves it and
    // leaves the image alone.
    EXPECT_TRUE(key(Qt::Key_Right));
    EXPECT_EQ(t.left(), 101);
    EXPECT_EQ(image.left(), 300);
}

TEST_F(SurfaceMouse, AnImageDraggedByItsRightEdgeKeepsSixPixels) {
    bmp_obj& image = make_image(100, 100, 80, 60);
    objects_manager().deselect_all();

    hover(1, {178, 130});
    EXPECT_EQ(panel().cursor().shape(), Qt::SizeHorCursor);
    // The mouse travels 158 pixels to the left, far more than the width of 80. The width stops at
    // 6 and the left side stays put, so the image cannot turn inside out.
    drag(1, {178, 130}, {20, 130});

    EXPECT_EQ(image.left(), 100);
    EXPECT_EQ(image.width(), 6);
    EXPECT_EQ(image.height(), 60);
}

TEST_F(SurfaceMouse, AnImageDraggedByItsTopEdgeStopsAtThePanelTop) {
    bmp_obj& image = make_image(100, 100, 80, 60);
    objects_manager().deselect_all();

    // The bottom edge stays at 160 while the top follows the mouse. The top would reach -52 but
    // stops at 0, which leaves a height of 160.
    drag(1, {140, 102}, {140, -50});

    EXPECT_EQ(image.top(), 0);
    EXPECT_EQ(image.height(), 160);
}

TEST_F(SurfaceMouse, AFrameMovesWhenItsEdgeIsDragged) {
    graphic_obj& frame = make_frame(100, 100, 90, 50);
    objects_manager().deselect_all();

    // The frame covers the columns 100 to 189, so the pointer is on its last one. On an image an
    // edge resizes, on a frame it takes hold of the whole object, as the cursor shows.
    hover(1, {189, 120});
    EXPECT_EQ(panel().cursor().shape(), Qt::SizeAllCursor);
    drag(1, {189, 120}, {209, 130});

    EXPECT_EQ(frame.geometry, QRect(120, 110, 90, 50));
}

// A drag that never sees its release must leave no trace: the geometry, the undo stack and the
// dump are as before.
TEST_F(SurfaceMouse, AMoveReleasedOutsideTheObjectsIsDroppedUnapplied) {
    label_obj& t = make_label(kind::testo, "Totale", 100, 100);
    objects_manager().deselect_all();
    const QByteArray before = dump();

    hover(1, {110, 105});
    press(1, {110, 105});
    move_held(1, {150, 150});
    // The button came up somewhere the surface did not see: the next movement says so.
    hover(1, {160, 160});

    EXPECT_EQ(t.geometry, QRect(100, 100, 80, 16));
    EXPECT_FALSE(panel_dragdrop().started());
    EXPECT_EQ(stack.count(), 0);
    expect_dump(before);
}

TEST_F(SurfaceMouse, EscDropsTheObjectWhereItsOutlineIs) {
    label_obj& t = make_label(kind::testo, "Totale", 100, 100);
    objects_manager().deselect_all();
    hover(1, {110, 105});
    press(1, {110, 105});
    // The drag counts from the first held movement, so this one at the press point fixes the
    // origin. The next adds (20, 10), and Esc applies that offset instead of cancelling it.
    move_held(1, {110, 105});
    move_held(1, {130, 115});

    EXPECT_TRUE(key(Qt::Key_Escape));

    EXPECT_EQ(t.geometry.topLeft(), QPoint(120, 110));
    EXPECT_FALSE(panel_dragdrop().started());
}

TEST_F(SurfaceMouse, AnUndoDuringADragEndsTheDrag) {
    make_label(kind::testo, "Totale", 100, 100);
    select_only(*record_at(1));
    // This step gives the undo something to take back and moves the text to 101, which is why the
    // mouse takes hold at 111.
    key(Qt::Key_Right);
    hover(1, {111, 105});
    press(1, {111, 105});
    move_held(1, {111, 105});
    move_held(1, {150, 150});
    ASSERT_TRUE(panel_dragdrop().started());

    stack.undo();
    EXPECT_FALSE(panel_dragdrop().started());
    // The button is still down for the mouse, but the drag is over. Neither this movement nor the
    // release may shift the text away from the 100 that the undo restored.
    move_held(1, {160, 160});
    release(1, {160, 160});

    EXPECT_EQ(record_at(1)->geometry.topLeft(), QPoint(100, 100));
}

TEST_F(SurfaceMouse, ClicksSelectToggleAndClear) {
    label_obj& a = make_label(kind::testo, "uno", 100, 100);
    label_obj& b = make_label(kind::testo, "due", 100, 200);
    objects_manager().deselect_all();

    press(1, {110, 105});
    release(1, {110, 105});
    press(1, {110, 205}, Qt::LeftButton, Qt::ControlModifier);
    release(1, {110, 205});
    EXPECT_TRUE(a.selected());
    EXPECT_TRUE(b.selected());

    press(1, {110, 105}, Qt::LeftButton, Qt::ControlModifier);
    release(1, {110, 105});
    EXPECT_FALSE(a.selected());
    EXPECT_TRUE(b.selected());

    // A plain click on empty space clears the selection.
    press(1, {400, 400});
    release(1, {400, 400});
    EXPECT_EQ(page().selected_count(), 0);
}

TEST_F(SurfaceMouse, ARightClickOnAnImageOfASelectionSelectsItAloneOnATextKeepsIt) {
    label_obj& t = make_label(kind::testo, "uno", 100, 100);
    bmp_obj& image = make_image(300, 100, 80, 60);
    graphic_obj& frame = make_frame(100, 300, 90, 50);
    int menus = 0;
    QObject::connect(surface.get(), &design_surface::object_menu_requested,
                     [&](int, QPoint) { ++menus; });

    objects_manager().select(0, true, false);
    press(1, {110, 105}, Qt::RightButton);
    // All three objects were selected, and a right click on the text keeps them so. The image
    // differs: its click reduces the selection to itself. Both clicks ask for the object menu.
    EXPECT_EQ(page().selected_count(), 3);

    press(1, {340, 130}, Qt::RightButton);
    EXPECT_TRUE(image.selected());
    EXPECT_FALSE(t.selected());
    EXPECT_FALSE(frame.selected());
    EXPECT_EQ(menus, 2);
}

TEST_F(SurfaceMouse, ARightClickOnTheEmptySectionAsksForTheSectionMenu) {
    cl_sezione& detail = add_section(1, 5, 4, 2);
    // The page has to be shown again so that the new section gets a panel to receive the click.
    surface->show_page();
    int asked = 0;
    QObject::connect(surface.get(), &design_surface::section_menu_requested,
                     [&](int section, QPoint point, QPoint) {
                         asked = section;
                         EXPECT_EQ(point, QPoint(50, 20));
                     });

    press(2, {50, 20}, Qt::RightButton);

    // The handler stores the section number, so a signal that never came would leave 0 here and
    // fail.
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(page().current_section, detail.number);
    EXPECT_TRUE(panel(2).top_strip()->active());
}

TEST_F(SurfaceMouse, AtTwiceTheZoomTheMouseMovesHalfAsManyDesignPixels) {
    label_obj& t = make_label(kind::testo, "Totale", 100, 100);
    objects_manager().deselect_all();
    surface->set_zoom(2);
    EXPECT_NEAR(panel().width(), 2 * cm_to_screen_x(page().page_width), 1);

    hover(1, {110, 105});
    press(1, {110, 105});
    move_held(1, {110, 105});
    // The offset is added after the conversion and is therefore in screen pixels. At zoom 2, (40,
    // 20) becomes (20, 10) in the design, which moves the text to (120, 110).
    send(panel(), QEvent::MouseMove, panel().to_view({110, 105}) + QPoint(40, 20), Qt::NoButton,
         Qt::LeftButton);
    send(panel(), QEvent::MouseButtonRelease, panel().to_view({110, 105}) + QPoint(40, 20),
         Qt::LeftButton, Qt::NoButton);

    EXPECT_EQ(t.geometry.topLeft(), QPoint(120, 110));
}

TEST_F(SurfaceMouse, ZoomStaysWithinHalfAndFourTimes) {
    // Twenty steps go beyond the limit, so the surplus ones must leave the zoom at its bound.
    for (int i = 0; i < 20; ++i)
        key(Qt::Key_Plus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(surface->zoom(), 4.0);
    for (int i = 0; i < 20; ++i)
        key(Qt::Key_Minus, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(surface->zoom(), 0.5);
    key(Qt::Key_0, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(surface->zoom(), 1.0);
    EXPECT_EQ(panel().width(), cm_to_screen_x(page().page_width));
}

TEST_F(SurfaceMouse, ARubberBandSelectsAcrossSections) {
    add_section(1, 5, 4, 4);
    surface->show_page();
    label_obj& above = make_label(kind::testo, "sopra", 100, 100, 1);
    label_obj& inside = make_label(kind::variabile, "dentro", 100, 20, 2);
    label_obj& away = make_label(kind::testo, "lontano", 500, 600, 1);
    objects_manager().deselect_all();
    const int section_top = cm_to_screen_y(5);

    // From empty space of section 1 to a point inside section 2's panel.
    press(1, {60, 90});
    // The panel that got the press keeps receiving the mouse, so the end point is still given in
    // section 1's coordinates although it lies lower down.
    move_held(1, {200, section_top + 30});
    release(1, {200, section_top + 30});

    EXPECT_TRUE(above.selected());
    EXPECT_TRUE(inside.selected());
    EXPECT_FALSE(away.selected());
    // Selecting is not a change to the report and leaves no undo entry.
    EXPECT_EQ(stack.count(), 0);
}

TEST_F(SurfaceMouse, ARubberBandWithShiftAddsToTheSelection) {
    label_obj& a = make_label(kind::testo, "uno", 100, 100);
    label_obj& b = make_label(kind::testo, "due", 400, 400);
    select_only(b);

    // The band ends at (250, 130) and never reaches the second text at (400, 400), which stays
    // selected only because Shift is held.
    press(1, {60, 90}, Qt::LeftButton, Qt::ShiftModifier);
    move_held(1, {250, 130});
    release(1, {250, 130});

    EXPECT_TRUE(a.selected());
    EXPECT_TRUE(b.selected());
}

} // namespace
} // namespace morv::test
