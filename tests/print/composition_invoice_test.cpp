// The invoice benchmark's report over the benchmark's data: invoices split across pages,
// and every invoice's total is printed exactly once, under its own last line.

#include "pagination_demo_fixture.h"
#include "print_testing.h"

#include "bench/invoice_bench_report.h"
#include "formula/formula_engine.h"
#include "print/start_printing.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace morv::test {
namespace {

// 1.234.567,89
QString with_dots_and_comma(const QString& plain) {
    const int point = int(plain.indexOf(QLatin1Char('.')));
    QString whole = plain.left(point);
    for (int at = int(whole.size()) - 3; at > 0; at -= 3)
        whole.insert(at, QLatin1Char('.'));
    return whole + QLatin1Char(',') + plain.mid(point + 1);
}

struct expected_invoice {
    QString total;
    QString last_line;
};

// The total and the last line's description of every invoice, from the database.
std::map<int, expected_invoice> expected_invoices(const QString& file) {
    std::map<int, expected_invoice> out;
    const QString name = QStringLiteral("expected_invoices");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(file);
        EXPECT_TRUE(db.open());
        QSqlQuery q(db);
        EXPECT_TRUE(q.exec(QStringLiteral(
            "SELECT fattura, printf('%.2f', SUM(qta * prezzo)), "
            "(SELECT descrizione FROM lines m WHERE m.fattura = l.fattura ORDER BY riga DESC "
            "LIMIT 1) FROM lines l GROUP BY fattura")));
        while (q.next())
            out[q.value(0).toInt()] = {with_dots_and_comma(q.value(1).toString()),
                                       q.value(2).toString()};
    }
    QSqlDatabase::removeDatabase(name);
    return out;
}

struct printed_total {
    int invoice = 0;
    QString amount;
    QString row_above;
};

// The total rows of the printed text (a row holding one amount at the right), each with the
// invoice whose header came last and the non-blank row above it.
std::vector<printed_total> printed_totals(const QStringList& pages) {
    static const QRegularExpression header(QStringLiteral("^Fattura N\\. (\\d+) del"));
    static const QRegularExpression total(QStringLiteral("^\\s{30,}([\\d.]+,\\d\\d)\\s*$"));
    std::vector<printed_total> out;
    int invoice = 0;
    for (const QString& page : pages) {
        QString above;
        for (const QString& row : page.split(QLatin1Char('\n'))) {
            if (const auto h = header.match(row); h.hasMatch())
                invoice = h.captured(1).toInt();
            if (const auto t = total.match(row); t.hasMatch())
                out.push_back({invoice, t.captured(1), above});
            if (!row.trimmed().isEmpty())
                above = row.trimmed();
        }
    }
    return out;
}

struct total_rule_case {
    const char* label;
    int visibility_rule;
};

class InvoiceBenchmark : public EngineReportTest,
                         public ::testing::WithParamInterface<total_rule_case> {
protected:
    static constexpr int invoices = 300;

    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(EngineReportTest::SetUp());
        database = temp_dir() + QStringLiteral("/bench.db");
        ASSERT_NO_FATAL_FAILURE(make_invoice_database(
            generator(), database, {QString::number(invoices), QStringLiteral("10")}));
        build_invoice_bench_report(*g, database);
    }
    // The benchmark's own generator when the shared benchmark folder is there; else the
    // demo's, which writes the same tables (ten lines per invoice when asked).
    static QString generator() {
        const QString shared = QStringLiteral(MORVANE_BENCH_DB_GENERATOR);
        return QFileInfo::exists(shared) ? shared
                                         : source_dir() + QStringLiteral("/demo/make_demo_db.py");
    }

    QString database;
};

TEST_P(InvoiceBenchmark, EveryTotalIsPrintedOnceUnderItsOwnLastLine) {
    objs_type* total =
        objects_manager().find_by_name_in(page(), QStringLiteral("TOTALE"), any_kind);
    ASSERT_NE(total, nullptr);
    total->set_visibility_rule(GetParam().visibility_rule);

    ASSERT_EQ(start_printing(g.get(), true, 2), print_status::done);
    const auto& doc = Printer().last_document();
    ASSERT_TRUE(doc.has_value());
    const QStringList pages = pdf_pages_text(doc->output_file);
    // Invoices of 7 cm on pages of 27.25 cm: most pages end inside an invoice.
    ASSERT_GE(pages.size(), invoices * 7 / 27);

    const std::map<int, expected_invoice> expected = expected_invoices(database);
    ASSERT_EQ(int(expected.size()), invoices);
    std::map<int, int> seen;
    for (const printed_total& t : printed_totals(pages)) {
        ++seen[t.invoice];
        const auto e = expected.find(t.invoice);
        ASSERT_NE(e, expected.end()) << t.invoice;
        EXPECT_EQ(t.amount, e->second.total) << "fattura " << t.invoice;
        EXPECT_TRUE(t.row_above.startsWith(e->second.last_line))
            << "fattura " << t.invoice << ": " << t.row_above.toStdString();
    }
    for (const auto& [number, e] : expected)
        EXPECT_EQ(seen[number], 1) << "fattura " << number;
}

INSTANTIATE_TEST_SUITE_P(Totals, InvoiceBenchmark,
                         ::testing::Values(total_rule_case{"OnTheInvoicesLastPage", 8},
                                           total_rule_case{"OnEveryPageOfTheInvoice", 0}),
                         [](const ::testing::TestParamInfo<total_rule_case>& info) {
                             return info.param.label;
                         });

} // namespace
} // namespace morv::test
