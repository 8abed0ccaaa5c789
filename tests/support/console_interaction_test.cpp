/*
 * Checks the interaction used by a command-line host: how it answers boxes when nobody can be
 * asked, and that it keeps clipboard and cursor state in the object itself.
 */
#include "support/console_interaction.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace morv {
namespace {

struct DefaultCase {
    unsigned flags;
    int expected;
};

// Without a terminal to ask, a command-line host takes each box's default answer.
TEST(ConsoleInteraction, QuestionsTakeTheirDefaultWithoutATerminal) {
    // With a real terminal the questions could wait for someone to type, so the test is skipped.
    if (::isatty(STDIN_FILENO))
        GTEST_SKIP() << "standard input is a terminal";
    ConsoleInteraction console;
    // The flags choose the default button: 291 is 35 + 256, which moves the answer from yes to no,
    // and 0x200 moves it on to cancel.
    const DefaultCase cases[] = {{64, answer::ok},        {35, answer::yes}, {291, answer::no},
                                 {3 | 0x200, answer::cancel}, {4, answer::yes}, {1, answer::ok}};
    for (const auto& c : cases)
        EXPECT_EQ(console.message_box("Vuoi salvare le modifiche?", "MORVANE", c.flags), c.expected) << c.flags;
    EXPECT_EQ(console.error_dialog("x", "y", 16), answer::ok);
    // Button set 1 means yes and no in an error dialog, while in a message box it defaults to ok.
    EXPECT_EQ(console.error_dialog("x", "y", 1 | 0x100), answer::no);
    std::vector<FormField> fields{{"Operatore", "", 12}};
    EXPECT_FALSE(console.edit_form("Salvataggio", fields));
}

TEST(ConsoleInteraction, KeepsItsOwnClipboardAndCursor) {
    ConsoleInteraction console;
    EXPECT_FALSE(console.clipboard_has_text());
    console.set_clipboard_text("testo");
    EXPECT_EQ(console.clipboard_text(), QStringLiteral("testo"));
    console.set_cursor(Cursor::wait);
    EXPECT_EQ(console.cursor(), Cursor::wait);
    EXPECT_FALSE(console.keyboard().shift);
}

} // namespace
} // namespace morv
