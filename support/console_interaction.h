#pragma once
#include "interaction.h"

namespace morv {

// For command-line hosts: messages go to stderr; a question is asked on the terminal
// when standard input is one, otherwise it takes its default answer.
class ConsoleInteraction : public Interaction {
public:
    int message_box(const QString& text, const QString& caption, unsigned flags) override;
    int choose(const QString& text, const QString& caption, const QStringList& buttons,
               int default_index, Icon icon) override;
    int error_dialog(const QString& text, const QString& caption, unsigned flags) override;
    bool edit_form(const QString& title, std::vector<FormField>& fields) override;
    bool ask(window_request& request) override;
    void beep() override;
    void set_cursor(Cursor cursor) override { cursor_ = cursor; }
    Cursor cursor() const override { return cursor_; }
    KeyState keyboard() const override { return {}; }
    QString clipboard_text() const override { return clipboard_; }
    bool clipboard_has_text() const override { return !clipboard_.isNull(); }
    void set_clipboard_text(const QString& text) override { clipboard_ = text; }

private:
    int ask(const QString& text, const QString& caption, unsigned flags, bool error_dialog_buttons);
    Cursor cursor_ = Cursor::arrow;
    QString clipboard_;
};

} // namespace morv
