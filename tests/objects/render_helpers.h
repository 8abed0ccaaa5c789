#pragma once
// Looking at what a print routine drew.

#include <QImage>
#include <QRect>

namespace morv::test {

// The bounding box of every pixel darker than light grey (empty when none).
inline QRect ink(const QImage& image, QRect area = QRect()) {
    if (area.isNull())
        area = image.rect();
    int left = area.right() + 1, right = area.left() - 1, top = area.bottom() + 1,
        bottom = area.top() - 1;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 160) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    if (right < left)
        return {};
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

} // namespace morv::test
