// Documents on the built-in printer: what pdfinfo reads back, the refusals of a printer
// that is (not) printing, abort, and the text-file device.

#include "print_testing.h"

#include "print/printer.h"
#include "print/printer_errors.h"
#include "print/printer_text_file.h"

#include "testkit/testkit.h"

#include <QDir>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>

#include <map>

#include <gtest/gtest.h>

namespace morv {
namespace {

// Runs f and returns the text of the EPrinter it throws. An empty string means that no such error
// came; exceptions of other types pass through to the test.
template <class F> QString printer_error(F&& f) {
    try {
        f();
    } catch (const EPrinter& e) {
        return e.text();
    }
    return {};
}

// No scheduler is running for these tests, so documents go to the built-in printer and end as PDFs
// in pdf_dir(), where pdfinfo can read them.
class PrinterDocumentTest : public test::PrinterTest {
protected:
    // Prints n pages with a line of text on each.
    test::PdfInfo print_pages(int pages, const QString& title = QStringLiteral("Prova")) {
        TPrinter& printer = Printer();
        printer.Title = title;
        printer.BeginDoc();
        // The first page comes with BeginDoc(), so NewPage() is left out for it; otherwise the PDF
        // would have one page too many.
        for (int i = 1; i <= pages; ++i) {
            if (i > 1)
                printer.NewPage();
            printer.GetCanvas().painter().drawText(100, 200, QStringLiteral("pagina %1").arg(i));
        }
        printer.EndDoc();
        EXPECT_TRUE(printer.last_document());
        return test::pdfinfo(printer.last_document()->output_file);
    }
};

TEST_F(PrinterDocumentTest, PagesArriveInAPdfOfThePrintersPaper) {
    const test::PdfInfo info = print_pages(3, QStringLiteral("Fattura 7"));
    EXPECT_EQ(info.pages, 3);
    // A4 in points: 210 / 25.4 * 72 is 595.3 and 297 / 25.4 * 72 is 841.9. The file takes its name
    // from the title, and the page number falls back to 0 once the document has ended.
    EXPECT_NEAR(info.width, 595, 1);
    EXPECT_NEAR(info.height, 842, 1);
    EXPECT_EQ(info.title, QStringLiteral("Fattura 7"));
    EXPECT_EQ(info.creator, QStringLiteral("Morvane"));
    EXPECT_EQ(Printer().last_document()->output_file, pdf_dir() + QStringLiteral("/Fattura 7.pdf"));
    EXPECT_EQ(Printer().last_document()->pages, 3);
    EXPECT_EQ(Printer().PageNumber(), 0);
    EXPECT_FALSE(Printer().Printing());
}

TEST_F(PrinterDocumentTest, LandscapeLetterAt600Dpi) {
    TPrinter& printer = Printer();
    PrinterSelection s = printer.GetPrinter();
    s.mode->paper_size = 1;
    // Quality and vertical resolution are stated together and equal, so that 600 dpi holds in both
    // directions.
    s.mode->print_quality = 600;
    s.mode->y_resolution = 600;
    printer.SetPrinter(s.device, s.driver, s.port, s.mode);
    printer.SetOrientation(true);
    printer.BeginDoc();
    // Asked while the document is open, because painter() is refused outside one.
    EXPECT_EQ(printer.GetCanvas().painter().device()->logicalDpiX(), 600);
    EXPECT_EQ(printer.GetPageWidth(), printer.GetCanvas().painter().device()->width());
    printer.EndDoc();
    const test::PdfInfo info = test::pdfinfo(printer.last_document()->output_file);
    EXPECT_EQ(info.pages, 1);
    // Letter is 612 x 792 points. Here the page itself is landscape, so the width is the long
    // side.
    EXPECT_NEAR(info.width, 792, 1);
    EXPECT_NEAR(info.height, 612, 1);
}

TEST_F(PrinterDocumentTest, RefusalsOfAPrinterThatIsOrIsNotPrinting) {
    TPrinter& printer = Printer();
    // Getting the canvas is allowed at any time, but painting on it or giving it a font needs a
    // document, just as turning the page, ending and aborting do.
    EXPECT_EQ(printer_error([&] { printer.NewPage(); }), printer_text::not_printing());
    EXPECT_EQ(printer_error([&] { printer.EndDoc(); }), printer_text::not_printing());
    EXPECT_EQ(printer_error([&] { printer.Abort(); }), printer_text::not_printing());
    EXPECT_EQ(printer_error([&] { printer.GetCanvas().painter(); }), printer_text::not_printing());
    EXPECT_EQ(printer_error([&] { printer.GetCanvas().set_font(QFont()); }),
              printer_text::not_printing());
    printer.BeginDoc();
    EXPECT_EQ(printer.PageNumber(), 1);
    // Inside a document the refusals turn round: starting another, choosing a printer and changing
    // the orientation are rejected. The document survives them, as NewPage() still reaches page 2.
    EXPECT_EQ(printer_error([&] { printer.BeginDoc(); }), printer_text::printing());
    EXPECT_EQ(printer_error([&] { printer.SetPrinterIndex(0); }), printer_text::printing());
    EXPECT_EQ(printer_error([&] { printer.SetOrientation(true); }), printer_text::printing());
    printer.NewPage();
    EXPECT_EQ(printer.PageNumber(), 2);
    printer.EndDoc();
    EXPECT_EQ(printer.PageNumber(), 0);
}

TEST_F(PrinterDocumentTest, AbortWritesNothing) {
    TPrinter& printer = Printer();
    printer.Title = QStringLiteral("Annullato");
    printer.BeginDoc();
    printer.NewPage();
    printer.Abort();
    EXPECT_FALSE(printer.Printing());
    // Abort() finishes the document altogether: no aborted state is left behind, there is no last
    // document, and the folder holds no file, although two pages had been started.
    EXPECT_FALSE(printer.Aborted());
    EXPECT_EQ(printer.PageNumber(), 0);
    EXPECT_FALSE(printer.last_document());
    EXPECT_TRUE(QDir(pdf_dir()).entryList(QDir::Files).isEmpty());
}

TEST_F(PrinterDocumentTest, FailedHandOverIsAnErrorAndEndsTheDocument) {
    // No folder can be created under /proc, even by root. BeginDoc() runs outside printer_error()
    // and must succeed; the error is expected from EndDoc(), when the PDF is handed over, and the
    // printer must be idle again after it.
    env_.set("MORVANE_PDF_DIR", QStringLiteral("/proc/morvane-non-scrivibile"));
    TPrinter& printer = Printer();
    printer.BeginDoc();
    EXPECT_FALSE(printer_error([&] { printer.EndDoc(); }).isEmpty());
    EXPECT_FALSE(printer.Printing());
    EXPECT_FALSE(printer.last_document());
}

TEST_F(PrinterDocumentTest, PagesGoToTheCallersFolderWithoutTheEnvironment) {
    // SetUp has set this variable; it is removed so that the folder given by the caller decides.
    env_.unset("MORVANE_PDF_DIR");
    const QString folder = test::temp_dir() + QStringLiteral("/export");
    Printer().set_output_folder(folder);
    print_pages(1, QStringLiteral("Esportato"));
    EXPECT_EQ(Printer().last_document()->output_file, folder + QStringLiteral("/Esportato.pdf"));
}

// Words of a PDF page with their left edge in points, as pdftotext reads them.
QList<std::pair<QString, double>> words(const QString& pdf) {
    QProcess p;
    // The "-" sends the result to standard output. If the program does not run, there is no output
    // and the list is empty.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    QList<std::pair<QString, double>> result;
    static const QRegularExpression word(
        QStringLiteral("<word xMin=\"([\\d.]+)\" yMin=\"[\\d.]+\" xMax=\"[\\d.]+\" "
                       "yMax=\"[\\d.]+\">([^<]*)</word>"));
    auto it = word.globalMatch(QString::fromUtf8(p.readAllStandardOutput()));
    while (it.hasNext()) {
        // Group 1 is the left edge and group 2 the word, so they are swapped into the pair.
        const auto m = it.next();
        result.append({m.captured(2), m.captured(1).toDouble()});
    }
    return result;
}

TEST_F(PrinterDocumentTest, TextDeviceLinesTabsAndPages) {
    TPrinter& printer = Printer();
    printer.Title = QStringLiteral("Testo");
    // The text file drives the printer: Rewrite() begins the document and Close() ends it, without
    // BeginDoc() or EndDoc() in the test.
    auto file = AssignPrn();
    file->Reset(); // opening for input starts nothing
    EXPECT_FALSE(printer.Printing());
    file->Rewrite();
    EXPECT_TRUE(printer.Printing());
    file->WriteLn(QStringLiteral("uno\tdue"));
    // The form feed begins a new page, so "quattro" stands alone on page 2, again at the left
    // margin.
    file->Write(QStringLiteral("tre\fquattro"));
    file->Close();
    EXPECT_FALSE(printer.Printing());
    const QString pdf = printer.last_document()->output_file;
    EXPECT_EQ(test::pdfinfo(pdf).pages, 2);

    std::map<QString, double> left;
    for (const auto& [text, x] : words(pdf))
        left[text] = x;
    // Four different words give four keys; a word lost or torn apart would change the count.
    ASSERT_EQ(left.size(), 4u);
    // A margin of 4.23 mm is 4.23 / 25.4 * 72, about 12 points.
    const double margin_pt = 4.23 / 25.4 * 72;
    EXPECT_NEAR(left[QStringLiteral("uno")], margin_pt, 1.0);
    EXPECT_NEAR(left[QStringLiteral("tre")], margin_pt, 1.0);
    EXPECT_NEAR(left[QStringLiteral("quattro")], margin_pt, 1.0);
    // "due" stands at 8 average character widths from the left edge of the printable area
    // (give or take the side bearing of its first letter).
    const QFontMetricsF metrics(printer.GetCanvas().font(), &printer.measuring_device());
    // "uno" is shorter than 8 characters, so the tab leads to the first stop. The metrics are in
    // pixels at 300 dpi: an average width of 25 would put the stop at 200 pixels, which is 48
    // points.
    EXPECT_NEAR(left[QStringLiteral("due")] - margin_pt, 8 * metrics.averageCharWidth() / 300 * 72,
                2.0);
}

TEST_F(PrinterDocumentTest, TextDeviceCutsLongLinesAndFillsPages) {
    TPrinter& printer = Printer();
    auto file = AssignPrn(printer);
    file->Rewrite();
    const QString word = QStringLiteral("parola ");
    QString line;
    for (int i = 0; i < 100; ++i)
        line += word;
    file->WriteLn(line); // far wider than the page
    for (int i = 0; i < 200; ++i)
        file->WriteLn(QStringLiteral("riga %1").arg(i));
    file->Close();
    const QString pdf = printer.last_document()->output_file;
    EXPECT_GE(test::pdfinfo(pdf).pages, 3);
    // The long line is cut anywhere, even inside a word, and nothing of it is lost.
    QString letters;
    int lines_of_it = 0;
    // A word further left than the one before it begins a new line: edges of 12, 60, 110 and 12
    // make two lines. The huge start value makes the first word count as a line.
    double previous_x = 1e9;
    for (const auto& [text, x] : words(pdf)) {
        // "riga" is the first word of the next WriteLn, so the long line ends here.
        if (text == QLatin1String("riga"))
            break;
        letters += text;
        if (x < previous_x)
            ++lines_of_it;
        previous_x = x;
    }
    // Blanks are dropped from the expected text because pdftotext returns words without them. A
    // word cut in two joins up again when the pieces are appended.
    EXPECT_EQ(letters, QString(line).remove(QLatin1Char(' ')));
    EXPECT_GE(lines_of_it, 4);
}

TEST_F(PrinterDocumentTest, TextDeviceWithAGlyphWiderThanThePageStillEnds) {
    TPrinter& printer = Printer();
    auto file = AssignPrn(printer);
    file->Rewrite();
    // At 1200 points a W is wider than the 595-point page, so not even one character fits on a
    // line. The cutting must still move forward, or WriteLn() would not return. The font is set
    // after Rewrite(), since set_font() is refused without a document.
    printer.GetCanvas().set_font(QFont(QStringLiteral("DejaVu Sans"), 1200));
    file->WriteLn(QStringLiteral("WW"));
    file->Close();
    EXPECT_GE(printer.last_document()->pages, 1);
}

} // namespace
} // namespace morv

namespace morv {
namespace {

TEST_F(PrinterDocumentTest, PointSizesPrintTrueAtTheDevicesDensity) {
    TPrinter& printer = Printer();
    printer.BeginDoc();
    printer.GetCanvas().set_font(QFont(QStringLiteral("DejaVu Sans"), 12));
    // Heights are in device pixels. The em of a 12-point font is 12 / 72 * 300 = 50 pixels at 300
    // dpi and 100 at 600, so the same font must measure twice as high after the change.
    const double at_300 = printer.GetCanvas().metrics().height();
    printer.EndDoc();
    PrinterSelection s = printer.GetPrinter();
    s.mode->print_quality = 600;
    s.mode->y_resolution = 600;
    printer.SetPrinter(s.device, s.driver, s.port, s.mode);
    printer.BeginDoc();
    EXPECT_EQ(printer.GetCanvas().font().pointSize(), 12); // the font stays with the canvas
    EXPECT_NEAR(printer.GetCanvas().metrics().height(), 2 * at_300, 2.0);
    // Outside a document the printer's density measures too (12 pt is 1/6 inch of em).
    printer.EndDoc();
    EXPECT_NEAR(printer.GetCanvas().metrics().height(), 2 * at_300, 2.0);
}

TEST_F(PrinterDocumentTest, CanvasTextEmbedsARealFont) {
    const QFontInfo resolved(QFont(QStringLiteral("DejaVu Sans")));
    // Without the font installed Qt would substitute another, and the checks below would fail for
    // a reason that has nothing to do with printing.
    ASSERT_TRUE(resolved.exactMatch()) << resolved.family().toStdString();
    TPrinter& printer = Printer();
    printer.BeginDoc();
    printer.GetCanvas().set_font(QFont(QStringLiteral("DejaVu Sans"), 10));
    printer.GetCanvas().painter().drawText(100, 100, QStringLiteral("Totale fattura"));
    printer.EndDoc();
    QProcess fonts;
    fonts.start(QStringLiteral("pdffonts"), {printer.last_document()->output_file});
    fonts.waitForFinished(30000);
    const QString out = QString::fromLocal8Bit(fonts.readAllStandardOutput());
    // The name is searched for inside the output because an embedded subset carries a prefix
    // before it. The second pattern also wants a "yes" after the name, from the columns that
    // pdffonts prints for the font.
    EXPECT_TRUE(out.contains(QStringLiteral("DejaVuSans"))) << out.toStdString();
    EXPECT_TRUE(out.contains(QRegularExpression(QStringLiteral("DejaVuSans\\S*\\s+\\S.*yes"))))
        << out.toStdString();
}

} // namespace
} // namespace morv
