// The preview window, offscreen: pages at the zoom factor, keys, slider, index and title.

#include "pagination_demo_fixture.h"

#include "print/report_connection.h"
#include "print_testing.h"
#include "print_ui/print_window.h"
#include "testkit/param_names.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QThread>
#include <QTreeWidget>

#include <map>
#include <string>

namespace morv::test {
namespace {

// Tests the preview window inside the test process and the print host as a process of its own. The
// first group opens a demo report of twenty invoices, sends key events to the window or one of its
// parts, and reads back page, zoom index, image and beeps. The second group builds a database and
// a report in a temporary directory, runs the host with a controlled environment, and judges it by
// exit code, error text, PDF or the window seen on a private X server. Zoom indices are positions
// in a table: 5 is 100 %, 8 is 200 %.
void key(QWidget& w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, k, mods);
    QApplication::sendEvent(&w, &press);
}

class Preview : public DemoTest {
protected:
    void SetUp() override {
        // Has to come before DemoTest::SetUp, so that the base class sets up with this number; the
        // index test expects one entry for each invoice.
        invoices = 20;
        DemoTest::SetUp();
        connection = std::make_unique<report_connection>(*g);
        // The tests assert created() before they use the window, since the constructor has no
        // return value to tell whether it opened.
        window = std::make_unique<Tdlg_print_report>(*g, print_window_mode::preview, 1);
    }
    void TearDown() override {
        // Undoes SetUp in reverse: first the window, then the connection, so that nothing built on
        // g is left when the base class tears down.
        window.reset();
        connection.reset();
        DemoTest::TearDown();
    }
    // No test uses it by name; it is held here so that it outlives the window.
    std::unique_ptr<report_connection> connection;
    std::unique_ptr<Tdlg_print_report> window;
};

TEST_F(Preview, OpensOnTheFirstPageWithTheSliderOverAllPages) {
    ASSERT_TRUE(window->created());
    EXPECT_EQ(job_print_status(1), print_status::ready);
    EXPECT_EQ(window->current_page(), 1);
    auto* slider = window->findChild<QSlider*>(QStringLiteral("page_slider"));
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->maximum(), window->run().page_count());
    EXPECT_GT(window->run().page_count(), 3);
    // The last four characters, the ".MRV", are cut off, and the whole text is lower-cased, the
    // printer's name included.
    EXPECT_EQ(window->windowTitle(),
              (g->file_name.chopped(4) + QStringLiteral(" su Morvane PDF (100%)")).toLower());
}

TEST_F(Preview, PageKeysMoveThroughThePages) {
    ASSERT_TRUE(window->created());
    const int last = window->run().page_count();
    key(*window, Qt::Key_PageDown);
    EXPECT_EQ(window->current_page(), 2);
    key(*window, Qt::Key_End);
    EXPECT_EQ(window->current_page(), last);
    // On the last page the key has no effect and makes no sound: the single beep counted at the
    // end belongs to go_to_page.
    key(*window, Qt::Key_PageDown);
    EXPECT_EQ(window->current_page(), last);
    key(*window, Qt::Key_Home);
    EXPECT_EQ(window->current_page(), 1);
    // A page past the end is refused with a beep and the current page stays; it is not clamped to
    // the last one.
    window->go_to_page(last + 1);
    EXPECT_EQ(window->current_page(), 1);
    EXPECT_EQ(script().beeps(), 1);
}

struct zoom_case {
    std::vector<int> keys;
    // The zoom index expected after the last key; the window opens at 5.
    int index;
    // Beeps over the whole sequence, not per key.
    int beeps;
};

class PreviewZoom : public Preview, public ::testing::WithParamInterface<zoom_case> {};

// The keys pressed, in order: "SlashPlus".
std::string zoom_case_name(const ::testing::TestParamInfo<zoom_case>& info) {
    std::string name;
    // GoogleTest wants unique names in a suite, so every key of the sequence goes into the name,
    // and a key without a word of its own is written as its number.
    for (int k : info.param.keys)
        name += k == Qt::Key_Plus       ? "Plus"
                : k == Qt::Key_Minus    ? "Minus"
                : k == Qt::Key_Asterisk ? "Asterisk"
                : k == Qt::Key_Slash    ? "Slash"
                                        : "Key" + std::to_string(k);
    return name;
}

TEST_P(PreviewZoom, KeypadKeysStepTheZoomWithinTheTable) {
    ASSERT_TRUE(window->created());
    for (int k : GetParam().keys)
        key(*window, k, Qt::KeypadModifier);
    EXPECT_EQ(window->zoom_index(), GetParam().index);
    EXPECT_EQ(script().beeps(), GetParam().beeps);
}

// Starting from 5, four pluses reach 9 and the fifth only beeps; four minuses reach 1 and the
// fifth beeps. So plus does not step on to the entries 10 and 11. The asterisk jumps to 11, and a
// second one returns to 5.
INSTANTIATE_TEST_SUITE_P(
    Keys, PreviewZoom,
    ::testing::Values(
        zoom_case{{Qt::Key_Plus}, 6, 0},
        zoom_case{{Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Plus, Qt::Key_Plus}, 9, 1},
        zoom_case{
            {Qt::Key_Minus, Qt::Key_Minus, Qt::Key_Minus, Qt::Key_Minus, Qt::Key_Minus}, 1, 1},
        zoom_case{{Qt::Key_Asterisk}, 11, 0}, zoom_case{{Qt::Key_Asterisk, Qt::Key_Asterisk}, 5, 0},
        zoom_case{{Qt::Key_Slash, Qt::Key_Plus}, 5, 0}),
    zoom_case_name);

TEST_F(Preview, ThePageIsDrawnAtTheZoomFactorOverThePaperFrame) {
    ASSERT_TRUE(window->created());
    const QSize at_100 = window->shown_image().size();
    window->set_zoom(8); // 200 %
    const QSize at_200 = window->shown_image().size();
    // A4 at 96 pixels per inch plus the 16-pixel frame on each side.
    EXPECT_NEAR(at_100.width(), 794 + 32, 2);
    // 297 mm / 25.4 x 96 is 1122.5 and 210 mm gives 793.7; the tolerance of two pixels takes up
    // the rounding.
    EXPECT_NEAR(at_100.height(), 1123 + 32, 2);
    // The frame keeps its 16 pixels at each zoom, so it is taken off before the paper is doubled:
    // 794 becomes 1588, and the whole image about 1620 wide.
    EXPECT_NEAR(at_200.width() - 32, 2 * (at_100.width() - 32), 2);
    // Something is drawn on the paper: the letterhead is dark on white.
    const QImage image = window->render_page(1, 1.0);
    int dark = 0;
    // Counting starts at 16, inside the frame, so that dark pixels of the frame itself are not
    // taken for print.
    for (int y = 16; y < 16 + 150; ++y)
        for (int x = 16; x < 16 + 400; ++x)
            dark += qGray(image.pixel(x, y)) < 128 ? 1 : 0;
    EXPECT_GT(dark, 200);
}

TEST_F(Preview, TheIndexListsTheInvoicesAndLeadsToTheirPages) {
    ASSERT_TRUE(window->created());
    QTreeWidget* tree = window->index_tree();
    ASSERT_EQ(tree->topLevelItemCount(), invoices);
    EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("1"));
    QTreeWidgetItem* last = tree->topLevelItem(invoices - 1);
    // Emits the signal by hand: the window's handler runs as after a click, without the item
    // having to be scrolled into view.
    emit tree->itemClicked(last, 0);
    int first_page = 0;
    // Walks from the last page to the first, so the final assignment leaves the lowest page that
    // holds the group. A group placed on pages 7 and 8 gives 7.
    for (int n = window->run().page_count(); n >= 1; --n)
        for (const cl_print_section& s : window->run().physical_page(n)->placed)
            if (s.section == 2 && s.group_key == last->text(0))
                first_page = n;
    EXPECT_EQ(window->current_page(), first_page);
    // Shows that the click really moved the window, which had opened on page 1.
    EXPECT_GT(first_page, 1);
    key(*window, Qt::Key_F3);
    // F3 turns the index over from its opening state, which is shown only when both settings are
    // on.
    EXPECT_EQ(window->index_shown(), !(g->create_index && g->show_index));
}

TEST_F(Preview, F6ChoosesTheZoomFromTheList) {
    ASSERT_TRUE(window->created());
    // The handler is queued before the key is sent, because the dialog opens and closes inside the
    // key event.
    script().push_dialog([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Fatture di zoom"));
        auto* list = d.findChild<QListWidget*>(QStringLiteral("zoom_list"));
        EXPECT_EQ(list->count(), 11);
        // Rows are counted from 0 and have an order of their own: row 9 leads to zoom index 8, so
        // a row cannot be used as an index.
        list->setCurrentRow(9); // 200%
        return int(QDialog::Accepted);
    });
    key(*window, Qt::Key_F6);
    EXPECT_EQ(window->zoom_index(), 8);
    EXPECT_DOUBLE_EQ(window->zoom_factor(), 2.0);
}

TEST_F(Preview, OpensMaximised) {
    ASSERT_TRUE(window->created());
    EXPECT_TRUE(window->windowState() & Qt::WindowMaximized);
    const QScreen* screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    // The state flag alone would not prove the size, so the window is also measured against the
    // free area of the screen.
    EXPECT_EQ(window->size(), screen->availableGeometry().size());
}

struct part_key_case {
    // Object name by which the child widget is found; it is also the first half of the test name.
    const char* part;
    int key;
    Qt::KeyboardModifiers modifiers;
    // The character the event carries, which a text field would insert if it kept the key.
    const char* text;
    // Zoom index and page after the key. The window starts at 5 and 1, so each row changes one of
    // them and shows that the other stayed.
    int zoom;
    int page;
};

std::string part_key_name(const ::testing::TestParamInfo<part_key_case>& info) {
    // at() throws for a key that is not in the map, so a new row with another key needs an entry
    // here too.
    static const std::map<int, std::string> keys{{Qt::Key_Plus, "KeypadPlus"},
                                                 {Qt::Key_Minus, "KeypadMinus"},
                                                 {Qt::Key_Asterisk, "KeypadStar"},
                                                 {Qt::Key_PageDown, "PageDown"}};
    return std::string(info.param.part) + "_" + keys.at(info.param.key);
}

class PreviewPartKeys : public Preview, public ::testing::WithParamInterface<part_key_case> {};

// The keys of the window work with the focus on any of its parts, which would otherwise
// keep them (the index expands with +, the page field takes the character, the page view
// scrolls with Page Down).
TEST_P(PreviewPartKeys, WindowKeysReachTheWindowFromEachPart) {
    ASSERT_TRUE(window->created());
    auto* part = window->findChild<QWidget*>(QString::fromLatin1(GetParam().part));
    ASSERT_NE(part, nullptr);
    QKeyEvent press(QEvent::KeyPress, GetParam().key, GetParam().modifiers,
                    QString::fromLatin1(GetParam().text));
    // Sent to the part and not to the window, as happens when the part has the focus; the window
    // has to catch the event from there.
    QApplication::sendEvent(part, &press);
    EXPECT_EQ(window->zoom_index(), GetParam().zoom);
    EXPECT_EQ(window->current_page(), GetParam().page);
}

INSTANTIATE_TEST_SUITE_P(
    Parts, PreviewPartKeys,
    ::testing::Values(part_key_case{"index_tree", Qt::Key_Plus, Qt::KeypadModifier, "+", 6, 1},
                      part_key_case{"index_tree", Qt::Key_Minus, Qt::KeypadModifier, "-", 4, 1},
                      part_key_case{"index_tree", Qt::Key_Asterisk, Qt::KeypadModifier, "*", 11, 1},
                      part_key_case{"page_number", Qt::Key_Plus, Qt::KeypadModifier, "+", 6, 1},
                      part_key_case{"page_number", Qt::Key_Minus, Qt::KeypadModifier, "-", 4, 1},
                      part_key_case{"page_view", Qt::Key_PageDown, Qt::NoModifier, "", 5, 2},
                      part_key_case{"page_slider", Qt::Key_PageDown, Qt::NoModifier, "", 5, 2}),
    part_key_name);

TEST_F(Preview, FitWidthKeepsAMarginAroundThePage) {
    ASSERT_TRUE(window->created());
    // The window opens maximised; the state is cleared first so that the resize below takes
    // effect.
    window->setWindowState(Qt::WindowNoState);
    window->show();
    window->resize(900, 700);
    // Lets pending layout work finish, since the sizes and scroll ranges read below depend on it.
    QCoreApplication::processEvents();
    window->set_zoom(10);
    QCoreApplication::processEvents();
    auto* view = window->findChild<QScrollArea*>(QStringLiteral("page_view"));
    ASSERT_NE(view, nullptr);
    // The page is taller than the window: it scrolls down, never across.
    EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    // The viewport already leaves out the vertical scroll bar, so the ten pixels are true margin,
    // both sides together.
    EXPECT_GE(view->viewport()->width() - window->shown_image().width(), 10);
    // Index 11 fits the whole page, so neither bar may have any range left; the margin is now
    // checked on the height.
    window->set_zoom(11);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    EXPECT_GE(view->viewport()->height() - window->shown_image().height(), 10);
    window->hide();
}

// The print host in the modes that show a window: a private X server (Xvfb) as the screen.
class PreviewFromThePrintHost : public ::testing::Test {
protected:
    void SetUp() override {
        dir = temp_dir();
        // A fatal assertion in a helper only leaves the helper; this wrapper makes it end the
        // set-up too.
        ASSERT_NO_FATAL_FAILURE(make_demo_database(dir + QStringLiteral("/fatture.db"), 3));
        QProcess demo;
        demo.setProcessEnvironment(environment());
        // The demo program gets the paths of the report and the database; the tests below hand the
        // same two files to the host.
        demo.start(QStringLiteral(MRVDEMO_PATH),
                   {dir + QStringLiteral("/fatture.MRV"), dir + QStringLiteral("/fatture.db")});
        ASSERT_TRUE(demo.waitForFinished(60000));
        ASSERT_EQ(demo.exitCode(), 0) << demo.readAllStandardError().toStdString();
    }
    void TearDown() override {
        // The host goes before the X server it draws on. Both are stopped here because a test may
        // end at a failed assertion with them still running.
        for (QProcess* p : {&host, &xvfb})
            if (p->state() != QProcess::NotRunning) {
                p->kill();
                p->waitForFinished(10000);
            }
    }
    // The host's environment with neither a display nor a chosen Qt platform.
    QProcessEnvironment environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removed so that the outcome does not depend on the session in which the tests run; a
        // test that wants a screen adds DISPLAY itself.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            env.remove(QString::fromLatin1(name));
        env.insert(QStringLiteral("MORVANE_CONFIG_DIR"), config_dir());
        env.insert(QStringLiteral("MORVANE_PDF_DIR"), dir + QStringLiteral("/pdf"));
        // A socket path in the temporary directory that nothing here creates, which keeps the host
        // away from the machine's own print queues.
        env.insert(QStringLiteral("CUPS_SERVER"), dir + QStringLiteral("/nobody.sock"));
        return env;
    }
    QStringList host_arguments(int mode) const {
        return {QStringLiteral("-m"), QString::number(mode), QStringLiteral("-c"),
                QStringLiteral("DATABASE NAME=") + dir + QStringLiteral("/fatture.db"),
                dir + QStringLiteral("/fatture.MRV")};
    }
    // Starts a private X server; its display name, empty when it did not start.
    QString start_screen() {
        // With -displayfd the server picks a free display number and writes it to descriptor 1,
        // its standard output, so that it does not clash with a server already running.
        xvfb.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                    QStringLiteral("0"), QStringLiteral("1024x768x24"), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp")});
        if (!xvfb.waitForStarted(10000))
            return {};
        QByteArray number;
        // The number may arrive in pieces, so reading goes on to the line end: the "1" of "12"
        // alone would name another display. The loop also ends when no output comes for 30
        // seconds.
        while (!number.contains('\n') && xvfb.waitForReadyRead(30000))
            number += xvfb.readAllStandardOutput();
        return number.trimmed().isEmpty()
                   ? QString()
                   : QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    }
    // The size of the window whose title contains a text, once it is there.
    QSize window_size(const QString& display, const QString& title) {
        // Takes the size that follows the closing parenthesis of the window's class: ")
        // 1024x768+0+0" gives 1024 and 768. Digits in the title are not mistaken for it.
        static const QRegularExpression size(QStringLiteral("\\)\\s+(\\d+)x(\\d+)\\+"));
        QDeadlineTimer deadline(60000);
        // Also stops when the host has ended, instead of waiting out the minute for a window that
        // can no longer appear.
        while (!deadline.hasExpired() && host.state() != QProcess::NotRunning) {
            QProcess info;
            info.start(QStringLiteral("xwininfo"),
                       {QStringLiteral("-display"), display, QStringLiteral("-root"),
                        QStringLiteral("-tree")});
            info.waitForFinished(30000);
            for (const QString& line :
                 QString::fromLocal8Bit(info.readAllStandardOutput()).split(QLatin1Char('\n')))
                if (line.contains(title)) {
                    const auto m = size.match(line);
                    // A line with the title but no readable size is passed over, and the next
                    // round asks again.
                    if (m.hasMatch())
                        return {m.captured(1).toInt(), m.captured(2).toInt()};
                }
            QThread::msleep(100);
        }
        // A default QSize is invalid, which is how the caller learns that no window was found.
        return {};
    }

    QString dir;
    QProcess xvfb;
    QProcess host;
};

// Mode 2 needs neither a screen nor a platform variable: the host paints its pages on a
// QGuiApplication, where a widget would stop the process, and chooses offscreen itself.
TEST_F(PreviewFromThePrintHost, ModeTwoPrintsWithoutADisplayOrAWindow) {
    const QProcessEnvironment env = environment();
    // Checks the premise: with either variable set, the run would not show that the host chooses
    // its platform itself.
    ASSERT_FALSE(env.contains(QStringLiteral("QT_QPA_PLATFORM")));
    ASSERT_FALSE(env.contains(QStringLiteral("DISPLAY")));
    const QString pdf = dir + QStringLiteral("/fatture.pdf");
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MRVPRINT_PATH),
            {QStringLiteral("-m"), QStringLiteral("2"), QStringLiteral("-o"), pdf,
             QStringLiteral("-c"),
             QStringLiteral("DATABASE NAME=") + dir + QStringLiteral("/fatture.db"),
             dir + QStringLiteral("/fatture.MRV")});
    ASSERT_TRUE(p.waitForFinished(120000));
    // Reading empties the channel, so the text is kept for the checks and all their failure
    // messages.
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << err.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << err.toStdString();
    EXPECT_GE(pdfinfo(pdf).pages, 1) << err.toStdString();
    EXPECT_FALSE(err.contains(QStringLiteral("QWidget"))) << err.toStdString();
}

struct window_mode_case {
    int mode;
    // Part of the title as the window shows it; the search is case-sensitive.
    const char* title;
    bool fills_the_screen;
};

class PrintHostWindows : public PreviewFromThePrintHost,
                         public ::testing::WithParamInterface<window_mode_case> {};

TEST_P(PrintHostWindows, WithoutADisplayTheHostSaysTheModeNeedsOne) {
    QProcess p;
    p.setProcessEnvironment(environment());
    p.start(QStringLiteral(MRVPRINT_PATH), host_arguments(GetParam().mode));
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString err = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(err.contains(QStringLiteral("La modalità %1 mostra una finestra e richiede uno "
                                            "schermo")
                                 .arg(GetParam().mode)))
        << err.toStdString();
    // The refusal has to be the specific message about the screen, without the general one for a
    // failed print.
    EXPECT_FALSE(err.contains(QStringLiteral("Stampa non riuscita"))) << err.toStdString();
}

TEST_P(PrintHostWindows, WithADisplayTheWindowOpens) {
    const QString display = start_screen();
    ASSERT_FALSE(display.isEmpty()) << "Xvfb (package xvfb) did not start";
    QProcessEnvironment env = environment();
    env.insert(QStringLiteral("DISPLAY"), display);
    host.setProcessEnvironment(env);
    host.start(QStringLiteral(MRVPRINT_PATH), host_arguments(GetParam().mode));
    // Doubles as the wait for the window, since the host keeps running while it is open.
    const QSize size = window_size(display, QString::fromUtf8(GetParam().title));
    ASSERT_TRUE(size.isValid())
        << QString::fromLocal8Bit(host.readAllStandardError()).toStdString();
    if (GetParam().fills_the_screen) {
        // Only the X server is started, without a window manager, so the window has to take the
        // full screen size by itself.
        EXPECT_EQ(size, QSize(1024, 768));
    }
}

INSTANTIATE_TEST_SUITE_P(Modes, PrintHostWindows,
                         ::testing::Values(window_mode_case{0, "su morvane pdf (100%)", true},
                                           window_mode_case{1, "Selezione stampante", false}),
                         [](const ::testing::TestParamInfo<window_mode_case>& info) {
                             return info.param.mode == 0 ? std::string("PreviewMode")
                                                         : std::string("PrintDialogMode");
                         });

TEST(PreviewTitle, TitleDropsTheExtensionAndIsLowerCased) {
    // The first case drops ".MRV" and puts the zoom text in parentheses; the second keeps ".txt"
    // and adds no parentheses.
    EXPECT_EQ(print_window_title(QStringLiteral("/Rep/Fatture.MRV"), QStringLiteral("Ufficio"),
                                 true, QStringLiteral("ADATTA ORIZZ")),
              QStringLiteral("/rep/fatture su ufficio (adatta orizz)"));
    EXPECT_EQ(
        print_window_title(QStringLiteral("/rep/x.txt"), QStringLiteral("P"), false, QString()),
        QStringLiteral("/rep/x.txt su p"));
}

} // namespace
} // namespace morv::test
