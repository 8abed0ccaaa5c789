#pragma once
// The demo invoice report over a small demo database, built in the test's folder.

#include "composition_fixture.h"

#include "demo/demo_report.h"
#include "formula/formula_engine.h"
#include "objects/formula_port.h"

#include <QImage>

namespace morv::test {

class DemoTest : public CompositionTest {
protected:
    void SetUp() override {
        CompositionTest::SetUp();
        set_records_walker(nullptr);
        install_formula_engine();
        database = temp_dir() + QStringLiteral("/fatture.db");
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {source_dir() + QStringLiteral("/demo/make_demo_db.py"), database,
                 QString::number(invoices)});
        ASSERT_TRUE(p.waitForFinished(60000));
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        build_demo_report(*g, database);
        g->printer_main = QStringLiteral("Morvane PDF");
        ASSERT_EQ(QFontInfo(QFont(QStringLiteral("Liberation Sans"))).family(),
                  QStringLiteral("Liberation Sans"));
    }
    void TearDown() override {
        set_formula_port(nullptr);
        CompositionTest::TearDown();
    }

    // Renders a PDF page to an image with pdftoppm.
    static QImage pdf_page_image(const QString& pdf, int page, int dpi) {
        const QString base = temp_dir() + QStringLiteral("/page");
        QProcess p;
        p.start(QStringLiteral("pdftoppm"),
                {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                 QString::number(page), QStringLiteral("-l"), QString::number(page),
                 QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, base});
        p.waitForFinished(60000);
        return QImage(base + QStringLiteral(".png"));
    }

    int invoices = 12;
    QString database;
};

} // namespace morv::test
