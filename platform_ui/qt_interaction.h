#pragma once
// The interaction of the programs with a screen: real message boxes, dialogs, the
// application's cursor, keyboard and clipboard.

#include "dialog_host.h"

#include "support/interaction.h"

#include <memory>

class QMessageBox;
class QWidget;

namespace morv {

class QtInteraction : public Interaction, public DialogHost {
public:
    int message_box(const QString& text, const QString& caption, unsigned flags) override;
    int choose(const QString& text, const QString& caption, const QStringList& buttons,
               int default_index, Icon icon) override;
    int error_dialog(const QString& text, const QString& caption, unsigned flags) override;
    bool edit_form(const QString& title, std::vector<FormField>& fields) override;
    int exec_dialog(QDialog& dialog) override;

    void beep() override;
    void set_cursor(Cursor cursor) override;
    Cursor cursor() const override { return wait_shown_ ? Cursor::wait : Cursor::arrow; }
    KeyState keyboard() const override;

    QString clipboard_text() const override;
    bool clipboard_has_text() const override;
    void set_clipboard_text(const QString& text) override;

private:
    bool wait_shown_ = false; // whether our override cursor is on Qt's stack
};

// The message box that message_box shows for a flags word: the buttons, icon and default
// button of the classic flags, Italian button captions, plain text, application-modal.
// The owner is the active window when parent is null.
std::unique_ptr<QMessageBox> build_message_box(const QString& text, const QString& caption,
                                               unsigned flags, QWidget* parent = nullptr);
// The answer:: code of the button that closed the box (answer::closed when none did).
int message_box_result(const QMessageBox& box);

// The box of a choice: one button per caption, in order, the default one marked.
std::unique_ptr<QMessageBox> build_choice_box(const QString& text, const QString& caption,
                                              const QStringList& buttons, int default_index,
                                              Icon icon, QWidget* parent = nullptr);

} // namespace morv
