#pragma once
// The interaction for tests: answers from queues and records everything it was shown.

#include "dialog_host.h"

#include "support/interaction.h"

#include <deque>
#include <functional>
#include <optional>

namespace morv {

struct ShownMessage {
    enum class Kind { message, choice, error_dialog, form, dialog };
    Kind kind = Kind::message;
    QString caption;
    QString text;
    Icon icon = Icon::none;
    std::vector<int> buttons; // results of the buttons shown, in order
    unsigned flags = 0;
    int answer = 0;              // what the script answered
    QStringList button_captions; // for a choice: the captions, in order
};

class ScriptedInteraction : public Interaction, public DialogHost {
public:
    // Answers for message boxes and error dialogs, in order; an empty queue gives each
    // box its default answer.
    void push_answer(int result) { answers_.push_back(result); }
    // The index a choice question answers (-1 closes it); without one it takes its default.
    void push_choice(int index) { choices_.push_back(index); }
    // Values for the next form (one per field); std::nullopt cancels it.
    void push_form(std::optional<QStringList> values) { forms_.push_back(std::move(values)); }
    // A handler for the next modal dialog: it runs while the dialog is shown and returns
    // the dialog's result. Without one a dialog is rejected.
    void push_dialog(std::function<int(QDialog&)> handler) {
        dialogs_.push_back(std::move(handler));
    }
    void hold_keys(KeyState keys) { keys_ = keys; }

    const std::vector<ShownMessage>& shown() const { return shown_; }
    // The texts of everything shown, in order.
    QStringList texts() const;
    int beeps() const { return beeps_; }
    bool answers_left() const {
        return !answers_.empty() || !choices_.empty() || !forms_.empty() || !dialogs_.empty();
    }
    void clear_shown() {
        shown_.clear();
        beeps_ = 0;
    }

    int message_box(const QString& text, const QString& caption, unsigned flags) override;
    int choose(const QString& text, const QString& caption, const QStringList& buttons,
               int default_index, Icon icon) override;
    int error_dialog(const QString& text, const QString& caption, unsigned flags) override;
    bool edit_form(const QString& title, std::vector<FormField>& fields) override;
    int exec_dialog(QDialog& dialog) override;
    void beep() override { ++beeps_; }
    void set_cursor(Cursor cursor) override { cursor_ = cursor; }
    Cursor cursor() const override { return cursor_; }
    KeyState keyboard() const override { return keys_; }
    QString clipboard_text() const override { return clipboard_; }
    bool clipboard_has_text() const override { return !clipboard_.isNull(); }
    void set_clipboard_text(const QString& text) override { clipboard_ = text; }

private:
    int next_answer(int fallback);

    std::deque<int> answers_;
    std::deque<int> choices_;
    std::deque<std::optional<QStringList>> forms_;
    std::deque<std::function<int(QDialog&)>> dialogs_;
    std::vector<ShownMessage> shown_;
    KeyState keys_;
    Cursor cursor_ = Cursor::arrow;
    QString clipboard_;
    int beeps_ = 0;
};

// The buttons and default answer of the error dialog for a flags word.
std::vector<int> error_dialog_buttons(unsigned flags);
int error_dialog_default(unsigned flags);

} // namespace morv
