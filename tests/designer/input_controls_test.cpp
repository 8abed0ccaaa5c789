// The input controls of the dialogs: what they accept while typing, what they refuse on
// leaving and with which message, what they write into their variables and when they
// tell the form that the value changed.

#include "designer/controls/my_controls.h"

#include "testkit/testkit.h"

#include <QApplication>
#include <QBuffer>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace morv::test {
namespace {

// Sends one key press per character straight to the widget, which therefore needs neither focus
// nor a visible window. The key code is 0, so only the character's text counts.
void type(QWidget& w, const QString& text) {
    for (QChar c : text) {
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&w, &press);
    }
}

void press_key(QWidget& w, int key, Qt::KeyboardModifiers modifiers = {}) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(&w, &press);
}

TEST(InputControls, AnIntegerEditDropsLettersWithABeepAndTakesASign) {
    TMyEdit edit(nullptr, EDIT_FORMATI_TYPE::fe_integer);
    type(edit, QStringLiteral("1a"));
    EXPECT_EQ(edit.text(), QStringLiteral("1"));
    EXPECT_EQ(script().beeps(), 1);
    edit.clear();
    type(edit, QStringLiteral("-5"));
    EXPECT_EQ(edit.text(), QStringLiteral("-5"));
    // The count is a running one: still 1, so the minus sign and the digit made no sound.
    EXPECT_EQ(script().beeps(), 1);
}

TEST(InputControls, AFreeTextEditTakesAnyCharacter) {
    TMyEdit edit;
    type(edit, QStringLiteral("a-1"));
    EXPECT_EQ(edit.text(), QStringLiteral("a-1"));
    EXPECT_EQ(script().beeps(), 0);
}

TEST(InputControls, ABoundIntegerLeftEmptyWritesZero) {
    std::int32_t value = 42;
    TMyEdit edit(nullptr, EDIT_FORMATI_TYPE::fe_integer);
    // enter and leave stand for the focus coming and going. With both flags set an empty field may
    // be left, and the bound 42 becomes 0 instead of keeping its old value.
    edit.AAA_CanBeVoid = true;
    edit.AAA_CanBeInvalid = true;
    edit.bind_integer(&value);
    EXPECT_EQ(edit.text(), QStringLiteral("42"));
    edit.enter();
    edit.clear();
    EXPECT_TRUE(edit.leave());
    EXPECT_EQ(value, 0);
}

struct integer_case {
    const char* text;
    bool valid;
    int value;
};

class IntegerTexts : public ::testing::TestWithParam<integer_case> {};

TEST_P(IntegerTexts, AreReadWithinTheRange) {
    const integer_case c = GetParam();
    std::int32_t value = -1;
    EXPECT_EQ(TMyEdit::valid_integer(QString::fromLatin1(c.text), &value), c.valid) << c.text;
    if (c.valid)
        EXPECT_EQ(value, c.value);
}

// The range ends one short of 2147483647 in either sign: 2147483646 and its negative are read, the
// next number on each side is refused. Leading blanks and a plus sign are allowed; a comma, a lone
// sign and an empty text are refused.
INSTANTIATE_TEST_SUITE_P(
    Table, IntegerTexts,
    ::testing::Values(integer_case{"12", true, 12}, integer_case{"  -7", true, -7},
                      integer_case{"+3", true, 3}, integer_case{"2147483646", true, 2147483646},
                      integer_case{"-2147483646", true, -2147483646},
                      integer_case{"2147483647", false, 0}, integer_case{"-2147483647", false, 0},
                      integer_case{"1,5", false, 0}, integer_case{"-", false, 0},
                      integer_case{"", false, 0}));

TEST(InputControls, AnEmptyValueIsRefusedWhenItMayNotBeVoid) {
    TMyEdit edit(nullptr, EDIT_FORMATI_TYPE::fe_integer);
    int notified = 0;
    edit.AAA_notify_modification = [&](QWidget*) { ++notified; };
    edit.setText(QStringLiteral("5"));
    // enter takes 5 as the value to compare with. Two blanks then count as empty, and the refused
    // leave keeps the typed text and notifies nobody.
    edit.enter();
    edit.setText(QStringLiteral("  "));

    EXPECT_FALSE(edit.leave());
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text, QStringLiteral("Carica un valore, per favore"));
    EXPECT_EQ(script().shown()[0].icon, Icon::information);
    EXPECT_EQ(edit.text(), QStringLiteral("  "));
    EXPECT_EQ(notified, 0);

    // Typing the old value back still counts as a change: the refusal marked it.
    edit.setText(QStringLiteral("5"));
    EXPECT_TRUE(edit.leave());
    EXPECT_EQ(notified, 1);
}

TEST(InputControls, AnInvalidNumberIsRefusedUnlessInvalidValuesAreAccepted) {
    TMyEdit edit(nullptr, EDIT_FORMATI_TYPE::fe_integer);
    edit.enter();
    edit.setText(QStringLiteral("2147483647"));
    EXPECT_FALSE(edit.leave());
    EXPECT_EQ(script().texts(), QStringList{QStringLiteral("Carica un valore valido, per favore")});

    // The same text now gets through, since only the flag has changed.
    edit.AAA_CanBeInvalid = true;
    EXPECT_TRUE(edit.leave());
}

TEST(InputControls, TheFormsValidationSpeaksFirstCaptionedVerifica) {
    TMyEdit edit;
    edit.AAA_CanBeVoid = true;
    // The form's own check fills in the message and returns false; the refusal then shows that
    // text under the caption "Verifica" instead of one of the edit's messages.
    edit.AAA_validate = [](QWidget*, QString& message) {
        message = QStringLiteral("Il nome è già usato");
        return false;
    };
    edit.enter();
    edit.setText(QStringLiteral("totale"));
    EXPECT_FALSE(edit.leave());
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].caption, QStringLiteral("Verifica"));
    EXPECT_EQ(script().shown()[0].text, QStringLiteral("Il nome è già usato"));
}

TEST(InputControls, AnUnchangedValueIsNeitherCheckedNorNotified) {
    TMyEdit edit;
    int validated = 0, notified = 0;
    edit.AAA_CanBeVoid = true;
    edit.AAA_validate = [&](QWidget*, QString&) { return ++validated, true; };
    edit.AAA_notify_modification = [&](QWidget*) { ++notified; };
    // Set before enter, so abc is the starting value and leave finds no difference; neither hook
    // runs.
    edit.setText(QStringLiteral("abc"));
    edit.enter();
    EXPECT_TRUE(edit.leave());
    EXPECT_EQ(validated, 0);
    EXPECT_EQ(notified, 0);
}

TEST(InputControls, AnEmptyValueTakesTheValueIfVoidAndIsWrittenBound) {
    QString bound;
    TMyEdit edit;
    edit.AAA_CanBeVoid = true;
    edit.set_value_if_void(QStringLiteral("nessuno"));
    edit.bind_text(&bound);
    // The field holds some text before enter, so that clearing it is a change. leave then puts the
    // substitute both into the field and into the bound variable.
    edit.setText(QStringLiteral("x"));
    edit.enter();
    edit.clear();
    EXPECT_TRUE(edit.leave());
    EXPECT_EQ(edit.text(), QStringLiteral("nessuno"));
    EXPECT_EQ(bound, QStringLiteral("nessuno"));
}

TEST(InputControls, AProgramWriteIsNotAChange) {
    std::int32_t pages = 0;
    TMyEdit edit(nullptr, EDIT_FORMATI_TYPE::fe_integer);
    int notified = 0;
    edit.AAA_notify_modification = [&](QWidget*) { ++notified; };
    edit.bind_integer(&pages);
    // set_integer writes the variable and the text together at once, without waiting for leave,
    // and the later leave finds nothing to report.
    edit.set_integer(7);
    EXPECT_EQ(pages, 7);
    EXPECT_EQ(edit.text(), QStringLiteral("7"));
    EXPECT_TRUE(edit.leave());
    EXPECT_EQ(notified, 0);
}

TEST(InputControls, ACentimetreEditReadsACommaAndChecksItsRange) {
    double cm = 0;
    TMyEdit edit(nullptr, EDIT_FORMATI_TYPE::fe_float);
    edit.minimum = 0;
    edit.maximum = 50;
    edit.description = QStringLiteral("Dimensione orizzontale");
    edit.bind_number(&cm);
    edit.enter();
    // The comma is the decimal sign, so 21,5 is written as 21.5.
    edit.setText(QStringLiteral("21,5"));
    EXPECT_TRUE(edit.leave());
    EXPECT_DOUBLE_EQ(cm, 21.5);

    edit.setText(QStringLiteral("60"));
    // 60 is above the maximum of 50: the message names both limits, the description becomes its
    // caption, and the bound number keeps its last good value, 21.5.
    EXPECT_FALSE(edit.leave());
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text,
              QStringLiteral("Il valore deve essere compreso tra 0 e 50"));
    EXPECT_EQ(script().shown()[0].caption, QStringLiteral("Dimensione orizzontale"));
    EXPECT_DOUBLE_EQ(cm, 21.5);
}

TEST(InputControls, ADateEditRefusesADayThatDoesNotExist) {
    TMyEdit edit(nullptr, EDIT_FORMATI_TYPE::fe_data);
    edit.enter();
    // February has no 31st, whatever the year. Below, 15/3/24 shows that a month without its zero
    // and a year of two digits are taken.
    edit.setText(QStringLiteral("31/02/2024"));
    EXPECT_FALSE(edit.leave());
    EXPECT_EQ(script().texts(), QStringList{QStringLiteral("Carica un valore valido, per favore")});
    edit.setText(QStringLiteral("15/3/24"));
    EXPECT_TRUE(edit.leave());
}

TEST(InputControls, AMaskedEditTakesOnlyWhatItsMaskAllows) {
    TMyEdit edit;
    edit.setInputMask(QStringLiteral("99/99/9999"));
    // The mask has eight digit places: the letter a is dropped and the slashes come from the mask,
    // not from the keys.
    type(edit, QStringLiteral("1a5032024"));
    EXPECT_EQ(edit.text(), QStringLiteral("15/03/2024"));
    EXPECT_TRUE(edit.hasAcceptableInput());
}

TEST(InputControls, AComboWidensWithinItsParentAndComesBack) {
    QWidget parent;
    parent.resize(400, 100);
    TMyCombo combo;
    combo.setParent(&parent);
    // The combo starts at 400 - 20 - 138 = 242 and ends at 380. Widened to 250 in place it would
    // reach 492, past the parent's 400, so it has to move left and start at 150.
    combo.setGeometry(400 - 20 - 138, 10, 138, 22);
    combo.AAA_dropdownwidth = 250;
    int closed = 0;
    combo.on_close_up = [&] { ++closed; };

    combo.widen();
    EXPECT_EQ(combo.width(), 250);
    EXPECT_EQ(combo.geometry().right() + 1, 400);

    // narrow puts back the place as well as the width, and reports the closing once.
    combo.narrow();
    EXPECT_EQ(combo.geometry(), QRect(242, 10, 138, 22));
    EXPECT_EQ(closed, 1);
}

TEST(InputControls, LeavingAnUnchangedComboDoesNotNotify) {
    TMyCombo combo;
    combo.addItems({QStringLiteral("Nulla"), QStringLiteral("Rettangolo")});
    combo.setCurrentIndex(1);
    int notified = 0;
    combo.AAA_notify_modification = [&](QWidget*) { ++notified; };
    combo.AAA_dropdownwidth = 300;
    combo.enter();
    combo.widen();
    combo.narrow();
    EXPECT_TRUE(combo.leave());
    EXPECT_EQ(notified, 0);
}

TEST(InputControls, AComboRefusesATextThatIsNotOneOfItsItems) {
    QString bound;
    TMyCombo combo;
    combo.addItems({QStringLiteral("Nulla"), QStringLiteral("Rettangolo")});
    combo.bind_text(&bound);
    combo.enter();
    // cerchio matches no item. rettangolo below matches Rettangolo although the case differs, and
    // the variable gets the text as it was typed.
    combo.setEditText(QStringLiteral("cerchio"));
    EXPECT_FALSE(combo.leave());
    EXPECT_EQ(script().texts(), QStringList{QStringLiteral("Carica un valore valido, per favore")});
    combo.setEditText(QStringLiteral("rettangolo"));
    EXPECT_TRUE(combo.leave());
    EXPECT_EQ(bound, QStringLiteral("rettangolo"));
}

TEST(InputControls, DelEmptiesAComboThatMayBeVoidAndCountsAtOnce) {
    TMyCombo combo;
    combo.addItems({QStringLiteral("uno"), QStringLiteral("due")});
    combo.setCurrentIndex(0);
    combo.AAA_CanBeVoid = true;
    int notified = 0;
    combo.AAA_notify_modification = [&](QWidget*) { ++notified; };
    combo.enter();
    // Delete notifies right away, without waiting for leave; leave must not report the same change
    // a second time, so the count stays at 1.
    press_key(combo, Qt::Key_Delete);
    EXPECT_EQ(combo.currentText(), QString());
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(combo.leave());
    EXPECT_EQ(notified, 1);
}

TEST(InputControls, ACheckBoxWritesItsBooleanWhenLeftChanged) {
    bool flag = false;
    TMyCheckBox box(QStringLiteral("Stampa"));
    int notified = 0;
    box.bind_bool(&flag);
    box.AAA_notify_modification = [&](QWidget*) { ++notified; };
    box.enter();
    box.setChecked(true);
    // The variable is written by the time the box is left. A second leave finds the state it has
    // already reported, so the count stays at 1.
    EXPECT_TRUE(box.leave());
    EXPECT_TRUE(flag);
    EXPECT_EQ(notified, 1);
    EXPECT_TRUE(box.leave());
    EXPECT_EQ(notified, 1);
}

TEST(InputControls, AMemoNotifiesOncePerSeriesOfChangesAndSavesItsLines) {
    QBuffer stream;
    TMyMemo memo;
    int notified = 0;
    memo.bind_stream(&stream);
    memo.AAA_notify_modification = [&](QWidget*) { ++notified; };
    // Text set by the program does not count as a change by the user.
    memo.set_text_by_program(QStringLiteral("SELECT 1"));
    EXPECT_EQ(notified, 0);
    memo.setPlainText(QStringLiteral("SELECT *\nFROM fatture"));
    // Belongs to the same series as the line above, so the form is told once. The stream already
    // holds the text before leave, with each line break written as CR LF.
    memo.appendPlainText(QStringLiteral("WHERE 1 = 1"));
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(stream.data(), QByteArray("SELECT *\r\nFROM fatture\r\nWHERE 1 = 1"));
    // Leaving ends the series, so the next change is notified again.
    EXPECT_TRUE(memo.leave());
    memo.appendPlainText(QStringLiteral("ORDER BY 1"));
    EXPECT_EQ(notified, 2);
}

TEST(InputControls, AFormAsksTheFocusedControlBeforeActing) {
    QWidget form;
    auto* edit = new TMyEdit(&form, EDIT_FORMATI_TYPE::fe_integer);
    auto* other = new TMyEdit(&form);
    other->AAA_CanBeVoid = true;
    form.show();
    QApplication::setActiveWindow(&form);
    edit->setFocus();
    QApplication::processEvents();
    edit->setText(QStringLiteral("abc"));
    if (QApplication::focusWidget() != edit)
        GTEST_SKIP() << "the platform gives no focus";

    // abc is no integer, so the function returns false and the form has to stay where it is; with
    // 12 it returns true and the action may go on.
    EXPECT_FALSE(leave_focused_control(&form));
    EXPECT_EQ(script().texts(), QStringList{QStringLiteral("Carica un valore valido, per favore")});
    edit->setText(QStringLiteral("12"));
    EXPECT_TRUE(leave_focused_control(&form));
}

} // namespace
} // namespace morv::test
