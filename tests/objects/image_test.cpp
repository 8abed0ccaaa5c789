/*
 * Checks how a picture object is drawn on printer and preview, and how a file named by a formula
 * takes the place of its design picture. A test places one blue bitmap on the page, registers a
 * formula result that yields a path, and calls the loading functions or prints directly. The order
 * matters: the design picture is stored first, then the dynamic one is loaded, possibly once per
 * record, and finally the design is restored. Messages shown to the user are collected by the
 * script object, so failures are judged by the exception and by the text shown.
 */
#include "objects_fixture.h"
#include "render_helpers.h"

#include "objects/print_units.h"

#include <QDir>
#include <QFile>

namespace morv::test {
namespace {

QImage solid(int w, int h, QColor colour) {
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(colour);
    return image;
}

class Images : public ObjectsTest {
protected:
    QString dir = temp_dir();

    // Design height and loaded size are set to the same values as the bounds, so a test sees
    // growth or a size limit only when it changes one of them. The 4 by 4 picture is smaller than
    // any file written here, which makes a size check enough to tell which picture is showing.
    // Creation selects the object and selection inverts the shown picture, hence the deselection.
    bmp_obj& image(int left = 10, int top = 10, int w = 96, int h = 48) {
        bmp_obj& b = make(kind::bitmap, 1, left, top).bitmap();
        b.caption = "logo";
        b.set_bounds(left, top, w, h);
        b.design_height = h;
        b.loaded_width = w;
        b.loaded_height = h;
        b.picture = solid(4, 4, Qt::blue);
        objects_manager().deselect_all();
        return b;
    }
    QString write_png(const QString& name, int w, int h) {
        const QString path = dir + "/" + name;
        EXPECT_TRUE(solid(w, h, Qt::red).save(path, "PNG"));
        return path;
    }
    // The dynamic image formula of an object names this file.
    void names_file(bmp_obj& b, const QString& file) {
        // The formula text is only a key into the table of prepared results. Building it from the
        // object's name lets a test replace the result later through b.dynamic_image.
        b.dynamic_image = "file_" + b.name();
        formulas->formulas[b.dynamic_image] = formula_ok(file);
    }
};

TEST_F(Images, ThePictureIsStretchedIntoItsRectangle) {
    bmp_obj& b = image();
    QImage sheet = canvas(600, 300, 300);
    QPainter painter(&sheet);
    print_request r;
    r.printer = &painter;
    r.x = 5;
    r.y = 7;
    EXPECT_TRUE(b.print(r));
    painter.end();
    // QRect corners are inclusive, so the lower right corner is one less than origin plus edge: 5
    // - 1 = 4 and 7 - 1 = 6. The edges 106 and 58 are 10 + 96 and 10 + 48, converted as edges and
    // not as sizes, so rounding matches the drawing.
    const QRect expected(QPoint(5 + design_to_printer_x(10), 7 + design_to_printer_y(10)),
                         QPoint(4 + design_to_printer_x(106), 6 + design_to_printer_y(58)));
    EXPECT_EQ(ink(sheet), expected);
    EXPECT_EQ(sheet.pixelColor(expected.center()), QColor(Qt::blue));
    EXPECT_EQ(r.bottom, 0);
}

TEST_F(Images, PreviewScalesDesignPixelsByTheZoom) {
    bmp_obj& b = image();
    misure().zoom = 2;
    QImage preview = canvas(400, 300, 96);
    QPainter painter(&preview);
    print_request r;
    r.preview = &painter;
    r.to_preview = true;
    r.top_shift = 3;
    b.print(r);
    painter.end();
    // Position and size are doubled, but the shift is already in preview pixels: left 2 * 10 = 20,
    // top 2 * 10 + 3 = 23, size 192 by 96.
    EXPECT_EQ(ink(preview), QRect(20, 23, 192, 96));
}

TEST_F(Images, AGrownPictureReportsItsBottomAndPushesDown) {
    bmp_obj& b = image(10, 10, 96, 96);
    // The object is now 96 high against a designed 48, which stands for a picture that grew after
    // design.
    b.design_height = 48;
    QImage sheet = canvas(600, 600, 300);
    QPainter painter(&sheet);
    print_request r;
    r.printer = &painter;
    r.available_height = 100;
    b.print(r);
    EXPECT_EQ(r.bottom,
              design_to_printer_y(10) + design_to_printer_y(106) - design_to_printer_y(10));
    // The shift is the printed height less the designed height, here the 48 design pixels of
    // growth. It is built from separately converted edges, so a single conversion of 48 could
    // differ by a rounding step.
    EXPECT_EQ(r.top_shift,
              design_to_printer_y(106) - design_to_printer_y(10) - design_to_printer_y(48));
    // With pushing down off, the same growth must leave the shift of the objects below at its
    // incoming value.
    b.common.push_down = false;
    print_request fixed;
    fixed.printer = &painter;
    fixed.available_height = 100;
    fixed.top_shift = 0;
    b.print(fixed);
    EXPECT_EQ(fixed.top_shift, 0);
}

TEST_F(Images, TextOnlyReportsPrintNoImages) {
    g->textmode_report = true;
    bmp_obj& b = image();
    QImage sheet = canvas(600, 300, 300);
    QPainter painter(&sheet);
    print_request r;
    r.printer = &painter;
    // Printing answers true although nothing is drawn, so the caller treats the object as done.
    EXPECT_TRUE(b.print(r));
    painter.end();
    EXPECT_TRUE(ink(sheet).isNull());
}

TEST_F(Images, DynamicPictureReplacesTheDesignPictureAndComesBack) {
    bmp_obj& b = image();
    b.autosize_to_dynamic_image = true;
    names_file(b, write_png("foto.png", 30, 20));
    // This has to come before loading, because loading overwrites the picture and, with autosize,
    // the geometry as well.
    save_design_pictures();
    load_dynamic_pictures(1);
    EXPECT_EQ(b.picture.size(), QSize(30, 20));
    EXPECT_EQ(b.width(), 30);
    EXPECT_EQ(b.height(), 20);
    EXPECT_FALSE(b.auto_size);
    restore_design_pictures();
    EXPECT_EQ(b.picture.size(), QSize(4, 4));
    EXPECT_EQ(b.geometry, QRect(10, 10, 96, 48));
    // Restoring also empties the stored copy, so the object no longer holds a second picture.
    EXPECT_FALSE(b.saved_picture.has_value());
}

TEST_F(Images, FileNamesAreFoundIgnoringCaseAndWindowsSeparators) {
    bmp_obj& b = image();
    write_png("foto.png", 8, 8);
    // The file on disk is foto.png in lower case; the name given differs in case and uses a
    // backslash before the file part.
    names_file(b, dir + "\\FOTO.PNG");
    load_dynamic_pictures(0);
    EXPECT_EQ(b.picture.size(), QSize(8, 8));
}

TEST_F(Images, MissingFilesShowTheDesignPictureUnlessTheyMustExist) {
    bmp_obj& b = image();
    names_file(b, write_png("foto.png", 30, 20));
    save_design_pictures();
    load_dynamic_pictures(1);
    EXPECT_EQ(b.picture.size(), QSize(30, 20));
    const QString missing = dir + "/assente.png";
    // The 30 by 20 picture of the previous record is still showing here. A missing file must bring
    // back the 4 by 4 design picture, or one record would print the image of another.
    formulas->formulas[b.dynamic_image] = formula_ok(missing);
    load_dynamic_pictures(1);
    EXPECT_EQ(b.picture.size(), QSize(4, 4));
    EXPECT_TRUE(script().shown().empty());

    // The same missing file now stops the run: one message with the path is shown and Abandon is
    // thrown.
    b.dynamic_image_must_exist = true;
    EXPECT_THROW(load_dynamic_pictures(1), Abandon);
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text, "L'immagine <" + missing + "> non esiste");
}

TEST_F(Images, AnEmptyNameLeavesTheStoredPicture) {
    bmp_obj& b = image();
    names_file(b, write_png("foto.png", 30, 20));
    save_design_pictures();
    load_dynamic_pictures(1);
    // An empty result means this record has no picture. It is not treated as a missing file, and
    // the design picture returns with its geometry.
    formulas->formulas[b.dynamic_image] = formula_ok("");
    load_dynamic_pictures(1);
    EXPECT_EQ(b.picture.size(), QSize(4, 4));
    EXPECT_EQ(b.geometry, QRect(10, 10, 96, 48));
}

TEST_F(Images, FilesThatAreNotPicturesCannotBeLoaded) {
    bmp_obj& b = image();
    const QString text_file = dir + "/finto.png";
    QFile f(text_file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("non sono un'immagine");
    f.close();
    const QString truncated = dir + "/troncata.png";
    const QString whole = write_png("intera.png", 50, 50);
    QFile source(whole);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QFile cut(truncated);
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    // Forty bytes hold the 8-byte PNG signature and the 25-byte header chunk but no complete pixel
    // data. The file is recognisable as PNG and still cannot be decoded.
    cut.write(source.read(40));
    cut.close();
    const QString empty = dir + "/vuoto.bmp";
    QFile e(empty);
    ASSERT_TRUE(e.open(QIODevice::WriteOnly));
    e.close();
    // Unlike a missing file, an unreadable one aborts even though dynamic_image_must_exist is not
    // set. The messages are cleared on each pass so that the count of one belongs to the current
    // file.
    for (const QString& file : {text_file, truncated, empty}) {
        script().clear_shown();
        names_file(b, file);
        EXPECT_THROW(load_dynamic_pictures(1), Abandon) << file.toStdString();
        ASSERT_EQ(script().shown().size(), 1u);
        EXPECT_EQ(script().shown()[0].text, "Impossibile caricare l'immagine <" + file + ">");
        EXPECT_EQ(b.picture.size(), QSize(4, 4));
    }
}

TEST_F(Images, FormulaFailureNamesTheObject) {
    bmp_obj& b = image();
    // No result is registered under this key, so evaluation fails before any file is looked for.
    b.dynamic_image = "rotto(";
    EXPECT_THROW(load_dynamic_pictures(1), Abandon);
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].caption, "Oggetto <logo>");
}

TEST_F(Images, ATooTallPictureIsResizedAndReportedOncePerFile) {
    // Section 1 is 28 cm high; the object starts 10 pixels down. Without pushing down, the
    // room is what is left of the section below its top.
    bmp_obj& b = image();
    b.autosize_to_dynamic_image = true;
    b.common.push_down = false;
    // With 28 cm at 1058 pixels, the room is 1058 - 10 - 1 = 1047.
    const int space = cm_to_screen_y(28) - 10 - 1;
    const QString file = write_png("alta.png", 100, 2000);
    names_file(b, file);
    // Three records name the same file, yet only one message may appear.
    for (int record = 0; record < 3; ++record)
        load_dynamic_pictures(1);
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text,
              "Immagine <" + file + "> troppo grande -- sarà ridimensionata");
    EXPECT_EQ(b.height(), space);
    // The width is divided by the same factor as the height to keep the proportions: 2000 / 1047
    // is about 1.91, which turns 100 into about 52.
    EXPECT_EQ(b.width(), int(misure_round(100.0 / (2000.0 / space))));

    // Pushing down, a main-section picture keeps to its designed height.
    b.common.push_down = true;
    load_dynamic_pictures(1);
    EXPECT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(b.height(), 48);
    // At the designed height the factor is 2000 / 48, so the width comes to 2.4 before rounding.
    EXPECT_EQ(b.width(), int(misure_round(100.0 / (2000.0 / 48))));
}

TEST_F(Images, APictureMayBeKeptWithinItsLoadedSize) {
    bmp_obj& b = image(10, 10, 40, 40);
    b.loaded_width = 40;
    b.loaded_height = 40;
    b.autosize_to_dynamic_image = true;
    b.may_not_exceed_loaded_size = true;
    names_file(b, write_png("grande.png", 80, 60));
    load_dynamic_pictures(1);
    EXPECT_EQ(b.width(), 40);
    // 80 by 60 must fit into 40 by 40. The width needs the larger reduction, a factor of 2, so the
    // height becomes 30, and this shrinking is not announced.
    EXPECT_EQ(b.height(), 30);
    EXPECT_TRUE(script().shown().empty());
}

TEST_F(Images, AFolderIsNoPicture) {
    bmp_obj& b = image();
    // The name looks like a picture file, but a directory counts as not existing, so the message
    // is the one for a missing file.
    const QString folder = dir + "/cartella.png";
    ASSERT_TRUE(QDir().mkdir(folder));
    names_file(b, folder);
    b.dynamic_image_must_exist = true;
    EXPECT_THROW(load_dynamic_pictures(1), Abandon);
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text, "L'immagine <" + folder + "> non esiste");
}

TEST_F(Images, APictureOfTheDesignedSizeIsNotTooLarge) {
    bmp_obj& b = image();
    b.autosize_to_dynamic_image = true;
    names_file(b, write_png("giusta.png", 96, 48));
    load_dynamic_pictures(1);
    EXPECT_TRUE(script().shown().empty());
    // Exact equality with the designed size is the limit that still fits, without message or
    // change.
    EXPECT_EQ(b.geometry, QRect(10, 10, 96, 48));
}

TEST_F(Images, SectionsThatDoNotPrintLoadNothing) {
    bmp_obj& b = image();
    names_file(b, write_png("foto.png", 30, 20));
    page().section(1)->dont_print = true;
    load_dynamic_pictures(1);
    EXPECT_EQ(b.picture.size(), QSize(4, 4));
}

TEST_F(Images, SelectionInvertsTheShownPicture) {
    bmp_obj& b = image();
    objects_manager().select(1, true, false);
    // Yellow is the inverse of blue. The inversion is made on the picture that is shown; the
    // stored one keeps its colour, so deselecting needs no undoing.
    EXPECT_EQ(b.shown_picture().pixelColor(0, 0), QColor(Qt::yellow));
    EXPECT_EQ(b.picture.pixelColor(0, 0), QColor(Qt::blue));
}

} // namespace
} // namespace morv::test
