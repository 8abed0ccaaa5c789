// One small page per kind of object, drawn and compared with its stored image.

#include "golden.h"
#include "objects_fixture.h"

#include <gtest/gtest-spi.h>

namespace morv::test {
namespace {

// Fixture that builds a page with the helpers below and renders it into an image. The printer is
// set to 150 dots per inch on both axes, the density of the sheets used for direct printing.
class Golden : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        misure().printer_dpi_x = 150;
        misure().printer_dpi_y = 150;
    }
    // Makes a text of fixed width. Automatic size goes off before the bounds are set so that the
    // width holds, and the height is refreshed last because the one from make_text belongs to the
    // font it had then.
    label_obj& text(const QString& caption, int left, int top, int width,
                    QFont font = fixed_font()) {
        label_obj& t = make_text(kind::testo, caption, left, top);
        t.font = font;
        t.auto_size = false;
        t.set_bounds(left, top, width, t.height());
        t.refresh_height();
        return t;
    }
    // Prints every object of the page on a sheet, as the page composition would.
    QImage print_page(QSize size, int dpi, bool preview = false) {
        QImage sheet = canvas(size.width(), size.height(), dpi);
        // In preview the printer painter only supplies the metrics of the printer's density. Its
        // single pixel is never looked at; the drawing goes to the sheet through the preview
        // painter.
        QImage measure = canvas(1, 1, misure().printer_dpi_x);
        QPainter painter(&sheet);
        QPainter printer(&measure);
        // A selected text has its colours swapped, which would end up in the image.
        objects_manager().deselect_all();
        for (int i = 1; i <= page().object_count; ++i) {
            print_request r;
            r.printer = preview ? &printer : &painter;
            r.preview = preview ? &painter : nullptr;
            r.to_preview = preview;
            r.x = 8;
            r.y = 8;
            at(i).print(r);
        }
        return sheet;
    }
    void text_page() {
        QFont title = fixed_font("DejaVu Sans", 14);
        title.setBold(true);
        text("Fattura n. 2024/118", 10, 6, 300, title);
        label_obj& amount = make_text(kind::variabile, "importo", 10, 40);
        amount.auto_size = false;
        amount.set_width(200);
        amount.value_type = value_types::number;
        amount.variable_kind = variable_kinds::parameter;
        amount.example_value = "1234.5";
        amount.number_format = 2;
        amount.rounding_position = -2;
        amount.fixed_decimals = 2;
        amount.alignment = text_alignment::right;
        // Takes no arguments and works from the fields of the object, so it comes after the
        // example value and the number settings.
        amount.compute_value();
        text("centrato", 10, 64, 200).alignment = text_alignment::centre;
        label_obj& paragraph =
            text("Il presente documento riassume le forniture del mese, con i prezzi "
                 "concordati e le condizioni di pagamento (trenta giorni).",
                 10, 90, 260, fixed_font("Liberation Sans", 10));
        paragraph.multi_line = true;
        paragraph.justified = true;
        // Four backslashes in the source are two in the text. The first command opens before the
        // line break and closes after it, so its effect has to carry over to the second line.
        label_obj& command = text("\\\\B<Totale\r\n\\\\B>\\\\U<dovuto", 10, 170, 260);
        command.font_commands = true;
        command.multi_line = true;
        command.font_colour = 0x0000C0;
        label_obj& shrink = text("Testo ridotto per stare nello spazio", 10, 220, 240,
                                 fixed_font("DejaVu Sans", 12));
        shrink.shrink_to_fit = true;
    }
    QImage frame_and_line_page() {
        // The rectangle only carries four numbers. A height of 0 makes a horizontal line, a width
        // of 0 a vertical one, and 80 by 80 a diagonal.
        struct shape {
            int kind;
            QRect extent;
            int thickness;
            colour_ref colour;
        } shapes[] = {
            {kind::rettangolo, {10, 10, 200, 120}, 1, colour_black},
            {kind::rettangolo, {30, 30, 80, 40}, 4, 0x00A000},
            {kind::linea, {10, 150, 200, 0}, 2, colour_black},
            {kind::linea, {230, 10, 0, 140}, 3, colour_red},
            {kind::linea, {120, 40, 80, 80}, 1, 0xC00000},
        };
        for (const shape& s : shapes) {
            graphic_obj& o = make(s.kind, 1, s.extent.x(), s.extent.y()).graphic();
            o.set_bounds(s.extent.x(), s.extent.y(), s.extent.width(), s.extent.height());
            o.thickness = s.thickness;
            o.line_colour = s.colour;
        }
        return print_page({520, 360}, 150);
    }
};

TEST_F(Golden, TextObjects) {
    text_page();
    expect_golden(print_page({620, 480}, 150), "text");
}

TEST_F(Golden, TextObjectsInPreview) {
    // Replaces the 150 of SetUp before the page is printed, because print_page reads it for the
    // measuring canvas. Text is then measured at 300 but drawn at 96 dots per inch.
    misure().printer_dpi_x = 300;
    misure().printer_dpi_y = 300;
    text_page();
    expect_golden(print_page({400, 300}, 96, true), "text_preview");
}

TEST_F(Golden, ImageObjects) {
    QImage picture(40, 30, QImage::Format_RGB32);
    picture.fill(QColor(240, 220, 120));
    {
        // The inner block ends the painter, so the drawing is finished before the picture is given
        // to the objects.
        QPainter p(&picture);
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(0, 0, 20, 15, QColor(30, 90, 200));
        p.fillRect(20, 15, 20, 15, QColor(200, 40, 40));
        p.setPen(Qt::black);
        p.drawLine(0, 29, 39, 0);
    }
    // The first box keeps the 4:3 shape of the 40 by 30 picture, three times as large; the second
    // is much taller and the third much wider than that shape.
    for (QRect r : {QRect(10, 10, 120, 90), QRect(150, 10, 60, 150), QRect(10, 120, 100, 30)}) {
        bmp_obj& b = make(kind::bitmap, 1, r.x(), r.y()).bitmap();
        b.set_bounds(r.x(), r.y(), r.width(), r.height());
        b.picture = picture;
    }
    expect_golden(print_page({480, 380}, 150), "image");
}

TEST_F(Golden, FrameAndLineObjects) {
    expect_golden(frame_and_line_page(), "graphics");
}

// Proves that the comparison can fail, which the passing tests cannot show.
TEST_F(Golden, AChangedDrawingDoesNotPass) {
    // In this mode the damaged drawing would be written over the stored image, and the failure
    // expected below would not come.
    if (qEnvironmentVariable("MORVANE_UPDATE_GOLDEN") == QLatin1String("1"))
        GTEST_SKIP() << "goldens are being written";
    QImage changed = frame_and_line_page();
    {
        QPainter p(&changed);
        // The square covers 3600 of the 520 * 360 = 187200 pixels, about 1.9 percent, and so
        // exceeds the 1 percent that may differ.
        p.fillRect(300, 200, 60, 60, Qt::black);
    }
    // Passes only if the comparison reports one non-fatal failure containing this text.
    EXPECT_NONFATAL_FAILURE(expect_golden(changed, "graphics"), "pixels differ");
}

} // namespace
} // namespace morv::test
