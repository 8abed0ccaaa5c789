/*
 * Passes each user interaction on to a wrapped one and keeps the text of the latest error on the
 * way. The note is a single text for the whole process, shared by all instances. A caller clears
 * it, runs the work and then reads it, as print_job does.
 */
#include "recording_interaction.h"

namespace morv::rt {

namespace {

QString& shown_error() {
    static QString text;
    return text;
}

} // namespace

QString last_shown_error() {
    return shown_error();
}
void forget_shown_error() {
    shown_error().clear();
}

// Takes ownership of inner, which must not be null: the calls are forwarded without a check.
recording_interaction::recording_interaction(std::unique_ptr<Interaction> inner)
    : inner_(std::move(inner)) {
}

int recording_interaction::message_box(const QString& text, const QString& caption,
                                       unsigned flags) {
    // Only boxes whose icon bits are exactly the error icon are noted; warnings and questions
    // leave the earlier note in place.
    if ((flags & mb::icon_mask) == mb::icon_error)
        shown_error() = text;
    return inner_->message_box(text, caption, flags);
}

int recording_interaction::choose(const QString& text, const QString& caption,
                                  const QStringList& buttons, int default_index, Icon icon) {
    return inner_->choose(text, caption, buttons, default_index, icon);
}

int recording_interaction::error_dialog(const QString& text, const QString& caption,
                                        unsigned flags) {
    // Noted whatever the flags are, and before the dialog opens, so the text is already available
    // while it is showing.
    shown_error() = text;
    return inner_->error_dialog(text, caption, flags);
}

bool recording_interaction::edit_form(const QString& title, std::vector<FormField>& fields) {
    return inner_->edit_form(title, fields);
}

bool recording_interaction::ask(window_request& request) {
    return inner_->ask(request);
}
void recording_interaction::beep() {
    inner_->beep();
}
void recording_interaction::set_cursor(Cursor cursor) {
    inner_->set_cursor(cursor);
}
Cursor recording_interaction::cursor() const {
    return inner_->cursor();
}
KeyState recording_interaction::keyboard() const {
    return inner_->keyboard();
}
QString recording_interaction::clipboard_text() const {
    return inner_->clipboard_text();
}
bool recording_interaction::clipboard_has_text() const {
    return inner_->clipboard_has_text();
}
void recording_interaction::set_clipboard_text(const QString& text) {
    inner_->set_clipboard_text(text);
}

} // namespace morv::rt
