#pragma once
// Golden images: a rendering is compared with a PNG stored beside the tests, within a
// small tolerance. MORVANE_UPDATE_GOLDEN=1 writes the renderings as the new goldens.

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace morv::test {

// Pixels whose channels differ by more than this count as different.
inline constexpr int golden_channel_tolerance = 48;

// At most pixel_share of the pixels may differ (anti-aliasing varies between font engines);
// on failure the rendering and a difference image go to the temporary folder.
inline void expect_golden_image(const QImage& rendered, const QString& path, const QString& name,
                                double pixel_share) {
    if (qEnvironmentVariable("MORVANE_UPDATE_GOLDEN") == QLatin1String("1")) {
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(rendered.save(path, "PNG")) << path.toStdString();
        return;
    }
    const QImage golden(path);
    ASSERT_FALSE(golden.isNull()) << "missing golden image " << path.toStdString()
                                  << " (MORVANE_UPDATE_GOLDEN=1 writes it)";
    ASSERT_EQ(golden.size(), rendered.size()) << name.toStdString();
    const QImage a = golden.convertToFormat(QImage::Format_RGB32);
    const QImage b = rendered.convertToFormat(QImage::Format_RGB32);
    QImage diff(a.size(), QImage::Format_RGB32);
    diff.fill(Qt::white);
    long long different = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            const int d = std::max({std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                    std::abs(qBlue(p) - qBlue(q))});
            if (d > golden_channel_tolerance) {
                ++different;
                diff.setPixel(x, y, qRgb(255, 0, 0));
            }
        }
    const double share = double(different) / (double(a.width()) * a.height());
    if (share > pixel_share) {
        const QString out = QDir::tempPath() + QStringLiteral("/") + name;
        b.save(out + QStringLiteral("-rendered.png"));
        diff.save(out + QStringLiteral("-diff.png"));
        ADD_FAILURE() << name.toStdString() << ": " << different << " pixels differ ("
                      << share * 100 << " %); rendering and difference in " << out.toStdString()
                      << "-*.png";
    }
}

} // namespace morv::test
