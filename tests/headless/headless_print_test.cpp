// The engine in a program that never links Qt Widgets: a QGuiApplication, the platform
// chosen without a display, the demo report loaded from its file and printed in mode 2
// into a PDF on the built-in printer.

#include "apps/cli/process_setup.h"
#include "model/globale.h"
#include "model/jobs.h"
#include "print/print_run.h"
#include "print/printer.h"
#include "print/report_engine.h"
#include "print/start_printing.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace morv {
namespace {

QString run_program(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(120000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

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
    QTemporaryDir dir;
    QString report;
};

TEST_F(HeadlessPrint, TheDemoReportPrintsIntoAPdfWithoutWidgets) {
    EXPECT_EQ(QGuiApplication::platformName(), QStringLiteral("offscreen"));
    install_report_engine();
    designer_process_startup();
    int status = 0;
    QStringList written;
    {
        Tglobale g(globale_host::runtime);
        ASSERT_TRUE(g.load_report(report, QString()));
        g.printer_main = QStringLiteral("Morvane PDF");
        status = start_printing(&g, true, 2);
        written = Printer().written_files();
    }
    shut_down_report_engine();
    EXPECT_EQ(status, print_status::done);
    ASSERT_EQ(written.size(), 1);
    const QString text =
        run_program(QStringLiteral("pdftotext"),
                    {QStringLiteral("-layout"), written.front(), QStringLiteral("-")});
    EXPECT_TRUE(text.contains(QStringLiteral("Fattura N."))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Pagina 1 di"))) << text.toStdString();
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
