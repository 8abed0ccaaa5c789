// Moving and resizing the selected objects with the arrow keys, with and without the
// grid step, inside the page and the section.

#include "surface_fixture.h"

#include "designer/surface/keyboard_moves.h"

namespace morv::test {
namespace {

using SurfaceKeys = SurfaceTest;

// Drives the arrow keys through the surface's key handler and checks where the selected objects
// end up. A table pairs a key and its modifiers with an object's rectangle before and after: a
// plain arrow moves by one pixel, Ctrl uses the grid step and Shift resizes instead of moving. The
// separate tests cover an empty selection, several objects, self-sizing texts, text-only reports
// and objects that follow another.
struct key_case {
    const char* name;
    int key;
    Qt::KeyboardModifiers modifiers;
    QRect before;
    QRect after;
};

class KeyMoves : public SurfaceTest, public ::testing::WithParamInterface<key_case> {};

// A step that does not fit is skipped whole, not shortened: with a step of 10, Ctrl+Left at 7
// would reach -3, so the frame stays, while 17 becomes 7. The far edges are inclusive: 687 + 50 is
// the page width of 737, and 1038 + 20 the section height of 1058.
TEST_P(KeyMoves, ChangeEachSelectedObjectWhereItHasRoom) {
    const key_case c = GetParam();
    g->griglia = 10;
    graphic_obj& frame =
        make_frame(c.before.x(), c.before.y(), c.before.width(), c.before.height());
    select_only(frame);
    EXPECT_TRUE(key(c.key, c.modifiers));
    EXPECT_EQ(frame.geometry, c.after) << c.name;
}

// The page is 19.5 cm wide (737 pixels) and section 1 is 28 cm high (1058 pixels).
INSTANTIATE_TEST_SUITE_P(
    Table, KeyMoves,
    ::testing::Values(
        key_case{"left", Qt::Key_Left, {}, QRect(5, 5, 50, 20), QRect(4, 5, 50, 20)},
        key_case{"left at 0", Qt::Key_Left, {}, QRect(0, 5, 50, 20), QRect(0, 5, 50, 20)},
        key_case{"ctrl left at 7", Qt::Key_Left, Qt::ControlModifier, QRect(7, 5, 50, 20),
                 QRect(7, 5, 50, 20)},
        key_case{"ctrl left at 17", Qt::Key_Left, Qt::ControlModifier, QRect(17, 5, 50, 20),
                 QRect(7, 5, 50, 20)},
        key_case{"up", Qt::Key_Up, {}, QRect(5, 5, 50, 20), QRect(5, 4, 50, 20)},
        key_case{"right", Qt::Key_Right, {}, QRect(5, 5, 50, 20), QRect(6, 5, 50, 20)},
        key_case{"right at the page edge",
                 Qt::Key_Right,
                 {},
                 QRect(687, 5, 50, 20),
                 QRect(687, 5, 50, 20)},
        key_case{"down", Qt::Key_Down, Qt::ControlModifier, QRect(5, 5, 50, 20),
                 QRect(5, 15, 50, 20)},
        key_case{"down at the section bottom",
                 Qt::Key_Down,
                 {},
                 QRect(5, 1038, 50, 20),
                 QRect(5, 1038, 50, 20)},
        key_case{"shift left", Qt::Key_Left, Qt::ShiftModifier, QRect(5, 5, 50, 20),
                 QRect(5, 5, 49, 20)},
        key_case{"shift up", Qt::Key_Up, Qt::ShiftModifier | Qt::ControlModifier,
                 QRect(5, 5, 50, 20), QRect(5, 5, 50, 10)},
        key_case{"shift right", Qt::Key_Right, Qt::ShiftModifier, QRect(5, 5, 50, 20),
                 QRect(5, 5, 51, 20)},
        key_case{"shift down", Qt::Key_Down, Qt::ShiftModifier, QRect(5, 5, 50, 20),
                 QRect(5, 5, 50, 21)}),
    [](const auto& info) {
        // GoogleTest accepts only letters, digits and underscores in these names, so "left at 0"
        // becomes "left_at_0". The names in the table must also stay unique.
        std::string n = info.param.name;
        for (char& ch : n)
            if (ch == ' ')
                ch = '_';
        return n;
    });

// Each key is reported as handled although it can do nothing. The only effects are one beep per
// key and no undo entry.
TEST_F(SurfaceKeys, ArrowsEscAndNothingSelectedBeep) {
    make_label(kind::testo, "uno", 10, 10);
    objects_manager().deselect_all();
    EXPECT_TRUE(key(Qt::Key_Left));
    EXPECT_TRUE(key(Qt::Key_Escape));
    EXPECT_TRUE(key(Qt::Key_Down, Qt::ShiftModifier));
    EXPECT_EQ(script().beeps(), 3);
    EXPECT_EQ(stack.count(), 0);
}

TEST_F(SurfaceKeys, EverySelectedObjectMovesOnItsOwn) {
    graphic_obj& a = make_frame(0, 40, 50, 20);
    graphic_obj& b = make_frame(30, 80, 50, 20);
    // Position 0 selects every object. The frame already at the left edge stays, and that must not
    // hold back the other, which goes from 30 to 29.
    objects_manager().select(0, true, false);
    key(Qt::Key_Left);
    EXPECT_EQ(a.left(), 0);
    EXPECT_EQ(b.left(), 29);
}

TEST_F(SurfaceKeys, AShiftArrowStopsATextSizingItself) {
    label_obj& t = make_label(kind::testo, "uno", 10, 10);
    t.auto_size = true;
    select_only(t);
    key(Qt::Key_Right, Qt::ShiftModifier);
    // With auto_size left on, the text would take its width from its caption again and lose the 81
    // pixels.
    EXPECT_FALSE(t.auto_size);
    EXPECT_EQ(t.width(), 81);
}

TEST_F(SurfaceKeys, InATextOnlyReportTheStepsAreColumnsAndLines) {
    g->textmode_report = true;
    g->textmode_cpi = 12;
    g->griglia = 16;
    // The first argument chooses between horizontal and vertical, the second asks for the grid
    // step. In text mode that step is three times the plain one: 3 * 16 = 48 vertically.
    EXPECT_EQ(keyboard_step(true, false), textmode_screen_char_width_rounded(12));
    EXPECT_EQ(keyboard_step(false, false), 16);
    EXPECT_EQ(keyboard_step(true, true), 3 * textmode_screen_char_width_rounded(12));
    EXPECT_EQ(keyboard_step(false, true), 48);
    g->textmode_report = false;
    EXPECT_EQ(keyboard_step(true, false), 1);
    EXPECT_EQ(keyboard_step(false, true), 16);
}

TEST_F(SurfaceKeys, KeysMoveAnObjectThatFollowsAnotherAlongWithIt) {
    graphic_obj& leader = make_frame(100, 100, 50, 20);
    graphic_obj& follower = make_frame(100, 200, 50, 20);
    follower.reference.position_ref = leader.caption;
    select_only(leader);
    key(Qt::Key_Right, Qt::ControlModifier);
    // Only the leader is selected. Ctrl moves it 8 pixels, and the follower, tied to it by
    // caption, covers the same distance.
    EXPECT_EQ(leader.left(), 108);
    EXPECT_EQ(follower.left(), 108);
}

} // namespace
} // namespace morv::test
