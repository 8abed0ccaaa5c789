// The preview window, offscreen: pages at the zoom factor, keys, slider, index and title.

#include "pagination_demo_fixture.h"

#include "print/print_window.h"
#include "print/report_connection.h"
#include "testkit/param_names.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTreeWidget>

#include <map>
#include <string>

namespace morv::test {
namespace {

void key(QWidget& w, int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, k, mods);
    QApplication::sendEvent(&w, &press);
}

class Preview : public DemoTest {
protected:
    void SetUp() override {
        invoices = 20;
        DemoTest::SetUp();
        connection = std::make_unique<report_connection>(*g);
        window = std::make_unique<Tdlg_print_report>(*g, 0, 1);
    }
    void TearDown() override {
        window.reset();
        connection.reset();
        DemoTest::TearDown();
    }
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
    key(*window, Qt::Key_PageDown);
    EXPECT_EQ(window->current_page(), last);
    key(*window, Qt::Key_Home);
    EXPECT_EQ(window->current_page(), 1);
    window->go_to_page(last + 1);
    EXPECT_EQ(window->current_page(), 1);
    EXPECT_EQ(script().beeps(), 1);
}

struct zoom_case {
    std::vector<int> keys;
    int index;
    int beeps;
};

class PreviewZoom : public Preview, public ::testing::WithParamInterface<zoom_case> {};

// The keys pressed, in order: "SlashPlus".
std::string zoom_case_name(const ::testing::TestParamInfo<zoom_case>& info) {
    std::string name;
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
    EXPECT_NEAR(at_100.height(), 1123 + 32, 2);
    EXPECT_NEAR(at_200.width() - 32, 2 * (at_100.width() - 32), 2);
    // Something is drawn on the paper: the letterhead is dark on white.
    const QImage image = window->render_page(1, 1.0);
    int dark = 0;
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
    emit tree->itemClicked(last, 0);
    int first_page = 0;
    for (int n = window->run().page_count(); n >= 1; --n)
        for (const cl_print_section& s : window->run().physical_page(n)->placed)
            if (s.section == 2 && s.group_key == last->text(0))
                first_page = n;
    EXPECT_EQ(window->current_page(), first_page);
    EXPECT_GT(first_page, 1);
    key(*window, Qt::Key_F3);
    EXPECT_EQ(window->index_shown(), !(g->create_index && g->show_index));
}

TEST_F(Preview, F6ChoosesTheZoomFromTheList) {
    ASSERT_TRUE(window->created());
    script().push_dialog([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Fatture di zoom"));
        auto* list = d.findChild<QListWidget*>(QStringLiteral("zoom_list"));
        EXPECT_EQ(list->count(), 11);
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
    EXPECT_EQ(window->size(), screen->availableGeometry().size());
}

struct part_key_case {
    const char* part;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char* text;
    int zoom;
    int page;
};

std::string part_key_name(const ::testing::TestParamInfo<part_key_case>& info) {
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
    window->setWindowState(Qt::WindowNoState);
    window->show();
    window->resize(900, 700);
    QCoreApplication::processEvents();
    window->set_zoom(10);
    QCoreApplication::processEvents();
    auto* view = window->findChild<QScrollArea*>(QStringLiteral("page_view"));
    ASSERT_NE(view, nullptr);
    // The page is taller than the window: it scrolls down, never across.
    EXPECT_GT(view->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    EXPECT_GE(view->viewport()->width() - window->shown_image().width(), 10);
    window->set_zoom(11);
    QCoreApplication::processEvents();
    EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(view->horizontalScrollBar()->maximum(), 0);
    EXPECT_GE(view->viewport()->height() - window->shown_image().height(), 10);
    window->hide();
}

TEST(PreviewTitle, TitleDropsTheExtensionAndIsLowerCased) {
    EXPECT_EQ(print_window_title(QStringLiteral("/Rep/Fatture.MRV"), QStringLiteral("Ufficio"),
                                 true, QStringLiteral("ADATTA ORIZZ")),
              QStringLiteral("/rep/fatture su ufficio (adatta orizz)"));
    EXPECT_EQ(
        print_window_title(QStringLiteral("/rep/x.txt"), QStringLiteral("P"), false, QString()),
        QStringLiteral("/rep/x.txt su p"));
}

} // namespace
} // namespace morv::test
