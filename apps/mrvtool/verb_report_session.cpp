#include "verb_report_session.h"

#include "model/jobs.h"
#include "model/report_file.h"
#include "objects/object_records.h"
#include "print/print_layer.h"
#include "support/interaction.h"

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
    int error_dialog(const QString& text, const QString& caption, unsigned flags) override {
        show(text);
        return answer::ok;
    }
    bool edit_form(const QString&, std::vector<FormField>&) override { return false; }
    int exec_dialog(QDialog&) override { return 0; }
    void beep() override {}
    void set_cursor(Cursor cursor) override { cursor_ = cursor; }
    Cursor cursor() const override { return cursor_; }
    KeyState keyboard() const override { return {}; }
    QString clipboard_text() const override { return clipboard_; }
    bool clipboard_has_text() const override { return !clipboard_.isNull(); }
    void set_clipboard_text(const QString& text) override { clipboard_ = text; }

    QStringList shown;

private:
    void show(const QString& text) {
        shown << text;
        err_ << QString(text).replace(QLatin1String("\r\n"), QLatin1String("\n")) << '\n';
        err_.flush();
    }
    QTextStream& err_;
    Cursor cursor_ = Cursor::arrow;
    QString clipboard_;
};

tool_interaction* current_tool_ui = nullptr;

} // namespace

report_session::report_session(QTextStream& err) : err_(err) {
    auto ui = std::make_unique<tool_interaction>(err);
    current_tool_ui = ui.get();
    previous_ui_ = set_ui(std::move(ui));
    install_report_file_format();
    try {
        install_print_layer();
        designer_process_startup();
        globale_ = std::make_unique<Tglobale>(globale_host::designer);
    } catch (const process_end&) {
        err_ << "mrvtool: impossibile avviare il modello del report\n";
    }
}

report_session::~report_session() {
    globale_.reset();
    jobs().free(1);
    set_ui(std::move(previous_ui_));
    current_tool_ui = nullptr;
}

bool report_session::read(const QString& path, QString& why) {
    current_tool_ui->shown.clear();
    // A report read before does not count as unsaved work.
    globale_->set_modified(false);
    if (globale_->load_report(path, QString()))
        return true;
    why = current_tool_ui->shown.isEmpty() ? QStringLiteral("Lettura file fallita")
                                           : current_tool_ui->shown.back();
    const QString detail = last_report_read_failure();
    if (!detail.isEmpty() && detail != why)
        why += QStringLiteral(" (") + detail + QStringLiteral(")");
    return false;
}

const QStringList& report_session::shown() const {
    return current_tool_ui->shown;
}

} // namespace morv::tool
