// Two designer processes on one X display: objects copied in one are pasted in the other
// through the real clipboard. And the surface with its rulers, grids and objects as the
// display shows it, against a golden image.

#include "peer_process.h"
#include "surface_fixture.h"

#include "designer/editing/clipboard_record.h"
#include "designer/editing/edit_actions.h"

#include "platform_ui/qt_interaction.h"

#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>

#include <cstdio>

namespace morv::test {
namespace {

// The tests of this fixture have DISABLED_ names, so an ordinary run skips them. The tests without
// a fixture below start them by name, each in a process of its own.
class DesignerPeers : public SurfaceTest {
protected:
    void build_screenshot_page();
};

// Returns when done() holds or the time is up and does not say which, so the caller has to check
// the outcome itself. Qt serves the clipboard from the event loop, so a process that merely slept
// could neither offer its copy nor receive one.
void process_events_until(const std::function<bool()>& done, int milliseconds) {
    QElapsedTimer timer;
    timer.start();
    while (!done() && timer.elapsed() < milliseconds) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        // processEvents returns as soon as nothing is pending, so the pause keeps the loop from
        // spinning.
        QThread::msleep(10);
    }
}

// One line per object: caption, kind, left, top, width, and for labels the example value. A label
// without an example value therefore ends in "|", while a frame ends with its width. The tests
// compare these lines literally, so the order of the parts matters.
QString describe(const objs_type& o) {
    QString text = o.caption + QStringLiteral("|") + QString::number(o.kind_code()) +
                   QStringLiteral("|") + QString::number(o.left()) + QStringLiteral("|") +
                   QString::number(o.top()) + QStringLiteral("|") + QString::number(o.width());
    if (const auto* t = dynamic_cast<const label_obj*>(&o))
        text += QStringLiteral("|") + t->example_value;
    return text;
}

// The copying designer: copies its objects and keeps the clipboard until told to stop.
TEST_F(DesignerPeers, DISABLED_Copy) {
    // The copy has to reach the clipboard of the X display, because the other process looks for it
    // there.
    ScopedInteraction real(std::make_unique<QtInteraction>());
    label_obj& total = make_label(kind::variabile, "totale", 40, 60);
    total.example_value = QStringLiteral("1.234,50");
    make_label(kind::testo, "Totale:", 200, 60);
    make_frame(30, 50, 260, 40);
    objects_manager().select(0, true, false);
    ASSERT_TRUE(edit_copy());
    std::printf("copied\n");
    // The parent reads stdout through a pipe, which is buffered. Without the flush it would not
    // see "copied" while this process sits in the wait below.
    std::fflush(stdout);
    const QString stop = qEnvironmentVariable("MORVANE_PEER_STOP");
    // Under X the copied data stays with the process that owns the clipboard, so this one must
    // live and handle events until the paste is done. The minute's limit ends it even if the stop
    // file never appears.
    process_events_until([&] { return QFile::exists(stop); }, 60000);
}

// The pasting designer: a page that already has a "totale"; prints what it pasted.
TEST_F(DesignerPeers, DISABLED_Paste) {
    ScopedInteraction real(std::make_unique<QtInteraction>());
    // Takes the name "totale", so the pasted variable has to come in under another one.
    make_label(kind::variabile, "totale", 10, 10);
    objects_manager().deselect_all();
    // The text comes from another process and may not be there at the first look. If the time runs
    // out, the assertion on the paste decides.
    process_events_until(
        [] { return QGuiApplication::clipboard()->text().startsWith(clipboard_record_mark); },
        30000);
    ASSERT_TRUE(edit_paste(&stack));
    // Objects are numbered from 1, and 1 is the label made above, so the pasted ones start at 2.
    for (int i = 2; i <= page().object_count; ++i)
        std::printf("%s\n", describe(*record_at(i)).toUtf8().constData());
    std::printf("selected %d\n", page().selected_count());
    std::fflush(stdout);
}

// The order matters: the copier reports its copy, the paster runs to its end, and only then does
// the stop file release the copier, whose exit would take the clipboard contents with it.
TEST(TwoDesigners, ObjectsCopiedInOnePasteInTheOtherThroughTheClipboard) {
    xvfb_display x;
    ASSERT_TRUE(x.ready()) << "Xvfb could not start (package xvfb)";
    const QString stop = temp_dir() + QStringLiteral("/stop");
    auto copier = x.peer(QStringLiteral("DesignerPeers.DISABLED_Copy"),
                         {QStringLiteral("MORVANE_PEER_STOP=") + stop});
    peer_guard copier_guard{copier.get()};
    QByteArray copied;
    QElapsedTimer timer;
    timer.start();
    // The output can arrive in pieces, so it is collected until the whole marker is there. The
    // loop also ends when the copier exits early, instead of waiting out the minute.
    while (!copied.contains("copied\n") && timer.elapsed() < 60000 &&
           copier->state() == QProcess::Running) {
        copier->waitForReadyRead(200);
        copied += copier->readAllStandardOutput();
    }
    ASSERT_TRUE(copied.contains("copied\n"))
        << copied.toStdString() << copier->readAllStandardError().toStdString();

    auto paster = x.peer(QStringLiteral("DesignerPeers.DISABLED_Paste"), {});
    peer_guard paster_guard{paster.get()};
    ASSERT_TRUE(paster->waitForFinished(90000));
    const QString pasted = QString::fromUtf8(paster->readAllStandardOutput());
    // The existence of the file is the signal; nothing is written to it.
    QFile(stop).open(QIODevice::WriteOnly);
    ASSERT_TRUE(copier->waitForFinished(30000));

    // A Google Test process exits with a nonzero code when a test fails, which is how the
    // assertions inside the peers reach this test.
    EXPECT_EQ(paster->exitCode(), 0)
        << pasted.toStdString() << paster->readAllStandardError().toStdString();
    EXPECT_EQ(copier->exitCode(), 0);
    // "totale" was taken on the pasting page, so the copy is called "totale01"; position, width
    // and example value stay as copied.
    EXPECT_TRUE(pasted.contains(QStringLiteral("totale01|2|40|60|80|1.234,50\n")))
        << pasted.toStdString();
    EXPECT_TRUE(pasted.contains(QStringLiteral("Totale:|1|200|60|80|\n"))) << pasted.toStdString();
    EXPECT_TRUE(pasted.contains(QStringLiteral("RECT_01|5|30|50|260\n"))) << pasted.toStdString();
    EXPECT_TRUE(pasted.contains(QStringLiteral("selected 3\n"))) << pasted.toStdString();
}

// The page the screenshot shows: rulers, the green centimetre grid, the magenta text grid,
// a nested section with its strips, a selected variable, a frame, a line and a picture.
void DesignerPeers::build_screenshot_page() {
    DesignerPeers& t = *this;
    Tglobale& g = globale();
    g.use_griglia = true;
    g.griglia = 20;
    cl_logical_page& page = current_page();
    page.page_width = 12;
    page.set_page_height(8);
    cl_sezione& detail = t.add_section(1, 4.5, 3, 2);
    (void)detail;
    label_obj& title = t.make_label(kind::testo, "Fattura", 20, 20);
    title.font = fixed_font(QStringLiteral("DejaVu Sans"), 14);
    title.set_bounds(20, 14, 120, 26);
    label_obj& total = t.make_label(kind::variabile, "totale", 240, 63);
    t.make_frame(20, 90, 170, 60);
    graphic_obj& rule = t.make(kind::linea, 1, 210, 140).graphic();
    // Height 0 makes the line horizontal, from x 210 to 410.
    rule.set_bounds(210, 140, 200, 0);
    rule.thickness = 2;
    bmp_obj& image = t.make_image(330, 14, 80, 50);
    QImage picture(80, 50, QImage::Format_RGB32);
    for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 80; ++x)
            picture.setPixel(x, y, qRgb(3 * x, 5 * y, 160));
    image.picture = picture;
    t.make_label(kind::formula, "riga", 20, 20, 2);
    objects_manager().deselect_all();
    objects_manager().select(t.position(total), true, false);
    t.surface->make_section_current(2);
    t.surface->show_page();
}

TEST_F(DesignerPeers, DISABLED_Screenshot) {
    build_screenshot_page();
    surface->show();
    QCoreApplication::processEvents();
    const QImage shot = surface->rulers().grab().toImage();
    ASSERT_TRUE(shot.save(qEnvironmentVariable("MORVANE_PEER_PNG"), "PNG"));
}

// Pixels whose channels differ by more than this count as different; at most this share
// of them may differ (anti-aliasing varies between font engines).
constexpr int channel_tolerance = 48;
// For example, an image of 800 by 600 has 480000 pixels, of which 4800 may differ.
constexpr double pixel_share = 0.01;

TEST(SurfaceScreenshot, TheRulersGridsAndObjectsMatchTheGolden) {
    xvfb_display x;
    ASSERT_TRUE(x.ready()) << "Xvfb could not start (package xvfb)";
    const QString png = temp_dir() + QStringLiteral("/surface.png");
    auto peer = x.peer(QStringLiteral("DesignerPeers.DISABLED_Screenshot"),
                       {QStringLiteral("MORVANE_PEER_PNG=") + png});
    peer_guard guard{peer.get()};
    ASSERT_TRUE(peer->waitForFinished(90000));
    ASSERT_EQ(peer->exitCode(), 0) << peer->readAllStandardOutput().toStdString();
    const QImage shot(png);
    ASSERT_FALSE(shot.isNull());

    const QString golden_path =
        source_dir() + QStringLiteral("/tests/designer/golden/surface_rulers.png");
    // In update mode the new rendering becomes the golden image and the test ends without
    // comparing anything.
    if (qEnvironmentVariable("MORVANE_UPDATE_GOLDEN") == QLatin1String("1")) {
        QDir().mkpath(QFileInfo(golden_path).path());
        ASSERT_TRUE(shot.save(golden_path, "PNG"));
        return;
    }
    const QImage golden = QImage(golden_path).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(golden.isNull()) << "missing " << golden_path.toStdString();
    const QImage a = shot.convertToFormat(QImage::Format_RGB32);
    // The loop reads both images with the same coordinates, so the sizes have to agree first.
    ASSERT_EQ(a.size(), golden.size());
    long long different = 0;
    for (int yy = 0; yy < a.height(); ++yy)
        for (int xx = 0; xx < a.width(); ++xx) {
            const QRgb p = a.pixel(xx, yy), q = golden.pixel(xx, yy);
            // One channel is enough: a difference of 49 in blue alone counts the pixel, 48 does
            // not.
            if (std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q))}) > channel_tolerance)
                ++different;
        }
    const double share = double(different) / (double(a.width()) * a.height());
    if (share > pixel_share) {
        a.save(QDir::tempPath() + QStringLiteral("/surface_rulers-rendered.png"));
        ADD_FAILURE()
            << different << " pixels differ (" << share * 100 << " %); rendering in "
            << (QDir::tempPath() + QStringLiteral("/surface_rulers-rendered.png")).toStdString();
    }
}

} // namespace
} // namespace morv::test
