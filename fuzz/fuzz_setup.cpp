/*
 * Builds the one designer context that the fuzz targets share in a process, and feeds report bytes
 * through the report reader. The interaction answers without opening a window, so an input that
 * raises a question does not wait for a user. Each read first closes the report the context still
 * holds.
 */
#include "fuzz_setup.h"

#include "model/jobs.h"
#include "model/report_file/report_file.h"
#include "objects/object_records.h"
#include "platform/builtin_printer_port.h"
#include "support/interaction.h"

#include <QApplication>
#include <QBuffer>

namespace morv::fuzz {

namespace {

class silent_interaction : public Interaction {
public:
    int message_box(const QString&, const QString&, unsigned flags) override {
        return default_answer_of(flags);
    }
    int choose(const QString&, const QString&, const QStringList&, int default_index, Icon) override {
        return default_index;
    }
    int error_dialog(const QString&, const QString&, unsigned) override { return answer::ok; }
    bool edit_form(const QString&, std::vector<FormField>&) override { return false; }
    bool ask(window_request&) override { return false; }
    void beep() override {}
    void set_cursor(Cursor) override {}
    Cursor cursor() const override { return Cursor::arrow; }
    KeyState keyboard() const override { return {}; }
    QString clipboard_text() const override { return {}; }
    bool clipboard_has_text() const override { return false; }
    void set_clipboard_text(const QString&) override {}
};

} // namespace

Tglobale& fuzz_globale() {
    // The lambda runs at the first call only. The application comes first because the context's
    // constructor reads the primary screen, and the printer port comes before
    // designer_process_startup, which asks it for a printer name.
    static Tglobale* g = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv);
        set_ui(std::make_unique<silent_interaction>());
        set_printer_port(std::make_unique<BuiltinPrinterPort>());
        install_report_file_format();
        designer_process_startup();
        return new Tglobale(globale_host::designer);
    }();
    return *g;
}

void read_report_bytes(const QByteArray& bytes) {
    Tglobale& g = fuzz_globale();
    QByteArray data = bytes;
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    // Cleared first, so that close_report does not ask whether to save what the previous input
    // left.
    g.set_modified(false);
    g.close_report();
    g.loading = true;
    try {
        read_report_stream(g, buffer, QStringLiteral("/nonexistent/fuzz.mrv"),
                           QStringLiteral("COVER=other"));
    } catch (...) {
    }
    g.loading = false;
}

} // namespace morv::fuzz
