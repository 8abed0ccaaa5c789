// Printing labels at the queue's position: 5 labels then 4 on a 3 x 8 sheet in full-sheet
// mode, read back from the PDF by the place of each label's text; the sheet ejected only
// when full or asked; without full-sheet mode every print ejects; refusals print nothing.

#include "label_fixture.h"

#include "print/labels/label_run.h"
#include "print/printer.h"

#include <algorithm>

namespace morv {
namespace {

using test::pdf_word;

// Prints labels through a label_run and checks the outcome from both ends: the counters of the
// open sheet, and the words and outlines in the PDF files. The base fixture builds the report on
// logical page 1, and SetUp then makes the run from it; a test fills the run's fields, prints, and
// fills or ejects the sheet before it reads a PDF. Layout settings live in the global misure() and
// answers to questions in test::script(), so both are set before the call that needs them.
class LabelQueueTest : public test::LabelTest {
protected:
    void SetUp() override {
        LabelTest::SetUp();
        // With the font missing, Qt would substitute another family and the positions read back
        // would depend on the machine. A failure here skips the test body, but TearDown still
        // runs, with run null.
        ASSERT_EQ(QFontInfo(QFont(QStringLiteral("DejaVu Sans"), 10)).family(),
                  QStringLiteral("DejaVu Sans"));
        run = std::make_unique<label_run>(*g);
    }
    void TearDown() override {
        // The run was made from *g, so it goes before the base TearDown destroys the report.
        run.reset();
        LabelTest::TearDown();
    }
    // Returns a reference into the run's own list, so writing to its text changes what the next
    // print takes. An unknown name is recorded as a failure and the first field handed back,
    // because a function that returns a value cannot use a fatal assertion; the list must not be
    // empty.
    label_field& field(const QString& name) {
        for (label_field& f : run->fields)
            if (f.name == name)
                return f;
        ADD_FAILURE() << "no field " << name.toStdString();
        return run->fields.front();
    }
    // Prints count labels with the text variable set to word ("Stampa?" is answered yes).
    int print(const QString& word, const QString& count) {
        field(QStringLiteral("nome")).text = word;
        field(QStringLiteral("peso")).text = QStringLiteral("3");
        return run->print(count);
    }

    std::unique_ptr<label_run> run;
};

// The label at row 1, column 1 of the sheet, as a place on the page in millimetres: the
// printable area's corner, the label's origin and the object's place in it.
std::pair<double, double> first_label_text_mm(TPrinter& printer, const objs_type& object) {
    // Device margins are divided by 100 to get millimetres, while origins and object places are in
    // centimetres and are multiplied by 10. For nome, the sheet margin of 0.5 cm and its own
    // offset of about 0.5 cm add up to about 10 mm from the printable corner in both directions.
    const DeviceGeometry& geometry = printer.GetHandle();
    const label_origin o = origin_of({1, 1}, label_sheet_of(1));
    return {geometry.margin_left / 100.0 + (o.left + screen_x_to_cm(object.left())) * 10,
            geometry.margin_top / 100.0 + (o.top + screen_y_to_cm(object.top())) * 10};
}

// Both prints must share one sheet: 5 + 4 = 9 labels is short of the 24 that fit, so no file may
// appear until eject, which writes the page and sets the queue back to 0.
TEST_F(LabelQueueTest, FiveThenFourFillOneSheetFromWhereTheFirstPrintStopped) {
    EXPECT_EQ(print(QStringLiteral("primo"), QStringLiteral("5")), 5);
    EXPECT_EQ(run->sheet.queued, 5);
    EXPECT_TRUE(written().isEmpty()) << "a sheet that is not full stays in the printer";
    EXPECT_EQ(print(QStringLiteral("secondo"), QStringLiteral("4")), 4);
    EXPECT_EQ(run->sheet.queued, 9);
    EXPECT_EQ(run->sheet.printed, 9);
    EXPECT_TRUE(written().isEmpty());
    run->eject();
    EXPECT_EQ(run->sheet.queued, 0);
    ASSERT_EQ(written().size(), 1);
    EXPECT_EQ(test::pdfinfo(written()[0]).pages, 1);

    const std::vector<pdf_word> words = test::pdf_words(written()[0]);
    std::vector<pdf_word> first = test::words_of(words, QStringLiteral("primo"));
    std::vector<pdf_word> second = test::words_of(words, QStringLiteral("secondo"));
    ASSERT_EQ(first.size(), 5u);
    ASSERT_EQ(second.size(), 4u);
    // Sorts by row, then by column. Words within 1 mm of each other in height count as one row;
    // rows are 35 mm apart, so two of them cannot merge, and small rendering differences do not
    // split one.
    auto reading_order = [](const pdf_word& a, const pdf_word& b) {
        return std::abs(a.y - b.y) > 1 ? a.y < b.y : a.x < b.x;
    };
    std::sort(first.begin(), first.end(), reading_order);
    std::sort(second.begin(), second.end(), reading_order);

    // The first label's text where the sheet's geometry puts it.
    const auto [x0, y0] = first_label_text_mm(run->sheet.printer(), *nome);
    EXPECT_NEAR(first[0].x, x0, 0.2);
    // The check is loose because the top of a word's box depends on the font as well as the
    // layout. The comparisons after it subtract first[0], so this offset cancels out.
    const double baseline_gap = first[0].y - y0; // the font's ascent above the baseline
    EXPECT_GT(baseline_gap, -3);
    EXPECT_LT(baseline_gap, 3);

    // With three labels in a row, label 5 stands at row 2, column 2, so the second print must go
    // on at row 2, column 3 before it moves to row 3.
    const label_position first_places[] = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}};
    const label_position second_places[] = {{2, 3}, {3, 1}, {3, 2}, {3, 3}};
    for (std::size_t i = 0; i < 5; ++i) {
        const auto [dx, dy] = offset_mm(first_places[i]);
        EXPECT_NEAR(first[i].x - first[0].x, dx, 0.2) << "label " << i + 1;
        EXPECT_NEAR(first[i].y - first[0].y, dy, 0.2) << "label " << i + 1;
    }
    for (std::size_t i = 0; i < 4; ++i) {
        const auto [dx, dy] = offset_mm(second_places[i]);
        EXPECT_NEAR(second[i].x - first[0].x, dx, 0.2) << "label " << i + 6;
        EXPECT_NEAR(second[i].y - first[0].y, dy, 0.2) << "label " << i + 6;
    }
    // The second print's first label: column 3 of row 2.
    EXPECT_NEAR(second[0].x - first[0].x, 2 * (6.3 + 0.2) * 10, 0.2);
    // One row step is 35 mm. The written-out numbers keep this check independent of origin_of,
    // which offset_mm relies on.
    EXPECT_NEAR(second[0].y - first[0].y, 1 * (3.4 + 0.1) * 10, 0.2);
}

// A sheet that fills up is sent without eject and the queue returns to 0. The next 26 labels fill
// a second sheet with 24 and leave 2 on a third, so two files exist before eject and three after
// it.
TEST_F(LabelQueueTest, TheTwentyFourthLabelEndsTheSheetAndTheNextStartsANewOne) {
    EXPECT_EQ(print(QStringLiteral("pieno"), QStringLiteral("24")), 24);
    EXPECT_EQ(run->sheet.queued, 0);
    ASSERT_EQ(written().size(), 1);
    EXPECT_EQ(test::words_of(test::pdf_words(written()[0]), QStringLiteral("pieno")).size(), 24u);

    EXPECT_EQ(print(QStringLiteral("oltre"), QStringLiteral("26")), 26);
    EXPECT_EQ(run->sheet.queued, 2);
    EXPECT_EQ(written().size(), 2);
    run->eject();
    ASSERT_EQ(written().size(), 3);
    const auto rest = test::words_of(test::pdf_words(written()[2]), QStringLiteral("oltre"));
    ASSERT_EQ(rest.size(), 2u);
}

// The option is switched off after SetUp made the run, so it has to take effect at print time.
// Each print then sends its own partial sheet and leaves the queue at 0 with no call to eject.
TEST_F(LabelQueueTest, WithoutFullSheetModeEveryPrintEjects) {
    misure().pagina_intera = false;
    EXPECT_EQ(print(QStringLiteral("primo"), QStringLiteral("5")), 5);
    EXPECT_EQ(run->sheet.queued, 0);
    ASSERT_EQ(written().size(), 1);
    EXPECT_EQ(print(QStringLiteral("secondo"), QStringLiteral("4")), 4);
    ASSERT_EQ(written().size(), 2);
    const auto first = test::words_of(test::pdf_words(written()[0]), QStringLiteral("primo"));
    const auto second = test::words_of(test::pdf_words(written()[1]), QStringLiteral("secondo"));
    ASSERT_EQ(first.size(), 5u);
    ASSERT_EQ(second.size(), 4u);
    // The second sheet starts at row 1, column 1 again.
    const double left = std::min_element(second.begin(), second.end(), [](auto& a, auto& b) {
                            return a.x < b.x;
                        })->x;
    const double top = std::min_element(second.begin(), second.end(), [](auto& a, auto& b) {
                           return a.y < b.y;
                       })->y;
    EXPECT_NEAR(left, first_label_text_mm(run->sheet.printer(), *nome).first, 0.2);
    // Height is compared with the first sheet, not with the geometry, because both tops carry the
    // same font offset.
    EXPECT_NEAR(
        top,
        std::min_element(first.begin(), first.end(), [](auto& a, auto& b) { return a.y < b.y; })->y,
        0.2);
}

// 1.000 could mean one or one thousand, so the print is refused instead of guessing. The refusal
// is the sole text shown, which means that Stampa? was not asked, and with no sheet opened eject
// has nothing to write.
TEST_F(LabelQueueTest, PointsInANumericVariablePrintNothingAndSaySo) {
    field(QStringLiteral("nome")).text = QStringLiteral("x");
    field(QStringLiteral("peso")).text = QStringLiteral("1.000");
    test::script().clear_shown();
    EXPECT_EQ(run->print(QStringLiteral("3")), 0);
    EXPECT_EQ(test::script().texts(),
              QStringList{QStringLiteral(
                  "Per evitare equivoci tra il punto decimale e i punti delle migliaia, la "
                  "variabile numerica <peso> non può contenere punti.")});
    EXPECT_EQ(run->sheet.queued, 0);
    EXPECT_FALSE(run->sheet.sheet_open());
    run->eject();
    EXPECT_TRUE(written().isEmpty());
}

TEST_F(LabelQueueTest, FieldsAreCheckedBeforeAnythingPrints) {
    struct refused {
        QString count;
        QString peso;
        QString message;
    };
    // Each case has one bad entry, hence one message: the first two pair a good peso with a count
    // that is not a whole number, the last a good count with a peso that is not a number.
    const refused cases[] = {
        {QStringLiteral("tre"), QStringLiteral("1"),
         QStringLiteral("Non ho capito quante etichette devo stampare")},
        {QStringLiteral("2,5"), QStringLiteral("1"),
         QStringLiteral("Non ho capito quante etichette devo stampare")},
        {QStringLiteral("2"), QStringLiteral("molto"),
         QStringLiteral("Il valore del campo <peso> deve essere numerico")},
    };
    for (const refused& c : cases) {
        test::script().clear_shown();
        field(QStringLiteral("peso")).text = c.peso;
        EXPECT_EQ(run->print(c.count), 0) << c.count.toStdString();
        EXPECT_EQ(test::script().texts(), QStringList{c.message});
        EXPECT_FALSE(run->sheet.sheet_open());
    }
}

// Takes the values with no print: the blanks around 21 are trimmed, doppio becomes 21 * 2 = 42,
// and the value also reaches the page's object, as peso->printable shows.
TEST_F(LabelQueueTest, TakingTheValuesComputesTheFormulas) {
    field(QStringLiteral("peso")).text = QStringLiteral(" 21 ");
    ASSERT_TRUE(run->take_values());
    EXPECT_EQ(field(QStringLiteral("peso")).text, QStringLiteral("21"));
    EXPECT_EQ(field(QStringLiteral("doppio")).text, QStringLiteral("42"));
    EXPECT_EQ(peso->printable, QStringLiteral("21"));
}

TEST_F(LabelQueueTest, AskedToPrintAndToldItIsDone) {
    test::script().clear_shown();
    print(QStringLiteral("uno"), QString());
    ASSERT_EQ(test::script().shown().size(), 2u);
    EXPECT_EQ(test::script().shown()[0].text, QStringLiteral("Stampa?"));
    EXPECT_EQ(test::script().shown()[0].buttons, (std::vector<int>{answer::yes, answer::no}));
    EXPECT_EQ(test::script().shown()[1].text, QStringLiteral("Stampato"));
    EXPECT_EQ(run->sheet.queued, 1) << "an empty count is one label";

    // A No to Stampa? makes print return 0 and leaves the label already on the sheet, so the queue
    // stays at 1.
    test::script().push_answer(answer::no);
    EXPECT_EQ(print(QStringLiteral("due"), QStringLiteral("2")), 0);
    EXPECT_EQ(run->sheet.queued, 1);
}

// The refused print shows the question and then the advice, and stops there: Stampa? does not
// follow and no sheet is opened.
TEST_F(LabelQueueTest, ASheetWiderThanThePaperIsPrintedOnlyWhenConfirmed) {
    logical_page(1).page_width = 8; // (8 + 0.2) x 3 + 0.5 = 25.1 cm on A4
    test::script().push_answer(answer::no);
    EXPECT_EQ(print(QStringLiteral("largo"), QStringLiteral("1")), 0);
    const QStringList texts = test::script().texts();
    ASSERT_EQ(texts.size(), 2);
    EXPECT_TRUE(texts[0].startsWith(QStringLiteral("La pagina fisica di stampa (larga ")));
    EXPECT_TRUE(texts[0].contains(QStringLiteral("(25.1 cm).")));
    EXPECT_TRUE(texts[0].endsWith(QStringLiteral("Vuoi proseguire ugualmente?")));
    EXPECT_EQ(texts[1], QStringLiteral("Correggi le caratteristiche dell'etichetta in stampa, "
                                       "oppure modifica le caratteristiche della stampante (sul "
                                       "pannello di controllo)"));
    EXPECT_FALSE(run->sheet.sheet_open());
    // The check is asked again until a print goes ahead; then not any more in this run.
    test::script().clear_shown();
    EXPECT_EQ(print(QStringLiteral("largo"), QStringLiteral("1")), 1);
    EXPECT_TRUE(test::script().texts()[0].startsWith(QStringLiteral("La pagina fisica")));
    test::script().clear_shown();
    EXPECT_EQ(print(QStringLiteral("largo"), QStringLiteral("1")), 1);
    EXPECT_EQ(test::script().texts(),
              (QStringList{QStringLiteral("Stampa?"), QStringLiteral("Stampato")}));
}

// The first call is answered No and keeps the three labels; the second, answered Yes, drops the
// sheet without writing a file. The notice of an empty queue follows the Yes but not the No, so
// three texts are expected, not four.
TEST_F(LabelQueueTest, ClearingTheQueueDropsTheSheet) {
    print(QStringLiteral("virtuale"), QStringLiteral("3"));
    test::script().clear_shown();
    test::script().push_answer(answer::no);
    run->clear_queue();
    EXPECT_EQ(run->sheet.queued, 3);
    test::script().push_answer(answer::yes);
    run->clear_queue();
    EXPECT_EQ(test::script().texts(),
              (QStringList{QStringLiteral("Vuoi cancellare le etichette che sono già state "
                                          "stampate virtualmente ma non fisicamente?"),
                           QStringLiteral("Vuoi cancellare le etichette che sono già state "
                                          "stampate virtualmente ma non fisicamente?"),
                           QStringLiteral("La coda di stampa è vuota")}));
    EXPECT_EQ(run->sheet.queued, 0);
    EXPECT_FALSE(run->sheet.sheet_open());
    EXPECT_TRUE(written().isEmpty());
    // The next label starts a new sheet at row 1, column 1.
    print(QStringLiteral("nuovo"), QStringLiteral("1"));
    run->eject();
    const auto words = test::words_of(test::pdf_words(written()[0]), QStringLiteral("nuovo"));
    ASSERT_EQ(words.size(), 1u);
    EXPECT_NEAR(words[0].x, first_label_text_mm(run->sheet.printer(), *nome).first, 0.2);
}

// With two labels waiting, No and Cancel both refuse to close and show the reason, hence the count
// of 2. Yes ejects the sheet and allows closing; the question is then the last text, with no
// notice after it.
TEST_F(LabelQueueTest, ClosingWithAQueuedSheetAsksToEjectIt) {
    EXPECT_TRUE(run->may_close());
    print(QStringLiteral("resto"), QStringLiteral("2"));
    test::script().clear_shown();
    test::script().push_answer(answer::no);
    EXPECT_FALSE(run->may_close());
    test::script().push_answer(answer::cancel);
    EXPECT_FALSE(run->may_close());
    EXPECT_EQ(test::script().texts().count(QStringLiteral(
                  "Per uscire devi emettere il foglio (o annullare la coda di stampa)")),
              2);
    EXPECT_TRUE(written().isEmpty());
    test::script().push_answer(answer::yes);
    EXPECT_TRUE(run->may_close());
    EXPECT_EQ(test::script().texts().last(),
              QStringLiteral("Vuoi emettere il foglio che è rimasto nella stampante?"));
    EXPECT_EQ(written().size(), 1);
}

TEST_F(LabelQueueTest, TheBorderOptionOutlinesEachLabel) {
    misure().print_bordo = true;
    print(QStringLiteral("bordo"), QStringLiteral("1"));
    run->eject();
    ASSERT_EQ(written().size(), 1);
    const QString png = test::temp_dir() + QStringLiteral("/bordo");
    // With -singlefile pdftoppm adds no page number to the name, so the image is the bordo.png
    // loaded next.
    QProcess::execute(QStringLiteral("pdftoppm"),
                      {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"),
                       QStringLiteral("-singlefile"), written()[0], png});
    const QImage image(png + QStringLiteral(".png"));
    ASSERT_FALSE(image.isNull());
    // Dots of the outline (one printer pixel wide, so greyed by the rendering): the label's left
    // edge half-way down, and its bottom edge half-way across; nothing between the label and its
    // neighbour.
    const DeviceGeometry& geometry = run->sheet.printer().GetHandle();
    const double left_mm = geometry.margin_left / 100.0 + 5;
    const double top_mm = geometry.margin_top / 100.0 + 5;
    // Searches a square of 7 x 7 dots, about 0.25 mm to each side of the point, so that rounding
    // from millimetres to dots does not miss a thin line. The limit of 230 is near white because
    // such a line can come out pale.
    auto dark_near = [&](double x_mm, double y_mm) {
        const int cx = int(x_mm / 25.4 * 300), cy = int(y_mm / 25.4 * 300);
        for (int dx = -3; dx <= 3; ++dx)
            for (int dy = -3; dy <= 3; ++dy)
                if (qGray(image.pixel(cx + dx, cy + dy)) < 230)
                    return true;
        return false;
    };
    EXPECT_TRUE(dark_near(left_mm, top_mm + 17));
    EXPECT_TRUE(dark_near(left_mm + 31.5, top_mm + 34));
    EXPECT_TRUE(dark_near(left_mm + 63, top_mm + 17));
    // 64 mm falls in the 2 mm gap between this label, which ends at 63, and its neighbour's place,
    // which starts at 65.
    EXPECT_FALSE(dark_near(left_mm + 64, top_mm + 17));
    // This point is inside the label, within the box of peso, which the fixture keeps from
    // printing; a dark dot would mean that more than the outline was drawn.
    EXPECT_FALSE(dark_near(left_mm + 20, top_mm + 17));
}

} // namespace
} // namespace morv
