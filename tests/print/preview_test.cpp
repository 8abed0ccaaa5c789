// The preview window, offscreen: pages at the zoom factor, keys, slider, index and title.

#include "pagination_demo_fixture.h"

#include "print/print_window.h"
#include "print/report_connection.h"
#include "testkit/param_names.h"

#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QSlider>
#include <QTreeWidget>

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
