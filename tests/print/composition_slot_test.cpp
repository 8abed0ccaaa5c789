// The parent's own objects below the slot of its child records: printed once, under the
// last child record, whether the children break onto the next page or the record itself is
// split after them.

#include "composition_fixture.h"

namespace morv::test {
namespace {

QString numbered(const QString& prefix, int i) {
    return prefix + QStringLiteral(" %1").arg(i, 2, 10, QLatin1Char('0'));
}

// Where an object of a placed copy is drawn: the copy's top, the object's design top and
// its shift (centimetres).
double drawn_top(const cl_print_section& copy, int object, double design_top) {
    const cl_print_campo* v = copy.value_of(object);
    return v ? copy.y + design_top + v->top_shift : -1;
}

int object_index(cl_logical_page& page, const QString& name) {
    objs_type* o = objects_manager().find_by_name_in(page, name, any_kind);
    return objects_manager().index_of_record(o, page);
}

struct reprint_case {
    const char* label;
    bool reprint;
};

std::string reprint_name(const ::testing::TestParamInfo<reprint_case>& info) {
    return info.param.label;
}

const auto reprint_cases =
    ::testing::Values(reprint_case{"WithoutReprint", false}, reprint_case{"WithReprint", true});

// Invoices (section 2, group height 3 cm) with a one-line slot for their lines (section 3,
// 1 cm at 1 cm) and the total 0.2 cm under the slot.
class TotalBelowLines : public CompositionTest, public ::testing::WithParamInterface<reprint_case> {
protected:
    static constexpr double total_top = 2.2;

    void build() {
        cl_sezione& invoice = add_section(1, 0, 20, 3);
        invoice.dont_break_subsections = false;
        invoice.reprint = GetParam().reprint;
        text(2, QStringLiteral("FATTURA"), 0.1);
        add_section(2, 1, 1, 1);
        text(3, QStringLiteral("RIGA"), 0.1);
        text(2, QStringLiteral("TOTALE"), total_top, 0.5, 10, 6);
        rows.push_back({1, {}});
        invoice_rows(QStringLiteral("A"), 10);
        invoice_rows(QStringLiteral("B"), 12);
    }
    void invoice_rows(const QString& name, int lines) {
        rows.push_back({2,
                        {{QStringLiteral("FATTURA"), QStringLiteral("Fattura ") + name},
                         {QStringLiteral("TOTALE"), QStringLiteral("Totale ") + name}}});
        for (int i = 1; i <= lines; ++i)
            rows.push_back(
                {3, {{QStringLiteral("RIGA"), numbered(name + QStringLiteral(" riga"), i)}}});
    }
    // The copy of invoice `name` on a page and the copy of its last line there.
    const cl_print_section* invoice_on(int n, const QString& name) {
        for (const cl_print_section* s : placed(n, 2))
            if (value(*s, QStringLiteral("FATTURA")) == QStringLiteral("Fattura ") + name)
                return s;
        return nullptr;
    }
    const cl_print_section* last_line_on(int n, const QString& name) {
        const cl_print_section* last = nullptr;
        for (const cl_print_section* s : placed(n, 3))
            if (value(*s, QStringLiteral("RIGA")).startsWith(name + QLatin1Char(' ')))
                last = s;
        return last;
    }
    void expect_total_under_last_line(int n, const QString& name) {
        const cl_print_section* invoice = invoice_on(n, name);
        const cl_print_section* line = last_line_on(n, name);
        ASSERT_NE(invoice, nullptr);
        ASSERT_NE(line, nullptr);
        EXPECT_FALSE(hidden(*invoice, QStringLiteral("TOTALE")));
        EXPECT_NEAR(drawn_top(*invoice, object_index(page(), QStringLiteral("TOTALE")), total_top),
                    line->y + line->height + 0.2, 0.02);
    }
};

TEST_P(TotalBelowLines, TheTotalPrintsOnceUnderTheLastLineWhenTheLinesBreak) {
    build();
    ASSERT_TRUE(paginate());
    ASSERT_EQ(run->page_count(), 2);
    // Invoice B starts at 12 cm and keeps six lines on the first page.
    ASSERT_NE(invoice_on(1, QStringLiteral("B")), nullptr);
    EXPECT_NEAR(invoice_on(1, QStringLiteral("B"))->y, 12.0, 1e-6);
    EXPECT_EQ(value(*last_line_on(1, QStringLiteral("B")), QStringLiteral("RIGA")),
              QStringLiteral("B riga 06"));
    expect_total_under_last_line(1, QStringLiteral("A"));
    // Where the lines break nothing of the invoice below their slot is drawn.
    EXPECT_TRUE(hidden(*invoice_on(1, QStringLiteral("B")), QStringLiteral("TOTALE")));
    expect_total_under_last_line(2, QStringLiteral("B"));

    const QString pdf = printed_pdf();
    const QString first = pdf_page_text(pdf, 1);
    const QString second = pdf_page_text(pdf, 2);
    EXPECT_EQ(first.count(QStringLiteral("Totale A")), 1) << first.toStdString();
    EXPECT_FALSE(first.contains(QStringLiteral("Totale B"))) << first.toStdString();
    EXPECT_EQ(second.count(QStringLiteral("Totale B")), 1) << second.toStdString();
    EXPECT_FALSE(second.contains(QStringLiteral("Totale A")));
    // In the text the total follows the last line and shares no row with a line.
    EXPECT_LT(second.indexOf(QStringLiteral("B riga 12")),
              second.indexOf(QStringLiteral("Totale B")));
    for (const QString& row : (first + second).split(QLatin1Char('\n')))
        EXPECT_FALSE(row.contains(QStringLiteral("Totale")) && row.contains(QStringLiteral("riga")))
            << row.toStdString();
    EXPECT_EQ(second.contains(QStringLiteral("Fattura B")), GetParam().reprint);
}

INSTANTIATE_TEST_SUITE_P(Parent, TotalBelowLines, reprint_cases, reprint_name);

// Customers (section 2) with their orders (section 3) and, under the orders' slot, a long
// note that does not fit on the page of a customer placed first.
class NoteAfterOrders : public CompositionTest, public ::testing::WithParamInterface<reprint_case> {
protected:
    static constexpr int note_lines = 50;

    void build() {
        cl_sezione& customer = add_section(1, 0, 20, 3);
        customer.dont_break_subsections = false;
        customer.reprint = GetParam().reprint;
        text(2, QStringLiteral("CLIENTE"), 0.1);
        add_section(2, 1, 1, 1);
        text(3, QStringLiteral("ORDINE"), 0.1);
        label_obj& note = text(2, QStringLiteral("NOTA"), 2.1);
        note.multi_line = true;
        note.common.push_down = true;
        QStringList long_note;
        for (int i = 1; i <= note_lines; ++i)
            long_note << numbered(QStringLiteral("nota"), i);
        rows.push_back({1, {}});
        customer_rows(QStringLiteral("A"), 4, long_note.join(QStringLiteral("\r\n")));
        customer_rows(QStringLiteral("B"), 2, QStringLiteral("nota breve"));
    }
    void customer_rows(const QString& name, int orders, const QString& note) {
        rows.push_back({2,
                        {{QStringLiteral("CLIENTE"), QStringLiteral("Cliente ") + name},
                         {QStringLiteral("NOTA"), note}}});
        for (int i = 1; i <= orders; ++i)
            rows.push_back(
                {3, {{QStringLiteral("ORDINE"), numbered(QStringLiteral("ordine ") + name, i)}}});
    }
};

TEST_P(NoteAfterOrders, TheContinuationOfASplitRecordCarriesOnlyWhatIsLeft) {
    build();
    ASSERT_TRUE(paginate());
    ASSERT_EQ(run->page_count(), 2);
    // The orders of A are placed once, on the first page; the second page has B's.
    EXPECT_EQ(placed(1, 3).size(), 4u);
    ASSERT_EQ(placed(2, 3).size(), 2u);
    EXPECT_EQ(value(*placed(2, 3).front(), QStringLiteral("ORDINE")),
              QStringLiteral("ordine B 01"));
    const auto customers = placed(2, 2);
    ASSERT_EQ(customers.size(), 2u);
    EXPECT_NEAR(customers[0]->y, 0.0, 1e-6);
    EXPECT_TRUE(hidden(*customers[0], QStringLiteral("CLIENTE")));
    EXPECT_EQ(customers[0]->last_page, 2);

    const QString pdf = printed_pdf();
    const QString first = pdf_page_text(pdf, 1);
    const QString second = pdf_page_text(pdf, 2);
    EXPECT_FALSE(second.contains(QStringLiteral("ordine A"))) << second.toStdString();
    EXPECT_EQ(first.count(QStringLiteral("ordine A")), 4);
    EXPECT_EQ(second.count(QStringLiteral("Cliente A")), 0);
    // Every line of the note is printed exactly once, the rest at the top of the next page.
    int on_first = 0;
    for (int i = 1; i <= note_lines; ++i) {
        const QString line = numbered(QStringLiteral("nota"), i);
        EXPECT_EQ(first.count(line) + second.count(line), 1) << line.toStdString();
        on_first += first.contains(line) ? 1 : 0;
    }
    EXPECT_GT(on_first, 0);
    EXPECT_LT(on_first, note_lines);
    EXPECT_TRUE(second.trimmed().startsWith(numbered(QStringLiteral("nota"), on_first + 1)))
        << second.toStdString();
    EXPECT_LT(second.indexOf(numbered(QStringLiteral("nota"), note_lines)),
              second.indexOf(QStringLiteral("Cliente B")));
}

INSTANTIATE_TEST_SUITE_P(Parent, NoteAfterOrders, reprint_cases, reprint_name);

} // namespace
} // namespace morv::test
