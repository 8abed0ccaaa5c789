#pragma once
// Reports built over a real database (the demo invoice report over a small demo database,
// built in the test's folder) and printed by the engine.

#include "composition_fixture.h"
#include "print_testing.h"

#include "demo/demo_report.h"
#include "formula/formula_engine.h"
#include "objects/formula_port.h"

#include <QImage>

namespace morv::test {

// A report built over a real database: the engine reads its records and evaluates its
// formulas, and it prints on the PDF printer in Liberation Sans.
class EngineReportTest : public CompositionTest {
protected:
    void SetUp() override {
        CompositionTest::SetUp();
        set_records_walker(nullptr);
        install_formula_engine();
        g->printer_main = QStringLiteral("Morvane PDF");
        ASSERT_EQ(QFontInfo(QFont(QStringLiteral("Liberation Sans"))).family(),
                  QStringLiteral("Liberation Sans"));
    }
    void TearDown() override {
        set_formula_port(nullptr);
        CompositionTest::TearDown();
    }
};

class DemoTest : public EngineReportTest {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EngineReportTest::SetUp());
        database = temp_dir() + QStringLiteral("/fatture.db");
        ASSERT_NO_FATAL_FAILURE(make_demo_database(database, invoices));
        build_demo_report(*g, database);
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
