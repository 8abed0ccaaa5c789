#pragma once
// The interaction of the runtime library: the console's or Qt's, with a note of the last
// error the user was shown, so that a print that fails can give the host its reason.

#include "support/interaction.h"

#include <memory>

namespace morv::rt {

class recording_interaction : public Interaction {
public:
    explicit recording_interaction(std::unique_ptr<Interaction> inner);

    int message_box(const QString& text, const QString& caption, unsigned flags) override;
    int choose(const QString& text, const QString& caption, const QStringList& buttons,
               int default_index, Icon icon) override;
    int error_dialog(const QString& text, const QString& caption, unsigned flags) override;
    bool edit_form(const QString& title, std::vector<FormField>& fields) override;
    bool ask(window_request& request) override;
    void beep() override;
    void set_cursor(Cursor cursor) override;
    Cursor cursor() const override;
    KeyState keyboard() const override;
    QString clipboard_text() const override;
    bool clipboard_has_text() const override;
    void set_clipboard_text(const QString& text) override;

private:
    std::unique_ptr<Interaction> inner_;
};

// The last error text shown since forget_shown_error (empty when none).
QString last_shown_error();
void forget_shown_error();

} // namespace morv::rt
