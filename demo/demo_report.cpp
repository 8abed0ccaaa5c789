/*
 * Builds a sample invoice report in memory: settings and database, a letterhead page, a section of
 * invoices and, inside it, a section of invoice lines. The small helpers make an object, place it
 * and return it so that the caller can adjust it further. Objects are tied together by name: SQL
 * columns feed column objects, formulas use object names, and the lines' query refers to the
 * invoice section. Helpers take a section number (1 the page, 2 the invoices, 3 the lines), so the
 * sections must be added in that order.
 */
#include "demo_report.h"

#include "report_building.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "model/logical_page.h"
#include "model/misure.h"
#include "model/sezione.h"
#include "objects/bmp_obj.h"
#include "objects/graphic_obj.h"
#include "objects/label_obj.h"
#include "objects/number_format.h"
#include "objects/objects_manager.h"
#include "objects/print_units.h"

#include <QImage>
#include <QPainter>
#include <QRadialGradient>

namespace morv {

namespace {

using namespace report_building;

// Positions and sizes are in the page's own units, those of the 19 by 27.7 page; px_x converts
// horizontal measures and px_y vertical ones.
objs_type& make(int kind, int section, double left, double top, double width, double height) {
    const int position = objects_manager().create(kind, section, 0, 0);
    objs_type& o = *record_at(position);
    o.set_bounds(px_x(left), px_y(top), px_x(width), px_y(height));
    return o;
}

QFont font(double points, bool bold = false) {
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

label_obj& text(int kind, int section, const QString& name, double left, double top, double width,
                double points = 9, bool bold = false) {
    // 0.45 is just a starting height; refresh_height comes after the font because the height
    // depends on it.
    label_obj& t = make(kind, section, left, top, width, 0.45).label();
    t.set_name(name);
    t.font = font(points, bold);
    t.auto_size = false;
    t.refresh_height();
    t.set_width(px_x(width));
    return t;
}

label_obj& fixed(int section, const QString& name, const QString& caption, double left, double top,
                 double width, double points = 9, bool bold = false) {
    label_obj& t = text(kind::testo, section, name, left, top, width, points, bold);
    t.caption = caption;
    return t;
}

label_obj& column(int section, const QString& name, double left, double top, double width,
                  double points = 9, bool bold = false) {
    label_obj& t = text(kind::variabile, section, name, left, top, width, points, bold);
    t.variable_kind = variable_kinds::database_column;
    // The object's name is also the query column it shows, so renaming one means renaming the
    // column in the section's SQL.
    t.column_text = name;
    return t;
}

// Works on columns and formulas alike, so prices, amounts and totals share one number format, two
// decimals and right alignment.
void as_money(label_obj& t) {
    t.value_type = value_types::number;
    t.rounding_position = -2;
    t.rounding_mode = rounding::nearest;
    t.number_format = number_format::dots_and_comma;
    t.fixed_decimals = 2;
    t.alignment = text_alignment::right;
}

label_obj& formula(int section, const QString& name, const QString& expression, double left,
                   double top, double width, double points = 9, bool bold = false) {
    label_obj& t = text(kind::formula, section, name, left, top, width, points, bold);
    t.formula = expression;
    return t;
}

graphic_obj& line(int section, double left, double top, double width, int thickness = 1) {
    graphic_obj& l = make(kind::linea, section, left, top, width, 0).graphic();
    l.thickness = thickness;
    return l;
}

graphic_obj& frame(int section, double left, double top, double width, double height) {
    graphic_obj& f = make(kind::rettangolo, section, left, top, width, height).graphic();
    f.thickness = 2;
    return f;
}

// The picture is painted in memory, so the report needs no image file; drawing text on it needs a
// running QGuiApplication.
QImage logo() {
    QImage image(240, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The gradient is centred at 100,90, up and left of the circle's centre at 120,120. The circle
    // reaches about 146 from there, beyond the radius of 130, and the rim on that side takes the
    // last colour.
    QRadialGradient gradient(QPointF(100, 90), 130);
    gradient.setColorAt(0, QColor(90, 160, 230));
    gradient.setColorAt(1, QColor(20, 60, 130));
    p.setBrush(gradient);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(10, 10, 220, 220));
    QFont f(QStringLiteral("Liberation Sans"), 90, QFont::Bold);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(0, 0, 240, 240), Qt::AlignCenter, QStringLiteral("M"));
    return image;
}

} // namespace

void build_demo_report(Tglobale& g, const QString& database_file) {
    g.descrizione_report = QStringLiteral("Fatture di vendita");
    g.db_alias_or_driver = QStringLiteral("SQLITE");
    g.db_use_alias = false;
    g.db_params = QStringList{QStringLiteral("DATABASE NAME=") + database_file};
    g.create_index = true;
    g.page_info[1].description = QStringLiteral("Fatture");

    // The helpers name a section but no page, so the current page is set before the first object
    // is made.
    the_job().current_page_index = 1;
    cl_logical_page& page = the_job().page(1);
    page.page_width = 19;
    page.set_page_height(27.7);
    page.section(1)->group_height = 27.7;

    // The page: letterhead, logo, page numbers.
    bmp_obj& picture = make(kind::bitmap, 1, 0, 0, 1.8, 1.8).bitmap();
    picture.set_name(QStringLiteral("LOGO"));
    picture.picture = logo();
    fixed(1, QStringLiteral("DITTA"), QStringLiteral("Morvane Forniture S.r.l."), 2.2, 0.1, 12, 15,
          true);
    fixed(1, QStringLiteral("INDIRIZZO"),
          QStringLiteral("Via dei Mille 12 - 40121 Bologna - P.IVA 01234567890"), 2.2, 0.9, 12, 8);
    fixed(1, QStringLiteral("CONTATTI"),
          QStringLiteral("tel. 051 123456 - amministrazione@morvane.example"), 2.2, 1.3, 12, 8);
    line(1, 0, 2.1, 19, 3);
    line(1, 0, 26.9, 19);
    // The right edge is 13 + 6 = 19, the page width, so the right-aligned text ends at the margin.
    label_obj& pages =
        formula(1, QStringLiteral("PAGINA_X_DI_Y"),
                QStringLiteral("\"Pagina \" + PAGINA() + \" di \" + TOT_PAGINE()"), 13, 27.1, 6, 8);
    pages.alignment = text_alignment::right;
    label_obj& closing = fixed(1, QStringLiteral("CHIUSURA"),
                               QStringLiteral("Fine dell'elenco fatture"), 0, 27.1, 8, 8);
    closing.set_visibility_rule(3); // only on the last physical page

    // The invoices: header, slot of the lines, totals.
    cl_sezione& invoices = add_section(page, 1, QStringLiteral("FATTURE"));
    // 2.5 + 24.2 = 26.7, which keeps the invoices between the letterhead line at 2.1 and the
    // footer line at 26.9.
    invoices.top = 2.5;
    invoices.height = 24.2;
    // Room for the header, one line and the totals, whose lowest row starts at 3.1 + 1.7 = 4.8.
    invoices.group_height = 5.7;
    invoices.dont_break_subsections = false;
    invoices.dont_break_fields = true;
    invoices.reprint = true;
    // The invoices take the whole page: the footer stays at the foot of the last page too.
    invoices.fill_tutto = true;
    invoices.codice_record = QStringLiteral("NUMERO");
    // The total comes from a subquery, not a join with the lines, so an invoice stays one row;
    // without lines the sum is NULL. strftime ties the query to SQLite and makes the date a text.
    invoices.sql_select = QStringList{
        QStringLiteral("SELECT i.numero, strftime('%d/%m/%Y', i.data) AS data, c.name, c.city,"),
        QStringLiteral("  (SELECT SUM(l.qta * l.prezzo) FROM lines l WHERE l.fattura = i.numero) "
                       "AS imponibile"),
        QStringLiteral("FROM invoices i JOIN customers c ON c.id = i.cliente_id"),
        QStringLiteral("ORDER BY i.numero")};
    frame(2, 0, 0, 19, 1.5);
    fixed(2, QStringLiteral("T_FATTURA"), QStringLiteral("Fattura N."), 0.2, 0.15, 2.2, 11, true);
    column(2, QStringLiteral("NUMERO"), 2.4, 0.15, 2, 11, true);
    fixed(2, QStringLiteral("T_DEL"), QStringLiteral("del"), 4.4, 0.15, 0.8, 11, true);
    column(2, QStringLiteral("DATA"), 5.2, 0.15, 3, 11, true);
    fixed(2, QStringLiteral("T_SEGUE"), QStringLiteral("(continua alla pagina seguente)"), 0.2,
          0.85, 7, 7)
        .set_visibility_rule(9); // hidden on the record's last page
    fixed(2, QStringLiteral("T_SPETT"), QStringLiteral("Spett.le"), 10, 0.1, 2, 8);
    column(2, QStringLiteral("NAME"), 10, 0.45, 8.8, 10, true);
    column(2, QStringLiteral("CITY"), 10, 0.95, 8.8, 9);
    fixed(2, QStringLiteral("H_DESCR"), QStringLiteral("Descrizione"), 0.2, 1.7, 9, 8, true);
    // The three right-aligned headings repeat the left and width of the QTA, PREZZO and IMPORTO
    // columns in section 3; move them together.
    label_obj& hq = fixed(2, QStringLiteral("H_QTA"), QStringLiteral("Q.tà"), 9.5, 1.7, 2, 8, true);
    hq.alignment = text_alignment::right;
    label_obj& hp =
        fixed(2, QStringLiteral("H_PREZZO"), QStringLiteral("Prezzo"), 11.8, 1.7, 3, 8, true);
    hp.alignment = text_alignment::right;
    label_obj& hi =
        fixed(2, QStringLiteral("H_IMPORTO"), QStringLiteral("Importo"), 15.2, 1.7, 3.6, 8, true);
    hi.alignment = text_alignment::right;
    line(2, 0, 2.2, 19);

    // Totals under the lines' slot, on the invoice's last page only.
    const double totals = 2.4 + 0.5 + 0.2;
    // Objects made from here to the loop below get visibility rule 8, so an object meant for all
    // pages belongs outside this stretch. This relies on new objects being numbered at the end.
    const int first_total = page.object_count + 1;
    line(2, 11, totals, 8);
    fixed(2, QStringLiteral("T_IMPONIBILE"), QStringLiteral("Imponibile"), 11.8, totals + 0.1, 3,
          9);
    as_money(column(2, QStringLiteral("IMPONIBILE"), 15.2, totals + 0.1, 3.6, 9));
    fixed(2, QStringLiteral("T_IVA"), QStringLiteral("IVA 22%"), 11.8, totals + 0.6, 3, 9);
    // Formulas name other objects: an IMPONIBILE of 100 gives an IVA of 22 and a TOTALE of 122.
    as_money(formula(2, QStringLiteral("IVA"), QStringLiteral("IMPONIBILE * 0.22"), 15.2,
                     totals + 0.6, 3.6, 9));
    fixed(2, QStringLiteral("T_TOTALE"), QStringLiteral("Totale fattura"), 11.8, totals + 1.1, 3.4,
          10, true);
    as_money(formula(2, QStringLiteral("TOTALE"), QStringLiteral("IMPONIBILE + IVA"), 15.2,
                     totals + 1.1, 3.6, 10, true));
    fixed(2, QStringLiteral("T_LETTERE"), QStringLiteral("Importo in lettere:"), 0.2, totals + 1.7,
          3, 8);
    label_obj& words = formula(2, QStringLiteral("IN_LETTERE"), QStringLiteral("NUM2STR(TOTALE)"),
                               3.2, totals + 1.7, 15.6, 8);
    words.multi_line = true;
    for (int i = first_total; i <= page.object_count; ++i)
        record_at(i)->set_visibility_rule(8);

    // The lines of an invoice.
    cl_sezione& lines = add_section(page, 2, QStringLiteral("RIGHE"));
    lines.top = 2.4;
    // Below the second level a section always fills its slot: the slot is one line, and
    // more lines push the totals down.
    lines.height = 0.5;
    lines.group_height = 0.5;
    lines.fill_tutto = false;
    // FATTURE.numero names the outer section's column and is replaced before the query runs: with
    // invoice 12 current it reads WHERE fattura = 12.
    lines.sql_select = QStringList{
        QStringLiteral("SELECT riga, descrizione, qta, prezzo, qta * prezzo AS importo"),
        QStringLiteral("FROM lines WHERE fattura = FATTURE.numero ORDER BY riga")};
    lines.set_draw(2);
    // Must match the name given to the line object made next.
    lines.obj_pos_width = QStringLiteral("RIGA_LARGA");
    graphic_obj& reference = line(3, 0, 0.05, 19);
    reference.set_name(QStringLiteral("RIGA_LARGA"));
    reference.set_visibility_rule(1);
    column(3, QStringLiteral("DESCRIZIONE"), 0.2, 0.05, 9.2, 9);
    label_obj& qta = column(3, QStringLiteral("QTA"), 9.5, 0.05, 2, 9);
    qta.value_type = value_types::number;
    qta.alignment = text_alignment::right;
    as_money(column(3, QStringLiteral("PREZZO"), 11.8, 0.05, 3, 9));
    as_money(column(3, QStringLiteral("IMPORTO"), 15.2, 0.05, 3.6, 9));
}

} // namespace morv
