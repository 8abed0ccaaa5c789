/*
 * Runs the report model without windows by installing a tool_interaction as the program's UI for
 * the life of a report_session. Messages pass through show(), which logs them in shown and either
 * writes them at once or queues them in held. hold_messages() must come before a file operation
 * and release_messages() after it; read() makes that pair of calls itself. Session and UI meet
 * through current_tool_ui, a single pointer, so only one session may exist at a time.
 */
#include "verb_report_session.h"

#include "tool_text.h"

#include "model/jobs.h"
#include "model/report_file/report_file.h"
#include "objects/object_records.h"
#include "print/print_layer.h"
#include "support/interaction.h"

#include <utility>

namespace morv::tool {

namespace {

// Messages to standard error, the default answer to every question, no dialogs, no keys.
class tool_interaction : public Interaction {
public:
    explicit tool_interaction(QTextStream& err) : err_(err) {}

    int message_box(const QString& text, const QString& caption, unsigned flags) override {
        show(text);
        return default_answer_of(flags);
    }
    int choose(const QString& text, const QString&, const QStringList&, int default_index,
               Icon) override {
        show(text);
        return default_index;
    }
    // Unlike message_box, the answer does not depend on flags.
    int error_dialog(const QString& text, const QString& caption, unsigned flags) override {
        show(text);
        return answer::ok;
    }
    bool edit_form(const QString&, std::vector<FormField>&) override { return false; }
    bool ask(window_request&) override { return false; }
    void beep() override {}
    void set_cursor(Cursor cursor) override { cursor_ = cursor; }
    Cursor cursor() const override { return cursor_; }
    KeyState keyboard() const override { return {}; }
    QString clipboard_text() const override { return clipboard_; }
    // Null, not empty, means no text: an empty but non-null string that was set still counts.
    bool clipboard_has_text() const override { return !clipboard_.isNull(); }
    void set_clipboard_text(const QString& text) override { clipboard_ = text; }

    QStringList shown;
    // While a file is read, messages wait: the last one of a failed read becomes the
    // verb's own line about the file and must not be written a second time.
    bool holding = false;
    QStringList held;

    void write(const QString& text) {
        err_ << QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")) << '\n';
        err_.flush();
    }
    // Writes the held messages, all but the last when it became the failure's text.
    void release(bool last_is_the_failure) {
        holding = false;
        if (last_is_the_failure && !held.isEmpty())
            held.removeLast();
        for (const QString& text : std::as_const(held))
            write(text);
        held.clear();
    }

private:
    void show(const QString& text) {
        shown << text;
        if (holding)
            held << text;
        else
            write(text);
    }
    QTextStream& err_;
    Cursor cursor_ = Cursor::arrow;
    QString clipboard_;
};

tool_interaction* current_tool_ui = nullptr;

} // namespace

report_session::report_session(QTextStream& err) : err_(err) {
    auto ui = std::make_unique<tool_interaction>(err);
    // The raw pointer is taken before the move hands ownership to set_ui().
    current_tool_ui = ui.get();
    previous_ui_ = set_ui(std::move(ui));
    install_report_file_format();
    // A process_end from any of these steps leaves globale_ null, which is what ready() tests.
    try {
        install_print_layer();
        designer_process_startup();
        globale_ = std::make_unique<Tglobale>(globale_host::designer);
    } catch (const process_end&) {
        err_ << "mrvtool: " << tool_text::tr("impossibile avviare il modello del report") << '\n';
    }
}

report_session::~report_session() {
    // The model goes first, while the tool's UI is still installed for messages shown during
    // teardown; the pointer is cleared last, once the earlier UI is back.
    globale_.reset();
    jobs().free(1);
    set_ui(std::move(previous_ui_));
    current_tool_ui = nullptr;
}

bool report_session::read(const QString& path, QString& why) {
    hold_messages();
    // A report read before does not count as unsaved work.
    globale_->set_modified(false);
    const bool read = globale_->load_report(path, QString());
    why = release_messages(!read, QStringLiteral("Lettura file fallita"),
                           read ? QString() : last_report_read_failure());
    return read;
}

void report_session::hold_messages() {
    // shown is cleared together with held, so while messages are held both lists end with the same
    // text.
    current_tool_ui->shown.clear();
    current_tool_ui->held.clear();
    current_tool_ui->holding = true;
}

QString report_session::release_messages(bool failed, const QString& fallback,
                                         const QString& detail) {
    if (!failed) {
        current_tool_ui->release(false);
        return {};
    }
    // With A then B shown and detail D, a failure returns "B (D)": A is written and B is dropped.
    // With nothing shown the fallback takes B's place and no held text is dropped. A detail equal
    // to the message is not repeated.
    const bool shown = !current_tool_ui->shown.isEmpty();
    QString why = shown ? current_tool_ui->shown.back() : fallback;
    if (!detail.isEmpty() && detail != why)
        why += QStringLiteral(" (") + detail + QStringLiteral(")");
    current_tool_ui->release(shown);
    return why;
}

const QStringList& report_session::shown() const {
    return current_tool_ui->shown;
}

} // namespace morv::tool
