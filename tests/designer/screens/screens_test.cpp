// Screenshots of the main window under a real X server (Xvfb): the demo report on the
// design surface with its rulers, and the two context menus, compared with golden PNGs
// within a small tolerance. MORVANE_UPDATE_GOLDEN=1 writes new goldens.

#include "../designer_fixture.h"

#include "demo/demo_report.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QScreen>
#include <QTest>

#include "testkit/golden.h"

namespace morv::test {
namespace {

QString golden(const QString& name) {
    return source_dir() + QStringLiteral("/tests/designer/screens/golden/") + name +
           QStringLiteral(".png");
}

// At most this share of pixels may differ.
constexpr double pixel_share = 0.02;

void expect_golden(const QImage& shot, const QString& name) {
    expect_golden_image(shot, golden(name), name, pixel_share);
}

class Screens : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "screenshots are taken under Xvfb only";
        build_demo_report(*g, path("fatture.db"));
        objects_manager().deselect_all();
        g->set_modified(false);
        window->setGeometry(0, 0, 1024, 720);
        window->show();
        window->refresh();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QTest::qWait(200);
    }
};

TEST_F(Screens, MainWindowWithTheDemoReport) {
    expect_golden(window->grab().toImage(), QStringLiteral("main_window_demo"));
}

TEST_F(Screens, ObjectAndSectionMenus) {
    objects_manager().select(1, true, false);
    for (QMenu* menu : {window->popmenu_object(), window->popmenu_section()}) {
        if (menu == window->popmenu_section())
            window->action("str_nome_sezione")
                ->setText(current_page().section(1)->name().toUpper());
        menu->popup(window->mapToGlobal(QPoint(200, 200)));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QTest::qWait(100);
        expect_golden(menu->grab().toImage(), menu->objectName());
        menu->close();
    }
}

} // namespace
} // namespace morv::test
