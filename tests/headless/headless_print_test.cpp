// The engine in a program that never links Qt Widgets: a QGuiApplication, the platform
// chosen without a display, the demo report loaded from its file and printed in mode 2
// into a PDF on the built-in printer.

#include "apps/cli/process_setup.h"
#include "model/globale.h"
#include "model/jobs.h"
#include "print/print_ports.h"
#include "print/print_run.h"
#include "print/printer.h"
#include "print/report_engine.h"
#include "print/start_printing.h"
#include "support/console_interaction.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace morv {
namespace {

QString run_program(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

int pdf_pages(const QString& pdf) {
    const QString info = run_program(QStringLiteral("pdfinfo"), {pdf});
    for (const QString& line : info.split(QLatin1Char('\n')))
        if (line.startsWith(QStringLiteral("Pages:")))
            return line.mid(6).trimmed().toInt();
    return 0;
}

// Answers the print dialog's port as a script: the pages offered are noted, page 1 chosen.
class print_dialog_script : public ConsoleInteraction {
public:
    bool ask(window_request& request) override {
        auto* dialog = dynamic_cast<print_dialog_request*>(&request);
        if (!dialog)
            return false;
        ++asked;
        offered_pages = dialog->args.page_count;
        dialog->args.first_page = 1;
        dialog->args.last_page = 1;
        dialog->print = true;
        return true;
    }
    int asked = 0;
    int offered_pages = 0;
};

bool widgets_loaded() {
    QFile maps(QStringLiteral("/proc/self/maps"));
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libQt6Widgets");
}

class HeadlessPrint : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        qputenv("MORVANE_CONFIG_DIR", dir.filePath(QStringLiteral("config")).toLocal8Bit());
        qputenv("MORVANE_PDF_DIR", dir.filePath(QStringLiteral("pdf")).toLocal8Bit());
        qputenv("CUPS_SERVER", dir.filePath(QStringLiteral("nobody.sock")).toLocal8Bit());
        const QString db = dir.filePath(QStringLiteral("fatture.db"));
        report = dir.filePath(QStringLiteral("fatture.MRV"));
        QProcess made;
        made.start(
            QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(MORVANE_SOURCE_TREE "/demo/make_demo_db.py"), db, QStringLiteral("4")});
        ASSERT_TRUE(made.waitForFinished(60000));
        ASSERT_EQ(made.exitCode(), 0);
        QProcess demo;
        demo.start(QStringLiteral(MRVDEMO_PATH), {report, db});
        ASSERT_TRUE(demo.waitForFinished(60000));
        ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
    }
    struct printed {
        print_status status = print_status::none;
        QStringList files;
    };
    // Loads the report from its file and prints it in a mode on the built-in printer.
    printed print(int mode) {
        install_report_engine();
        designer_process_startup();
        printed p;
        {
            Tglobale g(globale_host::runtime);
            EXPECT_TRUE(g.load_report(report, QString()));
            g.printer_main = QStringLiteral("Morvane PDF");
            // The printer of the process lists every document it wrote: this print's are new.
            const qsizetype before = Printer().written_files().size();
            p.status = start_printing(&g, true, mode);
            p.files = Printer().written_files().mid(before);
        }
        shut_down_report_engine();
        return p;
    }

    QTemporaryDir dir;
    QString report;
};

TEST_F(HeadlessPrint, TheDemoReportPrintsIntoAPdfWithoutWidgets) {
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    const printed p = print(2);
    EXPECT_EQ(p.status, print_status::done);
    ASSERT_EQ(p.files.size(), 1);
    const QString text =
        run_program(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), p.files.front(), QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Fattura N."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Pagina 1 di"))) << text.toStdString();
    EXPECT_GE(pdf_pages(p.files.front()), 2);
    EXPECT_FALSE(widgets_loaded());
}

// Mode 1 asks for the print dialog through its port; without any window a script answers.
TEST_F(HeadlessPrint, ThePrintDialogsPortIsAnsweredWithoutAWindow) {
    auto script = std::make_unique<print_dialog_script>();
    print_dialog_script& answered = *script;
    const ScopedInteraction scripted(std::move(script));
    const printed p = print(1);
    EXPECT_EQ(p.status, print_status::done);
    EXPECT_EQ(answered.asked, 1);
    EXPECT_GE(answered.offered_pages, 2);
    ASSERT_EQ(p.files.size(), 1);
    EXPECT_EQ(pdf_pages(p.files.front()), 1);
    EXPECT_FALSE(widgets_loaded());
}

} // namespace
} // namespace morv

int main(int argc, char** argv) {
    morv::cli::provide_runtime_folder();
    morv::cli::use_offscreen_without_display();
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
