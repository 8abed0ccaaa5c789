/*
 * Prints text objects onto a 300 dpi image and checks the text that was placed, the ink and the
 * values handed back in the print request. A request carries the shift from objects above and the
 * available height into the call, and brings back the bottom reached and the new shift for what
 * follows. Expected positions are computed from font metrics with the same roundings as the print,
 * so the helpers hold only for objects at top 10 in the fixture's font. Text that does not fit is
 * kept in the object and printed by the next call, which makes the order of calls part of what is
 * tested.
 */
#include "objects_fixture.h"
#include "render_helpers.h"

#include "objects/print_units.h"

#include <QFontMetricsF>

namespace morv::test {
namespace {

class LabelPrint : public ObjectsTest {
protected:
    // The metrics take both font and sheet, and members are initialised in declaration order, so
    // these three must stay in this sequence. Measuring against the sheet gives widths in printer
    // pixels.
    QImage sheet = canvas(2480, 1200, 300);
    QFont font = fixed_font();
    QFontMetricsF metrics{font, &sheet};

    label_obj& text(const QString& value, int width_design = 200) {
        label_obj& t = make_text(kind::testo, value, 10, 10);
        // Automatic sizing is off so that the width set next stays in force and decides where
        // lines break.
        t.auto_size = false;
        t.set_width(width_design);
        objects_manager().deselect_all();
        return t;
    }
    // A design width whose printer width holds `head` but not `longer`.
    int width_between(const QString& head, const QString& longer) {
        const double a = metrics.horizontalAdvance(head), b = metrics.horizontalAdvance(longer);
        // The middle of the two advances is converted from 300 to 96 dpi. With advances of 200 and
        // 220, 210 * 96 / 300 gives 67, about 209 printer pixels. The checks below catch a pair so
        // close that rounding leaves the gap.
        const int w = int(std::lround((a + b) / 2 * 96 / 300));
        const int printer = design_to_printer_x(w);
        EXPECT_GT(printer, a);
        EXPECT_LT(printer, b);
        return w;
    }
    bool print(objs_type& o, print_request& r) {
        // The painter lives only for this call and is finished before the caller looks at the
        // sheet. A request used twice must go through this helper again, which gives it a new
        // painter.
        QPainter painter(&sheet);
        r.printer = &painter;
        return o.print(r);
    }
    int baseline() {
        // The ascent is measured at design resolution and converted afterwards, so the printed
        // baseline matches the one on the design page.
        return design_to_printer_y(10 + QFontMetricsF(font, &design_device()).ascent());
    }
    int line_height() { return int(std::lround(metrics.lineSpacing())); }
    // Goes back from the baseline by the ascent at printer resolution. The result may differ
    // slightly from the converted object top, since the two ascents are rounded separately.
    int line_top() { return baseline() - int(std::lround(metrics.ascent())); }
};

TEST_F(LabelPrint, WrapsABracketOntoTheNextLine) {
    label_obj& t = text("ABC (DEF)");
    t.multi_line = true;
    // The width would hold the opening bracket and one letter, but the break must come before the
    // bracket, so that it stays with its word.
    t.set_width(width_between("ABC (D", "ABC (DE"));
    print_request r;
    EXPECT_TRUE(print(t, r));
    EXPECT_EQ(t.printable, "ABC\r\n(DEF)");
    EXPECT_EQ(r.bottom, line_top() + 2 * line_height());
    // Only the line beyond the first moves the following objects; the first one is covered by the
    // design.
    EXPECT_EQ(r.top_shift, line_height());
    // Two lines of ink, the second starting at the object's left.
    const QRect drawn = ink(sheet);
    EXPECT_NEAR(drawn.left(), design_to_printer_x(10), 4);
    EXPECT_GT(drawn.height(), line_height());
}

TEST_F(LabelPrint, WithoutMultiLineOnlyTheFirstLinePrints) {
    label_obj& t = text("uno due tre");
    // Without multi-line the text is cut at the last character that fits, in the middle of a word,
    // and the remainder is dropped without a shift.
    t.set_width(width_between("uno d", "uno du"));
    print_request r;
    EXPECT_TRUE(print(t, r));
    EXPECT_EQ(t.printable, "uno d");
    EXPECT_EQ(r.top_shift, 0);
    EXPECT_EQ(r.bottom, line_top() + line_height());
}

TEST_F(LabelPrint, LineSpacingSetsTheDistanceBetweenLines) {
    label_obj& t = text("a\r\nb\r\nc");
    t.multi_line = true;
    t.line_spacing = 1.0;
    print_request r;
    print(t, r);
    // Three lines have two distances of 1 cm between them. The last line adds its natural height
    // to the bottom but nothing to the shift.
    EXPECT_EQ(r.top_shift, 2 * cm_to_printer_y(1.0));
    EXPECT_EQ(r.bottom, 2 * cm_to_printer_y(1.0) + line_top() + line_height());
}

TEST_F(LabelPrint, OverflowKeepsTheRestForTheNextPage) {
    label_obj& t = text("uno\r\ndue\r\ntre");
    t.multi_line = true;
    print_request r;
    // Room for exactly two of the three lines, with one pixel to spare.
    r.available_height = line_top() + 2 * line_height() + 1;
    r.must_place = true;
    // False tells the caller that the object is not finished. Because it had to be placed, the
    // lines that fit were printed and the remainder waits in alternate.
    EXPECT_FALSE(print(t, r));
    EXPECT_EQ(t.printable, "uno\r\ndue");
    ASSERT_TRUE(t.alternate.has_value());
    EXPECT_EQ(*t.alternate, "tre");

    // The continuation prints the rest.
    print_request next;
    // A stored remainder takes precedence over the full text, and printing it to the end clears
    // it.
    EXPECT_TRUE(print(t, next));
    EXPECT_EQ(t.printable, "tre");
    EXPECT_FALSE(t.alternate.has_value());
}

TEST_F(LabelPrint, OverflowWithoutMustPlaceChangesNothing) {
    label_obj& t = text("uno\r\ndue\r\ntre");
    t.multi_line = true;
    print_request r;
    r.available_height = line_top() + line_height() + 1;
    // One line would fit, but without must_place nothing is split. The text stays whole so that
    // the caller can try again on another page.
    EXPECT_FALSE(print(t, r));
    EXPECT_EQ(t.printable, "uno\r\ndue\r\ntre");
    EXPECT_FALSE(t.alternate.has_value());
}

TEST_F(LabelPrint, AFormulaThatSpansPagesIsAnError) {
    label_obj& f = make_text(kind::formula, "descrizione", 10, 10);
    f.auto_size = false;
    f.multi_line = true;
    f.formula = "testo";
    formulas->formulas["testo"] = formula_ok("uno\r\ndue");
    f.compute_value();
    print_request r;
    r.available_height = line_top() + line_height() + 1;
    r.must_place = true;
    // A formula is not split over pages as a fixed text is; the same lack of room ends in a
    // message and an exception.
    EXPECT_THROW(print(f, r), Abandon);
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text,
              "ERRORE: la formula <DESCRIZIONE> occupa più d'una pagina.\r\n"
              "Utilizzare in sua vece una variabile statica.");
    // The guard is released after the abort.
    EXPECT_FALSE(object_print_in_progress());
}

TEST_F(LabelPrint, EmptyValueMovesTheFollowingObjectsUp) {
    label_obj& v = make_text(kind::variabile, "nota", 10, 10);
    v.variable_kind = variable_kinds::parameter;
    v.example_value = "";
    // Stores the empty example value as the text to print, which is what lets the object count as
    // empty.
    v.compute_value();
    print_request r;
    r.top_shift = 100;
    EXPECT_TRUE(print(v, r));
    EXPECT_EQ(r.top_shift, 100) << "without move up the shift stays";
    v.move_up_when_empty = true;
    print_request up;
    up.top_shift = 100;
    EXPECT_TRUE(print(v, up));
    // The object gives up the height of its one line, so the incoming shift of 100 shrinks by that
    // amount. A bottom of 0 reports that nothing was placed.
    EXPECT_EQ(up.top_shift, 100 - line_height());
    EXPECT_EQ(up.bottom, 0);
    EXPECT_TRUE(ink(sheet).isNull());
}

TEST_F(LabelPrint, WithoutPushDownTheShiftComesBackUnchanged) {
    label_obj& t = text("a\r\nb\r\nc");
    t.multi_line = true;
    t.common.push_down = false;
    print_request r;
    r.top_shift = 7;
    print(t, r);
    EXPECT_EQ(r.top_shift, 7);
    // The incoming 7 still moves the object itself, and its three lines set the bottom. Only the
    // shift passed on ignores the growth.
    EXPECT_EQ(r.bottom, 7 + 2 * line_height() + line_top() + line_height());
}

TEST_F(LabelPrint, FixedPositionIgnoresTheShiftFromAbove) {
    label_obj& t = text("x");
    t.common.fixed_position = true;
    print_request r;
    r.top_shift = 300;
    print(t, r);
    // The incoming 300 does not enter the bottom, which is where an unshifted object would end.
    EXPECT_EQ(r.bottom, line_top() + line_height());
    EXPECT_LT(ink(sheet).bottom(), line_top() + line_height() + 5);
}

TEST_F(LabelPrint, ShrinkToFitChoosesTheSizeForEveryLine) {
    label_obj& t = text("Fattura numero 12345");
    t.font = fixed_font("DejaVu Sans", 20);
    t.shrink_to_fit = true;
    QFont expected = t.font;
    expected.setPointSize(14);
    const QFontMetricsF small(expected, &sheet);
    // Room for the text at 14 points plus two printer pixels, converted to design pixels and
    // rounded up. The print should therefore come down from 20 points and settle at 14.
    t.set_width(int(std::ceil((small.horizontalAdvance("Fattura numero 12345") + 2) * 96 / 300)));
    print_request r;
    EXPECT_TRUE(print(t, r));
    // The baseline comes from the full 20-point font, while ascent and line spacing come from the
    // reduced one. Shrinking thus keeps the baseline and lowers the top of the line.
    const int design_baseline =
        design_to_printer_y(10 + QFontMetricsF(t.font, &design_device()).ascent());
    EXPECT_EQ(r.bottom, design_baseline - int(std::lround(small.ascent())) +
                            int(std::lround(small.lineSpacing())));
    EXPECT_EQ(t.printable, "Fattura numero 12345");
    // The smaller size applies to the print only; the object's own font must come out unchanged.
    EXPECT_EQ(t.font.pointSize(), 20);
}

TEST_F(LabelPrint, BoldCommandPrintsBoldAndRestoresTheFont) {
    // The literal is two backslashes, B and an opening angle bracket before the word. The command
    // is consumed, so printable holds the word alone.
    label_obj& t = text("\\\\B<Total");
    t.font_commands = true;
    print_request r;
    EXPECT_TRUE(print(t, r));
    EXPECT_EQ(t.printable, "Total");
    EXPECT_FALSE(t.font.bold());
    // Bold ink is wider than the same word in the regular face.
    QImage regular = canvas(2480, 1200, 300);
    {
        // The inner scope ends this painter before the image is measured. The position is
        // irrelevant, as only widths are compared.
        QPainter p(&regular);
        p.setFont(font);
        p.setPen(Qt::black);
        p.drawText(QPointF(0, 100), "Total");
    }
    EXPECT_GT(ink(sheet).width(), ink(regular).width());
}

TEST_F(LabelPrint, RightAlignmentAndJustificationReachTheRightEdge) {
    label_obj& right = text("fine");
    right.alignment = text_alignment::right;
    print_request r;
    print(right, r);
    const int edge = design_to_printer_x(10 + right.width());
    EXPECT_NEAR(ink(sheet).right(), edge, 6);

    // The earlier ink would otherwise be measured together with the new text.
    sheet.fill(Qt::white);
    label_obj& justified = text("uno due tre quattro cinque sei sette");
    justified.multi_line = true;
    justified.justified = true;
    justified.set_width(120);
    print_request j;
    print(justified, j);
    const int top_line = line_top();
    // Only the first line is examined, because a justified paragraph need not fill its last line.
    // Four pixels are left off the strip to keep out ink from the line below.
    const QRect first_line = ink(sheet, QRect(0, top_line, sheet.width(), line_height() - 4));
    EXPECT_NEAR(first_line.right(), design_to_printer_x(10 + 120), 6);
    EXPECT_NEAR(first_line.left(), design_to_printer_x(10), 6);
}

TEST_F(LabelPrint, CentredObjectsSitInTheMiddleOfThePage) {
    label_obj& t = text("centro");
    t.centred = true;
    // The text is centred within the object too; otherwise the middle of the ink would not be the
    // middle of the object.
    t.alignment = text_alignment::centre;
    print_request r;
    print(t, r);
    const QRect drawn = ink(sheet);
    const int middle = cm_to_printer_x(page().page_width) / 2;
    EXPECT_NEAR((drawn.left() + drawn.right()) / 2, middle, 6);
}

TEST_F(LabelPrint, HiddenObjectsPrintNothing) {
    label_obj& t = text("nascosto");
    // Three ways of hiding are tried one at a time, each undone before the next. Every one answers
    // true, meaning done, so the caller does not wait for a continuation.
    t.set_visibility_rule(1);
    print_request r;
    EXPECT_TRUE(print(t, r));
    EXPECT_EQ(r.bottom, 0);
    t.set_visibility_rule(0);
    t.hidden = true;
    EXPECT_TRUE(print(t, r));
    t.hidden = false;
    t.common.print_if = "mai";
    formulas->conditions["mai"] = condition_is(false);
    EXPECT_TRUE(print(t, r));
    EXPECT_EQ(r.bottom, 0);
    EXPECT_TRUE(ink(sheet).isNull());
}

// A print-if condition that prints another object meanwhile.
class reentrant_port : public table_formula_port {
public:
    objs_type* other = nullptr;
    bool answer = false;
    // Runs in the middle of the outer print, where it prints another object and keeps the answer.
    // Returning true lets the outer print carry on.
    condition_result evaluate_condition(const QString&, formula_mode) override {
        print_request r;
        answer = other->print(r);
        return condition_is(true);
    }
};

TEST_F(LabelPrint, PrintingInsidePrintingAnswersCompleteAtOnce) {
    auto port = std::make_unique<reentrant_port>();
    // The raw pointer is taken before ownership moves into the port setter, since the unique_ptr
    // is empty afterwards.
    reentrant_port* reentrant = port.get();
    set_formula_port(std::move(port));
    label_obj& t = text("primo");
    label_obj& other = text("secondo");
    // Makes the inner object visible, so that its immediate true cannot come from being hidden.
    other.set_visibility_rule(0);
    reentrant->other = &other;
    t.common.print_if = "x";
    other.compute_value();
    const QString before = other.printable;
    print_request r;
    EXPECT_TRUE(print(t, r));
    EXPECT_TRUE(reentrant->answer);
    // The inner call must have returned before touching the text, as the outer print is still in
    // progress.
    EXPECT_EQ(other.printable, before);
}

class buffer_lines : public text_page_buffer {
public:
    void write(int row, int column, const QString& text) override {
        // Joins row, column and text with colons so that a test can compare each written line as
        // one string.
        lines << QStringLiteral("%1:%2:%3").arg(row).arg(column).arg(text);
    }
    QStringList lines;
};

TEST_F(LabelPrint, TextOnlyReportsWriteToThePageBuffer) {
    g->textmode_report = true;
    g->textmode_font = fixed_font("DejaVu Sans Mono", 10);
    g->textmode_cpi = 10;
    g->textmode_lpi = 6;
    label_obj& t = text("uno\r\ndue");
    t.multi_line = true;
    // 96 design pixels are one inch.
    t.set_left(96);
    buffer_lines buffer;
    print_request r;
    r.text_buffer = &buffer;
    EXPECT_TRUE(print(t, r));
    ASSERT_EQ(buffer.lines.size(), 2);
    // One inch from the left at 10 characters per inch is column 11.
    EXPECT_TRUE(buffer.lines[0].endsWith(":11:uno")) << buffer.lines[0].toStdString();
    // The first row is taken from the output instead of being fixed; what counts is that the
    // second line goes to the next row in the same column.
    const int row1 = buffer.lines[0].section(':', 0, 0).toInt();
    EXPECT_EQ(buffer.lines[1], QStringLiteral("%1:11:due").arg(row1 + 1));
    EXPECT_TRUE(ink(sheet).isNull());
}

TEST_F(LabelPrint, PreviewDrawsInPreviewPixelsMeasuringOnThePrinter) {
    label_obj& t = text("anteprima");
    QImage preview = canvas(800, 400, 96);
    print_request r;
    QPainter printer(&sheet);
    QPainter screen(&preview);
    // The printer is supplied for measuring only, so that line breaks match the paper. Its sheet
    // must stay blank.
    r.printer = &printer;
    r.preview = &screen;
    r.to_preview = true;
    r.x = 20;
    r.y = 30;
    EXPECT_TRUE(t.print(r));
    screen.end();
    printer.end();
    // The bottom is reached in printer units and then converted. It leaves out the origin r.y,
    // which is why the ink is compared with 30 + r.bottom.
    EXPECT_EQ(r.bottom, printer_to_preview_y(line_top() + line_height()));
    const QRect drawn = ink(preview);
    // Origin 20 plus left edge 10, give or take the side bearing of the first letter.
    EXPECT_NEAR(drawn.left(), 30, 3);
    EXPECT_GT(drawn.top(), 30);
    EXPECT_LT(drawn.bottom(), 30 + r.bottom + 2);
    EXPECT_TRUE(ink(sheet).isNull());
}

} // namespace
} // namespace morv::test
