/*
 * Checks how numeric message flags become Qt message boxes, and how form dialogs, the clipboard,
 * the cursor and choice boxes behave. The boxes come from builder functions that return them
 * unshown, so a test can inspect buttons, icon and default without a modal loop. Where a result is
 * needed, the box is shown, a button is clicked in code and message_box_result() reads the answer.
 */
#include "platform_ui/qt_interaction.h"

#include "platform_ui/form_dialog.h"
#include "testkit/testkit.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace morv {
namespace {

using SB = QMessageBox::StandardButton;

struct BoxCase {
    unsigned flags;
    std::vector<SB> buttons; // in the box's order
    QMessageBox::Icon icon;
    SB default_button;
};

// The low bits choose the buttons, the next group the icon, and 0x100 or 0x200 the second or third
// button as default. For example 291 is 256 + 32 + 3: the default moves to No, the icon is the
// question and the buttons are Yes, No and Cancel.
const BoxCase box_cases[] = {
    {0, {SB::Ok}, QMessageBox::NoIcon, SB::Ok},
    {64, {SB::Ok}, QMessageBox::Information, SB::Ok},
    {16, {SB::Ok}, QMessageBox::Critical, SB::Ok},
    {0x30 | 0x1, {SB::Ok, SB::Cancel}, QMessageBox::Warning, SB::Ok},
    {35, {SB::Yes, SB::No, SB::Cancel}, QMessageBox::Question, SB::Yes},
    {291, {SB::Yes, SB::No, SB::Cancel}, QMessageBox::Question, SB::No},
    {3 | 0x200, {SB::Yes, SB::No, SB::Cancel}, QMessageBox::NoIcon, SB::Cancel},
    {4, {SB::Yes, SB::No}, QMessageBox::NoIcon, SB::Yes},
    {4 | 0x200, {SB::Yes, SB::No}, QMessageBox::NoIcon, SB::Yes}, // no third button
    {2, {SB::Abort, SB::Retry, SB::Ignore}, QMessageBox::NoIcon, SB::Abort},
};

void PrintTo(const BoxCase& c, std::ostream* os) {
    *os << "flags " << c.flags;
}

class MessageBoxMapping : public ::testing::TestWithParam<BoxCase> {};

TEST_P(MessageBoxMapping, FlagsChooseButtonsIconAndDefault) {
    const BoxCase& c = GetParam();
    // The modal bit is added to every case and must not disturb the other choices. The text shows
    // that CRLF becomes LF and that markup is displayed as typed, because the format is plain
    // text.
    auto box = build_message_box(QStringLiteral("riga 1\r\nriga 2 <b>non grassetto</b>"),
                                 QStringLiteral("MORVANE"), c.flags | mb::task_modal);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("MORVANE"));
    EXPECT_EQ(box->text(), QStringLiteral("riga 1\nriga 2 <b>non grassetto</b>"));
    EXPECT_EQ(box->textFormat(), Qt::PlainText);
    EXPECT_EQ(box->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(box->icon(), c.icon);
    const QList<QAbstractButton*> buttons = box->buttons();
    // An equal count and a successful lookup of every expected button together prove that the box
    // holds exactly this set.
    ASSERT_EQ(std::size_t(buttons.size()), c.buttons.size()) << "flags " << c.flags;
    for (std::size_t i = 0; i < c.buttons.size(); ++i)
        EXPECT_NE(box->button(c.buttons[i]), nullptr) << "flags " << c.flags << " button " << i;
    // Without a default button the next check would work on a null pointer, so the test stops
    // here.
    ASSERT_NE(box->defaultButton(), nullptr);
    EXPECT_EQ(box->standardButton(box->defaultButton()), c.default_button) << "flags " << c.flags;
}

INSTANTIATE_TEST_SUITE_P(Flags, MessageBoxMapping, ::testing::ValuesIn(box_cases),
                         [](const auto& info) {
                             // The name uses the combined decimal value, so 0x30 | 0x1 becomes
                             // flags_49. Each row needs its own value, as test names must be
                             // unique.
                             return "flags_" + std::to_string(info.param.flags);
                         });

TEST(MessageBox, ItalianCaptionsAndClassicResults) {
    auto box = build_message_box(QStringLiteral("Salvare?"), QStringLiteral("MORVANE"), 35);
    EXPECT_EQ(box->button(SB::Yes)->text(), QStringLiteral("&Sì"));
    EXPECT_EQ(box->button(SB::No)->text(), QStringLiteral("&No"));
    EXPECT_EQ(box->button(SB::Cancel)->text(), QStringLiteral("Annulla"));
    EXPECT_EQ(box->escapeButton(), box->button(SB::Cancel));
    // No button has been clicked yet, and that state has its own answer, separate from Cancel.
    EXPECT_EQ(message_box_result(*box), answer::closed);

    const struct {
        SB button;
        int result;
    } clicks[] = {{SB::Yes, answer::yes}, {SB::No, answer::no}, {SB::Cancel, answer::cancel}};
    for (const auto& c : clicks) {
        // A click finishes the box, so each button gets a new one. show() returns at once, where
        // exec() would block until somebody answered.
        auto fresh = build_message_box(QStringLiteral("Salvare?"), QStringLiteral("MORVANE"), 35);
        fresh->show();
        fresh->button(c.button)->click();
        EXPECT_EQ(message_box_result(*fresh), c.result);
    }
}

TEST(FormDialog, FieldsLimitsAndWriteBack) {
    // The last number is the length limit. The second field has 0, and its 14-character text below
    // passes uncut, so 0 does not limit the input.
    std::vector<FormField> fields{{QStringLiteral("Autore"), QStringLiteral("anna"), 8},
                                  {QStringLiteral("Note"), QString(), 0}};
    FormDialog dialog(QStringLiteral("Firma"), fields);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Firma"));
    ASSERT_EQ(dialog.editors().size(), 2u);
    EXPECT_EQ(dialog.editors()[0]->text(), QStringLiteral("anna"));
    EXPECT_EQ(dialog.editors()[0]->maxLength(), 8);
    // Ten characters go into a field limited to eight, so the editor keeps "bartolom" and
    // write_back() can only return that.
    dialog.editors()[0]->setText(QStringLiteral("bartolomeo"));
    dialog.editors()[1]->setText(QStringLiteral("prima versione"));
    dialog.write_back(fields);
    EXPECT_EQ(fields[0].value, QStringLiteral("bartolom")); // cut at the field's length
    EXPECT_EQ(fields[1].value, QStringLiteral("prima versione"));
}

TEST(QtInteraction, ClipboardAndCursorUseTheApplication) {
    QtInteraction qt;
    // The clipboard text keeps its CRLF, unlike the text of a message box.
    qt.set_clipboard_text(QStringLiteral("*MORVANE*\r\nriga"));
    EXPECT_TRUE(qt.clipboard_has_text());
    EXPECT_EQ(qt.clipboard_text(), QStringLiteral("*MORVANE*\r\nriga"));

    // The override cursor belongs to the whole application, so one left over from elsewhere would
    // falsify the checks below.
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    qt.set_cursor(Cursor::wait);
    qt.set_cursor(Cursor::wait); // only one override, whatever the calls
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_EQ(qt.cursor(), Cursor::wait);
    // Qt keeps override cursors on a stack. Had both wait calls pushed one, this single return to
    // the arrow would leave the other in place and the next check would fail.
    qt.set_cursor(Cursor::arrow);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(qt.cursor(), Cursor::arrow);
}

TEST(QtInteractionChoice, ButtonsKeepTheirCaptionsOrderAndDefault) {
    // The default is given as a zero-based index, so 1 selects "Non salvare".
    auto box = build_choice_box("Vuoi salvare la pagina logica 2?", "MORVANE",
                                {"Salva", "Non salvare", "Salva tutte"}, 1, Icon::question);
    // Captions are compared by position because the order of the list passed in must be the order
    // in the box.
    const QList<QAbstractButton*> buttons = box->buttons();
    ASSERT_EQ(buttons.size(), 3);
    EXPECT_EQ(buttons[0]->text(), QStringLiteral("Salva"));
    EXPECT_EQ(buttons[2]->text(), QStringLiteral("Salva tutte"));
    EXPECT_EQ(box->defaultButton(), buttons[1]);
    EXPECT_EQ(box->icon(), QMessageBox::Question);
    EXPECT_EQ(box->windowTitle(), QStringLiteral("MORVANE"));
}

} // namespace
} // namespace morv
