#pragma once
// Golden images: a rendering is compared with a PNG stored beside the tests, within a
// small tolerance. MORVANE_UPDATE_GOLDEN=1 writes the renderings as the new goldens.

#include "testkit/golden.h"
#include "testkit/testkit.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

#include <cstdlib>

namespace morv::test {

// In the source tree beside this header, whatever folder the test runs from.
inline QString golden_path(const QString& name) {
    return source_dir() + QStringLiteral("/tests/objects/golden/") + name + QStringLiteral(".png");
}

// At most this share of the pixels may differ (anti-aliasing varies between font engines).
inline constexpr double golden_pixel_share = 0.01;

inline void expect_golden(const QImage& rendered, const QString& name) {
    expect_golden_image(rendered, golden_path(name), name, golden_pixel_share);
}

} // namespace morv::test
