/*
 * Checks the small desktop helpers, that is the wait cursor, the beep and the held keys, against
 * the test script, which records what was shown and plays the keyboard. The wait cursor is a
 * nesting counter: each successful "on" needs one "off", and the guard class pairs them by scope.
 * The tests share that counter, so each has to bring it back to 0.
 */
#include "support/errors.h"
#include "support/system_utils.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

namespace morv {
namespace {

using test::script;

TEST(Hourglass, ThirteenNestedSectionsEndWithTheArrow) {
    ASSERT_EQ(wait_cursor_depth(), 0);
    for (int i = 1; i <= 13; ++i) {
        EXPECT_TRUE(wait_cursor(true));
        EXPECT_EQ(script().cursor(), Cursor::wait);
    }
    EXPECT_EQ(wait_cursor_depth(), 13);
    std::vector<Cursor> after_each_off;
    for (int i = 1; i <= 13; ++i) {
        wait_cursor(false);
        after_each_off.push_back(script().cursor());
    }
    // The thirteenth remembered nothing, so closing it shows the arrow; the twelve below it
    // put back what they saw, and the outermost always the arrow.
    std::vector<Cursor> expected(13, Cursor::wait);
    // The first entry was taken after closing section 13, the last after closing section 1; the
    // eleven between them are still the wait cursor.
    expected.front() = Cursor::arrow;
    expected.back() = Cursor::arrow;
    EXPECT_EQ(after_each_off, expected);
    EXPECT_EQ(wait_cursor_depth(), 0);

    wait_cursor(false); // an unmatched "off" stays at depth 0
    EXPECT_EQ(wait_cursor_depth(), 0);
    EXPECT_EQ(script().cursor(), Cursor::arrow);
}

TEST(Hourglass, OnlyIfIdleDoesNothingInsideABusySection) {
    EXPECT_TRUE(wait_cursor(true, true));
    // The second argument asks for a section only if none is open. False means nothing was opened,
    // so one "off" is enough to return to 0.
    EXPECT_FALSE(wait_cursor(true, true));
    EXPECT_EQ(wait_cursor_depth(), 1);
    wait_cursor(false);
    EXPECT_EQ(wait_cursor_depth(), 0);
}

TEST(Hourglass, TheGuardRestoresOnEveryPath) {
    try {
        WaitCursor outer;
        {
            WaitCursor inner;
            WaitCursor idle_only(true); // opens nothing, so closes nothing
            EXPECT_EQ(wait_cursor_depth(), 2);
        }
        EXPECT_EQ(script().cursor(), Cursor::wait);
        // Thrown with the outer guard still alive, so only its destructor can bring the depth from
        // 1 to 0.
        throw Error(QStringLiteral("x"));
    } catch (const Error&) {
    }
    EXPECT_EQ(wait_cursor_depth(), 0);
    EXPECT_EQ(script().cursor(), Cursor::arrow);
}

TEST(Beep, SoundsAtLeastOnce) {
    const std::pair<int, int> cases[] = {{0, 1}, {-3, 1}, {1, 1}, {3, 3}};
    for (const auto& [count, beeps] : cases) {
        // Starts the count again, or the beeps of the earlier cases would be added to this one.
        script().clear_shown();
        beep(count);
        EXPECT_EQ(script().beeps(), beeps) << count;
    }
}

TEST(Keyboard, ReadsTheHeldKeys) {
    EXPECT_FALSE(shift_held() || ctrl_held() || alt_held() || ctrl_or_shift_held() ||
                 left_button_held());
    script().hold_keys({true, false, false, false});
    EXPECT_TRUE(shift_held());
    EXPECT_TRUE(ctrl_or_shift_held());
    EXPECT_FALSE(ctrl_held());
    // Replaces the earlier keys and does not add to them: Shift, the first flag, is no longer
    // held.
    script().hold_keys({false, true, true, true});
    EXPECT_TRUE(ctrl_held());
    EXPECT_TRUE(alt_held());
    EXPECT_TRUE(left_button_held());
    EXPECT_TRUE(ctrl_or_shift_held());
    EXPECT_FALSE(shift_held());
}

} // namespace
} // namespace morv
