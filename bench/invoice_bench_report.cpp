/*
 * Builds in memory a report that prints invoices from an SQLite file, with one section for the
 * invoices and another nested in it for their lines. Sections are cited by number: 1 is the page's
 * own, 2 the invoices, 3 the lines, so each has to be added before objects are placed in it.
 * Positions are given in centimetres and converted to pixels when an object is created. Totals and
 * amounts are worked out by the report, not by the two line and invoice queries.
 */
#include "invoice_bench_report.h"

#include "demo/report_building.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "model/logical_page.h"
#include "model/misure.h"
#include "model/sezione.h"
#include "objects/label_obj.h"
#include "objects/number_format.h"
#include "objects/objects_manager.h"
#include "objects/print_units.h"

namespace morv {

namespace {

using namespace report_building;

// The object is created at the origin and then given its real bounds. Automatic sizing is off, so
// the box keeps its width and its height of 0.45 cm whatever the text.
label_obj& text(int kind, int section, const QString& name, double left, double top, double width) {
    const int position = objects_manager().create(kind, section, 0, 0);
    label_obj& t = record_at(position)->label();
    t.set_name(name);
    t.font = QFont(QStringLiteral("Liberation Sans"), 10);
    t.auto_size = false;
    t.set_bounds(px_x(left), px_y(top), px_x(width), px_y(0.45));
    return t;
}

// The variable's own name doubles as the query column it takes its value from.
label_obj& column(int section, const QString& name, double left, double top, double width) {
    label_obj& t = text(kind::variabile, section, name, left, top, width);
    t.column_text = name;
    return t;
}

void two_decimals(label_obj& t) {
    t.value_type = value_types::number;
    t.rounding_position = -2;
    t.number_format = number_format::dots_and_comma;
    t.fixed_decimals = 2;
    t.alignment = text_alignment::right;
}

} // namespace

void build_invoice_bench_report(Tglobale& g, const QString& database_file) {
    g.db_alias_or_driver = QStringLiteral("SQLITE");
    g.db_params = QStringList{QStringLiteral("DATABASE NAME=") + database_file};
    // Objects are created without a page number, so the current page is set before the first one.
    the_job().current_page_index = 1;
    cl_logical_page& page = the_job().page(1);
    page.page_width = 19;
    page.set_page_height(27.7);
    // An A4 sheet less 1 cm on each side: 29.7 - 2 = 27.7 high and 21 - 2 = 19 wide.
    page.section(1)->group_height = 27.7;
    label_obj& footer = text(kind::formula, 1, QStringLiteral("PIEDE"), 13, 27.25, 6);
    footer.formula = QStringLiteral("\"Pagina \" + PAGINA() + \" di \" + TOT_PAGINE()");
    footer.alignment = text_alignment::right;

    cl_sezione& invoices = add_section(page, 1, QStringLiteral("FATTURE"));
    invoices.top = 0;
    // Leaves the last 0.45 cm of the page to the footer, which starts at 27.25.
    invoices.height = 27.25;
    // The invoice without its further rows: 1 cm of header, one row of 0.5, 0.6 for the total and
    // 0.4 of gap.
    invoices.group_height = 2.5;
    invoices.dont_break_subsections = false;
    invoices.fill_tutto = false;
    invoices.sql_select = QStringList{
        QStringLiteral("SELECT numero, data, name, city FROM invoices"),
        QStringLiteral("JOIN customers ON customers.id = invoices.cliente_id ORDER BY numero")};
    label_obj& title = text(kind::formula, 2, QStringLiteral("TITOLO"), 0, 0, 19);
    title.formula = QStringLiteral("\"Fattura N. \" + NUMERO + \" del \" + DATA");
    // The title's formula cites NUMERO and DATA by name, so both have to exist as variables.
    column(2, QStringLiteral("NUMERO"), 0, 0, 2).set_visibility_rule(1);
    column(2, QStringLiteral("DATA"), 2, 0, 2).set_visibility_rule(1);
    column(2, QStringLiteral("NAME"), 0, 0.5, 10);
    column(2, QStringLiteral("CITY"), 10, 0.5, 9);
    label_obj& total = column(2, QStringLiteral("TOTALE"), 15, 1.55, 4);
    total.variable_kind = variable_kinds::sql_group;
    // Replaces the column name set by column() with an expression to sum over the invoice.
    total.column_text = QStringLiteral("SUM(qta * prezzo)");
    two_decimals(total);
    total.set_visibility_rule(8); // on the invoice's last page

    cl_sezione& lines = add_section(page, 2, QStringLiteral("RIGHE"));
    lines.top = 1.0;
    lines.height = 0.5;
    lines.group_height = 0.5;
    // FATTURE is the name given to the outer section above: renaming that section means changing
    // this query too.
    lines.sql_select = QStringList{QStringLiteral("SELECT descrizione, qta, prezzo FROM lines"),
                                   QStringLiteral("WHERE fattura = FATTURE.numero ORDER BY riga")};
    column(3, QStringLiteral("DESCRIZIONE"), 0, 0, 10);
    label_obj& qta = column(3, QStringLiteral("QTA"), 10, 0, 2);
    qta.value_type = value_types::number;
    qta.alignment = text_alignment::right;
    two_decimals(column(3, QStringLiteral("PREZZO"), 12, 0, 3));
    label_obj& amount = text(kind::formula, 3, QStringLiteral("IMPORTO"), 15, 0, 4);
    // Cites the two variables of the same row by name, so the product is computed again for each
    // line.
    amount.formula = QStringLiteral("QTA * PREZZO");
    two_decimals(amount);
}

} // namespace morv
