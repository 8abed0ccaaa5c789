// Screenshots of the object editing dialogs under a real X server (Xvfb), each page of
// the text object's dialog and the image and frame dialogs, compared with golden PNGs
// within a small tolerance. MORVANE_UPDATE_GOLDEN=1 writes new goldens.

#include "../designer_fixture.h"

#include "designer/dialogs/graphic_dialogs.h"
#include "designer/dialogs/label_dialog.h"
#include "objects/label_obj.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTabWidget>
#include <QTest>

#include "testkit/golden.h"

namespace morv::test {
namespace {

QString golden(const QString& name) {
    return source_dir() + QStringLiteral("/tests/designer/dialog_screens/golden/") + name +
           QStringLiteral(".png");
}

// At most this share of pixels may differ.
constexpr double pixel_share = 0.02;

void expect_golden(const QImage& shot, const QString& name) {
    expect_golden_image(shot, golden(name), name, pixel_share);
}

class DialogScreens : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        if (QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "screenshots are taken under Xvfb only";
    }

    static QImage shot(QDialog& d) {
        d.resize(d.sizeHint());
        d.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&d));
        QTest::qWait(50);
        return d.grab().toImage();
    }
};

TEST_F(DialogScreens, TextObjectPages) {
    const int position = objects_manager().create(kind::variabile, 1, 40, 40);
    label_obj& o = object(position)->label();
    o.caption = QStringLiteral("importo");
    o.variable_kind = variable_kinds::parameter;
    o.value_type = value_types::number;
    Tlabels d(o, position);
    const char* names[] = {"tlabels_oggetto", "tlabels_formattazione", "tlabels_formato_numerico",
                           "tlabels_runtime"};
    for (int page = 0; page < 4; ++page) {
        d.show_page(page);
        expect_golden(shot(d), QString::fromLatin1(names[page]));
    }
}

TEST_F(DialogScreens, ImageAndFrameDialogs) {
    const int image = objects_manager().create(kind::bitmap, 1, 40, 40);
    const int frame = objects_manager().create(kind::rettangolo, 1, 40, 120);
    Tbmps images(object(image)->bitmap(), image);
    expect_golden(shot(images), QStringLiteral("tbmps"));
    Tdlg_rect_settings frames(object(frame)->graphic(), frame);
    expect_golden(shot(frames), QStringLiteral("tdlg_rect_settings"));
}

} // namespace
} // namespace morv::test
