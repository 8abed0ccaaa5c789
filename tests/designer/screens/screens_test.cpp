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

namespace morv::test {
namespace {

QString golden(const QString& name) {
    return source_dir() + QStringLiteral("/tests/designer/screens/golden/") + name +
           QStringLiteral(".png");
}

// Channels further apart than this differ; at most this share of pixels may differ.
constexpr int channel_tolerance = 48;
constexpr double pixel_share = 0.02;

void expect_golden(const QImage& shot, const QString& name) {
    const QString path = golden(name);
    if (qEnvironmentVariable("MORVANE_UPDATE_GOLDEN") == QLatin1String("1")) {
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(shot.save(path, "PNG"));
        return;
    }
    const QImage a = QImage(path).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(a.isNull()) << "missing golden " << path.toStdString();
    const QImage b = shot.convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(a.size(), b.size()) << name.toStdString();
    long long different = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                          std::abs(qBlue(p) - qBlue(q))}) > channel_tolerance)
                ++different;
        }
    const double share = double(different) / (double(a.width()) * a.height());
    if (share > pixel_share) {
        b.save(QDir::tempPath() + QLatin1Char('/') + name + QStringLiteral("-shot.png"));
        ADD_FAILURE() << name.toStdString() << ": " << share * 100 << " % of the pixels differ";
    }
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
