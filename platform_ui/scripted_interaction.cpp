/*
 * Stands in for the screen: each question takes its answer from a queue, or a fallback when that
 * queue is empty, and is recorded in shown_. Message boxes and error dialogs draw from one common
 * queue, while choices, forms and dialogs have one each. Answers must therefore be pushed in the
 * order in which the questions of that queue will come.
 */
#include "scripted_interaction.h"

#include <QDialog>

namespace morv {

// Bit 0x1 puts yes and no in place of ok, and bit 0x2 appends cancel: 0x3 gives yes, no, cancel.
std::vector<int> error_dialog_buttons(unsigned flags) {
    std::vector<int> buttons;
    if (flags & 0x1)
        buttons = {answer::yes, answer::no};
    else
        buttons = {answer::ok};
    if (flags & 0x2)
        buttons.push_back(answer::cancel);
    return buttons;
}

// A default bit counts only when its button is shown: 0x200 alone still gives ok. No is tested
// before cancel, so 0x303 gives no.
int error_dialog_default(unsigned flags) {
    const bool yes_no = flags & 0x1;
    const bool cancel = flags & 0x2;
    if (yes_no && (flags & 0x100))
        return answer::no;
    if (cancel && (flags & 0x200))
        return answer::cancel;
    return yes_no ? answer::yes : answer::ok;
}

QStringList ScriptedInteraction::texts() const {
    QStringList result;
    for (const auto& m : shown_)
        result << m.text;
    return result;
}

// Takes the oldest answer off the queue. It is not compared with the buttons of the box.
int ScriptedInteraction::next_answer(int fallback) {
    if (answers_.empty())
        return fallback;
    const int result = answers_.front();
    answers_.pop_front();
    return result;
}

int ScriptedInteraction::message_box(const QString& text, const QString& caption, unsigned flags) {
    ShownMessage m{ShownMessage::Kind::message, caption, text, icon_of(flags),
                   buttons_of(flags),           flags,   0,    {}};
    m.answer = next_answer(default_answer_of(flags));
    shown_.push_back(m);
    return m.answer;
}

int ScriptedInteraction::choose(const QString& text, const QString& caption,
                                const QStringList& buttons, int default_index, Icon icon) {
    // The answer starts as default_index and is replaced only if a choice is queued.
    ShownMessage m{ShownMessage::Kind::choice, caption, text, icon, {}, 0, default_index, buttons};
    if (!choices_.empty()) {
        m.answer = choices_.front();
        choices_.pop_front();
    }
    shown_.push_back(m);
    return m.answer;
}

int ScriptedInteraction::error_dialog(const QString& text, const QString& caption, unsigned flags) {
    ShownMessage m{ShownMessage::Kind::error_dialog, caption, text, Icon::error,
                   error_dialog_buttons(flags),      flags,   0,    {}};
    m.answer = next_answer(error_dialog_default(flags));
    shown_.push_back(m);
    return m.answer;
}

bool ScriptedInteraction::edit_form(const QString& title, std::vector<FormField>& fields) {
    ShownMessage m{ShownMessage::Kind::form, title, QString(), Icon::none, {}, 0, 0, {}};
    QStringList labels;
    for (const auto& f : fields)
        labels << f.label;
    m.text = labels.join(QLatin1Char('\n'));
    // Stays empty both for an empty queue and for a queued std::nullopt, so either one cancels the
    // form.
    std::optional<QStringList> values;
    if (!forms_.empty()) {
        values = forms_.front();
        forms_.pop_front();
    }
    m.answer = values ? answer::ok : answer::cancel;
    shown_.push_back(m);
    if (!values)
        return false;
    // Stops at the shorter list: fields without a value keep theirs and surplus values are
    // dropped. A positive max_length cuts the text, so "abcd" with 3 becomes "abc"; zero means no
    // limit.
    for (std::size_t i = 0; i < fields.size() && i < std::size_t(values->size()); ++i) {
        const QString& v = (*values)[int(i)];
        fields[i].value = fields[i].max_length > 0 ? v.left(fields[i].max_length) : v;
    }
    return true;
}

int ScriptedInteraction::exec_dialog(QDialog& dialog) {
    ShownMessage m{
        ShownMessage::Kind::dialog, dialog.windowTitle(), QString(), Icon::none, {}, 0, 0, {}};
    int result = QDialog::Rejected;
    if (!dialogs_.empty()) {
        // Moved out and popped before it runs, so a handler that opens another dialog gets the
        // next handler and not itself.
        auto handler = std::move(dialogs_.front());
        dialogs_.pop_front();
        dialog.show();
        result = handler(dialog);
        dialog.hide();
    }
    m.answer = result;
    // Recorded after the handler returns, so a dialog opened inside it stands earlier in shown_.
    shown_.push_back(m);
    return result;
}

} // namespace morv
