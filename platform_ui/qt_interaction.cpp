/*
 * Puts questions to the user through modal Qt windows and wraps the application's cursor, key
 * state and clipboard. A message box goes through three steps: build_message_box turns the flags
 * word into buttons by way of button_kinds, message_box runs the box, and message_box_result maps
 * the clicked button back through the same table. A choice box has free captions instead of codes,
 * so its answer is the position of the clicked button. The only state kept between calls is
 * wait_shown_, which set_cursor keeps in step with Qt's stack of override cursors.
 */
#include "qt_interaction.h"

#include "error_dialog.h"
#include "form_dialog.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>

namespace morv {

namespace {

// One row links a result code to its Qt button; the table is read in both directions, so codes and
// buttons must each be unique in it.
struct ButtonKind {
    int code;
    QMessageBox::StandardButton button;
    const char* caption;
};

// The classic result codes, their Qt buttons and the captions an Italian system shows.
constexpr ButtonKind button_kinds[] = {
    {answer::ok, QMessageBox::Ok, "OK"},    {answer::cancel, QMessageBox::Cancel, "Annulla"},
    {3, QMessageBox::Abort, "&Interrompi"}, {4, QMessageBox::Retry, "&Riprova"},
    {5, QMessageBox::Ignore, "&Ignora"},    {answer::yes, QMessageBox::Yes, "&S\xC3\xAC"},
    {answer::no, QMessageBox::No, "&No"},
};

// Gives nullptr for a code without a row. build_message_box uses the pointer directly, so every
// code that buttons_of or default_answer_of can return needs a row in button_kinds.
const ButtonKind* kind_of_code(int code) {
    for (const ButtonKind& kind : button_kinds)
        if (kind.code == code)
            return &kind;
    return nullptr;
}

QMessageBox::Icon qt_icon(Icon icon) {
    switch (icon) {
    case Icon::error:
        return QMessageBox::Critical;
    case Icon::warning:
        return QMessageBox::Warning;
    case Icon::information:
        return QMessageBox::Information;
    case Icon::question:
        return QMessageBox::Question;
    case Icon::none:
        break;
    }
    return QMessageBox::NoIcon;
}

// With no active window either, the result is null and the dialog opens without an owner.
QWidget* owner_or_active(QWidget* parent) {
    return parent ? parent : QApplication::activeWindow();
}

// Takes the text by value because replace works in place. "a\r\nb" becomes "a\nb"; a lone \r
// stays.
QString screen_text(QString text) {
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace

// Only builds the box; the caller runs exec and then reads the answer with message_box_result.
std::unique_ptr<QMessageBox> build_message_box(const QString& text, const QString& caption,
                                               unsigned flags, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(owner_or_active(parent));
    box->setWindowTitle(caption);
    box->setTextFormat(Qt::PlainText); // report and database texts are never markup
    box->setText(screen_text(text));
    box->setIcon(qt_icon(icon_of(flags)));
    box->setWindowModality(Qt::ApplicationModal);
    for (int code : buttons_of(flags)) {
        const ButtonKind* kind = kind_of_code(code);
        // Adding it as a standard button gives it the identity that message_box_result looks up
        // later; the new caption does not change that identity.
        QPushButton* button = box->addButton(kind->button);
        // The captions are stored as UTF-8 bytes: \xC3\xAC is the single letter ì.
        button->setText(QString::fromUtf8(kind->caption));
        // Escape then answers cancel. A box without that button leaves the choice of an escape
        // button to Qt.
        if (code == answer::cancel)
            box->setEscapeButton(button);
    }
    // Has to follow the loop, since Qt can only mark a standard button that is already in the box.
    box->setDefaultButton(kind_of_code(default_answer_of(flags))->button);
    return box;
}

int message_box_result(const QMessageBox& box) {
    QAbstractButton* clicked = box.clickedButton();
    if (!clicked)
        return answer::closed;
    // A button that is not a standard one gives NoButton, which matches no row and ends as
    // answer::closed.
    const QMessageBox::StandardButton standard = box.standardButton(clicked);
    for (const ButtonKind& kind : button_kinds)
        if (kind.button == standard)
            return kind.code;
    return answer::closed;
}

int QtInteraction::message_box(const QString& text, const QString& caption, unsigned flags) {
    auto box = build_message_box(text, caption, flags);
    box->exec();
    return message_box_result(*box);
}

std::unique_ptr<QMessageBox> build_choice_box(const QString& text, const QString& caption,
                                              const QStringList& buttons, int default_index,
                                              Icon icon, QWidget* parent) {
    auto box = std::make_unique<QMessageBox>(owner_or_active(parent));
    box->setWindowTitle(caption);
    box->setTextFormat(Qt::PlainText);
    box->setText(screen_text(text));
    box->setIcon(qt_icon(icon));
    box->setWindowModality(Qt::ApplicationModal);
    // All buttons get the same role and are added in list order; choose relies on this to turn the
    // clicked button back into an index.
    for (int i = 0; i < buttons.size(); ++i) {
        QPushButton* button = box->addButton(buttons[i], QMessageBox::AcceptRole);
        // An index outside the list matches no button, so the box gets no explicit default.
        if (i == default_index)
            box->setDefaultButton(button);
    }
    return box;
}

int QtInteraction::choose(const QString& text, const QString& caption, const QStringList& buttons,
                          int default_index, Icon icon) {
    auto box = build_choice_box(text, caption, buttons, default_index, icon);
    box->exec();
    // When no button was clicked, clickedButton() is null, no entry matches and the answer is -1.
    const QList<QAbstractButton*> shown = box->buttons();
    // Qt keeps the buttons in the order they were added.
    for (int i = 0; i < shown.size(); ++i)
        if (shown[i] == box->clickedButton())
            return i;
    return -1;
}

int QtInteraction::error_dialog(const QString& text, const QString& caption, unsigned flags) {
    Tdlg_error_dialog dialog(owner_or_active(nullptr), flags, caption, text);
    dialog.exec();
    return dialog.result_code();
}

// The fields change only after the dialog is accepted; a cancelled form leaves them as they were.
bool QtInteraction::edit_form(const QString& title, std::vector<FormField>& fields) {
    FormDialog dialog(title, fields, owner_or_active(nullptr));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.write_back(fields);
    return true;
}

int QtInteraction::exec_dialog(QDialog& dialog) {
    return dialog.exec();
}

void QtInteraction::beep() {
    QApplication::beep();
}

// Pushes at most one override cursor, however often wait is asked for. After wait, wait, arrow the
// stack is back where it began; without the flag one wait cursor would remain.
// restoreOverrideCursor pops whatever is on top, so other pushes made in between must be popped
// first.
void QtInteraction::set_cursor(Cursor cursor) {
    if (cursor == Cursor::wait && !wait_shown_) {
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        wait_shown_ = true;
    } else if (cursor == Cursor::arrow && wait_shown_) {
        QGuiApplication::restoreOverrideCursor();
        wait_shown_ = false;
    }
}

KeyState QtInteraction::keyboard() const {
    // Asks the system for the keys held right now, not the state at the last event Qt handled. The
    // mouse button below does come from the events handled so far.
    const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
    KeyState keys;
    keys.shift = modifiers.testFlag(Qt::ShiftModifier);
    keys.ctrl = modifiers.testFlag(Qt::ControlModifier);
    keys.alt = modifiers.testFlag(Qt::AltModifier);
    keys.left_button = QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
    return keys;
}

QString QtInteraction::clipboard_text() const {
    return QGuiApplication::clipboard()->text();
}

bool QtInteraction::clipboard_has_text() const {
    // The mime data can be null, hence the test before hasText.
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    return data && data->hasText();
}

void QtInteraction::set_clipboard_text(const QString& text) {
    QGuiApplication::clipboard()->setText(text);
}

} // namespace morv
