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

namespace morv::test {
namespace {

QString golden(const QString& name) {
    return source_dir() + QStringLiteral("/tests/designer/dialog_screens/golden/") + name +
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
