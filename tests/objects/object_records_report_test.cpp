/*
 * Saves reports that contain objects, loads them again and compares the model and the file bytes.
 * build() fills two pages, dump() turns the model into comparable JSON, and round_trip() joins
 * them with two saves and a load. The other tests look at where the lines of an object stand in
 * the file, at pages kept in a file of their own, at label reports, and at the checks made while
 * loading. Several of them find their place by searching for the section name "Righe" and counting
 * lines from there, so a change to the record layout moves those offsets.
 */
#include "object_records_testing.h"

#include "model/report_file/page_file.h"
#include "model/report_file/report_file_dump.h"
#include "model/report_file/report_file_picture.h"

#include <QJsonDocument>

namespace morv::test {
namespace {

// The colours depend on position and seed alone, so the same call gives the same picture. The
// remainders keep them within 0 to 255: with seed 5, pixel (1, 0) is 12, 0, 5.
QImage pattern(int w, int h, int seed) {
    QImage image(w, h, QImage::Format_RGB32);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            image.setPixel(x, y, qRgb((x * 7 + seed) % 256, (y * 13) % 256, (x * y + seed) % 256));
    return image;
}

class ReportWithObjectsTest : public ObjectRecordsTest {
protected:
    // Every kind with its attributes away from their defaults, on two pages and in two
    // sections.
    void build() {
        cl_logical_page& p1 = page(1);
        // The name "Righe" is what later tests search for to find this section in the written
        // lines, so no earlier line may consist of the same word.
        add_section(1, 2.0, 8.0, 4.0).set_name("Righe");
        label_obj& fixed = make_text(kind::testo, "Titolo fisso", 20, 10);
        fixed.example_value.clear();
        fixed.font_colour = 0x0000FF;
        fixed.set_visibility_rule(2);
        fixed.centred = true;
        fixed.refresh_height();

        label_obj& v = make_text(kind::variabile, "importo", 40, 60);
        v.column_text = "FATTURE.IMPORTO";
        v.example_value = "1234,56";
        // The file is made of lines, so a value with line breaks in it tests that they are not
        // taken for the end of the field. The question text and the answers below do the same.
        v.formula = "riga 1\r\nriga 2";
        v.value_type = value_types::number;
        v.rounding_mode = 1;
        v.rounding_position = -2;
        v.number_format = 2;
        v.fixed_decimals = 2;
        v.min_integer_digits = 3;
        // The euro sign is outside ASCII and tests the character coding of the file.
        v.currency_symbol = "€";
        v.currency_symbol_shown = true;
        v.currency_object = "valuta";
        v.currency_rounding = 1;
        v.currency_min_decimals = 2;
        v.remarks = "nota per il suggerimento";
        v.runtime_question = true;
        v.question_mode = 2;
        v.question_text = "Quale importo?\r\nIn euro";
        v.question_title = "Importo";
        v.suggested_answers = "10\r\n20";
        v.answer_codes = "A\r\nB";
        v.blank_answer_text = "nessuno";
        v.ask_if = "anno > 2000";
        v.answer_format = "###,##";
        v.line_spacing = 0.45;
        v.multi_line = true;
        // Written in lower case, unlike the caption "Titolo fisso". The round trip must keep this
        // text as it stands.
        v.reference.position_ref = "titolo fisso";
        v.common.print_if = "importo <> 0";
        v.common.fixed_position = true;
        v.set_anchored_bottom(true);
        v.auto_size = false;
        v.refresh_height();

        bmp_obj& image = make(kind::bitmap).bitmap();
        image.caption = "logo";
        image.set_bounds(100, 30, 64, 32);
        // 37 by 19 differs from the bounds of 64 by 32, so a loaded size taken from the bounds by
        // mistake would show.
        image.picture = pattern(37, 19, 5);
        image.dynamic_image = "'logo_' + codice + '.bmp'";
        image.autosize_to_dynamic_image = true;
        image.may_not_exceed_loaded_size = true;
        image.set_visibility_rule(4);

        graphic_obj& frame = make(kind::rettangolo).graphic();
        frame.caption = "RECT_01";
        frame.set_bounds(5, 5, 200, 80);
        frame.thickness = 2;
        frame.line_colour = 0x123456;
        frame.background_colour = 0xABCDEF;
        frame.reference.height_ref = "importo";
        // Names an object of section 2 that is made further down, so the reference points forward
        // in the file.
        frame.reference.width_ref = "totale";

        // Section 2's objects come last: the file lists objects section by section.
        label_obj& f = make_text(kind::formula, "totale", 30, 5);
        f.section = 2;
        f.formula = "importo * 2";
        f.font.setBold(true);
        f.font.setItalic(true);
        f.shrink_to_fit = true;
        f.min_font_size = 6;
        f.text_case = text_cases::upper;
        f.alignment = text_alignment::centre;
        f.log_sql = true;
        f.auto_size = true;
        f.apply_auto_size();

        graphic_obj& line = make(kind::linea).graphic();
        line.caption = "LINEA_01";
        line.section = 2;
        line.set_bounds(0, 10, 150, 0);
        line.common.push_down = false;

        g->logical_page_count = 2;
        // New objects go to the selected page, so page 2 has to be selected before they are made,
        // and page 1 again before the tests go on.
        g->select_logical_page(2, false, false);
        label_obj& second = make_text(kind::testo, "Seconda pagina", 10, 10);
        second.example_value.clear();
        second.refresh_height();
        // This image gets no picture, which puts the empty picture block into the round trip.
        bmp_obj& empty_image = make(kind::bitmap).bitmap();
        empty_image.caption = "vuota";
        empty_image.set_bounds(50, 50, 20, 20);
        g->select_logical_page(1, false, false);
        // A failed ASSERT here returns from build() alone; the calling test continues.
        ASSERT_EQ(p1.object_count, 6);
    }

    QByteArray dump() const { return QJsonDocument(dump_report(*g)).toJson(); }

    void round_trip(bool compressed) {
        g->compressed_bmp = compressed;
        build();
        // Saving stores the printer's paper height. Setting it before the dump keeps that from
        // showing up as a difference after the load.
        g->paper_height = misure().printer_paper_height;
        const QByteArray before = dump();
        ASSERT_TRUE(g->save_report(path("a.mrv"))) << script().texts().join(" | ");
        ASSERT_TRUE(g->load_report(path("a.mrv"), QString()))
            << last_report_read_failure() << script().texts().join(" | ");
        EXPECT_EQ(dump().toStdString(), before.toStdString());
        ASSERT_TRUE(g->save_report(path("b.mrv")));
        // The second file is written from the loaded model. Equal bytes also reveal a stored value
        // that the reader loses but the dump does not show.
        EXPECT_EQ(file_bytes(path("a.mrv")), file_bytes(path("b.mrv")));
        EXPECT_EQ(page(1).object_count, 6);
        EXPECT_EQ(page(2).object_count, 2);
        EXPECT_TRUE(script().shown().empty()) << script().texts().join(" | ");
    }
};

TEST_F(ReportWithObjectsTest, RoundTripWithCompressedPictures) {
    round_trip(true);
    EXPECT_TRUE(lines_of(file_bytes(path("a.mrv"))).contains("Z0"));
    // The third object is the logo, and 37 is the width of its picture, not the 64 of its bounds.
    EXPECT_EQ(record_at(page(1), 3)->bitmap().loaded_width, 37);
}

TEST_F(ReportWithObjectsTest, RoundTripWithPlainPictures) {
    round_trip(false);
    EXPECT_TRUE(lines_of(file_bytes(path("a.mrv"))).contains("UN"));
}

TEST_F(ReportWithObjectsTest, ObjectsOfASectionFollowItsRecord) {
    build();
    const QStringList lines = lines_of(write_report_content(*g, {}));
    const int righe = lines.indexOf("Righe");
    // indexOf gives -1 when the name is missing, and the offsets below would then point at
    // unrelated lines.
    ASSERT_GT(righe, 0);
    // Section 2's count line and its two objects in table order.
    const int count = righe + 23;
    EXPECT_EQ(lines[count], "2");
    EXPECT_EQ(lines[count + 1], "FORMULA");
    EXPECT_EQ(lines[count + 2], "totale");
    // The formula record starts one line after the count and takes 43 lines, so the next record
    // starts at 44.
    EXPECT_EQ(lines[count + 44], "LINEA");
}

TEST_F(ReportWithObjectsTest, ExternalPageCarriesItsObjects) {
    build();
    g->page_info[2].external_file = path("seconda.vxp");
    // The page must be exported before the report is saved and loaded, because the report then
    // leaves out its objects and the load has to find them in seconda.vxp.
    ASSERT_TRUE(export_logical_page(2, false));
    g->page_info[2].external = true;
    ASSERT_TRUE(g->save_report(path("r.mrv")));
    // Shows that the objects counted after the load did not come from r.mrv.
    EXPECT_FALSE(lines_of(file_bytes(path("r.mrv"))).contains("Seconda pagina"));
    ASSERT_TRUE(g->load_report(path("r.mrv"), QString())) << last_report_read_failure();
    ASSERT_EQ(page(2).object_count, 2);
    EXPECT_EQ(record_at(page(2), 1)->caption, "Seconda pagina");
    EXPECT_EQ(page(1).object_count, 6);
}

TEST_F(ReportWithObjectsTest, LabelReportObjectsAreAllInSectionOne) {
    g->report_mode = false;
    label_obj& a = make_text(kind::variabile, "nome", 5, 5);
    a.refresh_height();
    graphic_obj& frame = make(kind::rettangolo).graphic();
    frame.set_bounds(0, 0, 100, 60);
    ASSERT_TRUE(g->save_report(path("e.mrv")));
    const QStringList lines = lines_of(file_bytes(path("e.mrv")));
    // Without report mode the object count stands at index 38, counted from zero, and the first
    // record follows at once.
    EXPECT_EQ(lines[38], "2");
    EXPECT_EQ(lines[39], "VARIABILE");
    ASSERT_TRUE(g->load_report(path("e.mrv"), QString())) << last_report_read_failure();
    ASSERT_EQ(page(1).object_count, 2);
    EXPECT_EQ(record_at(page(1), 2)->kind_code(), kind::rettangolo);
    ASSERT_TRUE(g->save_report(path("f.mrv")));
    EXPECT_EQ(file_bytes(path("e.mrv")), file_bytes(path("f.mrv")));
}

TEST_F(ReportWithObjectsTest, DuplicateCheckAsksToDeleteTheSecond) {
    label_obj& a = make_text(kind::testo, "doppio", 10, 10);
    a.refresh_height();
    // One unit away from the first in both directions, with the same text, so the pair counts as a
    // duplicate. The third object shares the exact position but not the text, and must not be
    // asked about.
    label_obj& b = make_text(kind::testo, "doppio", 11, 9);
    b.refresh_height();
    label_obj& c = make_text(kind::testo, "diverso", 10, 10);
    c.refresh_height();
    ASSERT_TRUE(g->save_report(path("d.mrv")));

    // The question comes up during load_report, so the answer has to be queued before the call.
    script().push_answer(answer::no);
    ASSERT_TRUE(g->load_report(path("d.mrv"), QString()));
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text,
              "Pagina logica 1\r\nSezione <Principale>\r\n<doppio>\r\n\r\n"
              "Vi sono due oggetti [TESTO] apparentemente identici (o molto simili) e "
              "vicinissimi.\r\n\r\nElimino il secondo?");
    EXPECT_EQ(script().shown()[0].icon, Icon::question);
    EXPECT_EQ(page(1).object_count, 3);

    script().clear_shown();
    script().push_answer(answer::yes);
    // The first load did not change the file, so this one starts from the same three objects. With
    // the second deleted, "diverso" moves up to place 2.
    ASSERT_TRUE(g->load_report(path("d.mrv"), QString()));
    EXPECT_EQ(script().shown().size(), 1u);
    ASSERT_EQ(page(1).object_count, 2);
    EXPECT_EQ(record_at(page(1), 2)->caption, "diverso");
}

TEST_F(ReportWithObjectsTest, TooManyObjectsIsAnError) {
    build();
    QStringList lines = lines_of(write_report_content(*g, {}));
    const int count = lines.indexOf("Righe") + 23;
    // Section 1 already holds four objects, so 299 more would make 303, above the limit of 300.
    lines[count] = "299";
    g->set_modified(false);
    QFile f(path("x.mrv"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes_of(lines));
    f.close();
    EXPECT_FALSE(g->load_report(path("x.mrv"), QString()));
    // The user sees the general message; the detail is kept in last_report_read_failure(). That it
    // names 300 shows the limit stopped the load, not the records that are missing after the
    // second.
    EXPECT_EQ(script().texts().back(), "Lettura file fallita");
    EXPECT_TRUE(last_report_read_failure().contains("300")) << last_report_read_failure();
}

} // namespace
} // namespace morv::test
