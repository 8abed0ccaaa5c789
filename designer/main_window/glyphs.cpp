/*
 * Paints the speed bar's icons at run time with QPainter, on a transparent square of 16 by 16
 * pixels. The public function makes the pixmap and passes the painter to a chain of name
 * comparisons, where the matching branch draws its picture from fixed coordinates. Arrow heads and
 * the four alignment pictures have helpers of their own. Pen and brush carry over from one drawing
 * call to the next, so the order of the calls within a branch matters.
 */
#include "glyphs.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace morv {

namespace {

// Pixmap edge in pixels; the coordinates below are written out for this size and don't scale with
// it.
constexpr int side = 16;

// d is the unit vector along the shaft and n is d turned by a right angle; the head reaches 4 back
// and 3 to either side. From (8,12) to (8,4), d is (0,-1) and n is (1,0), so the head has its
// corners at (8,4), (11,8) and (5,8). The lower bound of 1.0 on the length avoids a division by
// zero when both points coincide.
void arrow(QPainter& p, QPointF from, QPointF to) {
    p.drawLine(from, to);
    const QPointF d = (to - from) / std::max(1.0, std::hypot((to - from).x(), (to - from).y()));
    const QPointF n(-d.y(), d.x());
    QPolygonF head;
    head << to << to - d * 4 + n * 3 << to - d * 4 - n * 3;
    // The head is filled with the pen's colour, so a caller sets the pen before calling.
    p.setBrush(p.pen().color());
    p.drawPolygon(head);
}

// An alignment glyph: a bar on one edge and two blocks pushed against it.
void align(QPainter& p, Qt::Edge edge) {
    const QColor block(70, 110, 190);
    p.setPen(QPen(Qt::black, 2));
    switch (edge) {
    case Qt::LeftEdge:
        // The two-pixel pen centred on 2 covers 1 to 3, and the blocks start at 4, which leaves a
        // gap of one pixel.
        p.drawLine(2, 1, 2, 15);
        p.fillRect(4, 3, 9, 4, block);
        p.fillRect(4, 9, 6, 4, block);
        break;
    case Qt::RightEdge:
        p.drawLine(14, 1, 14, 15);
        // Both blocks end at the same x, 3 + 9 and 6 + 6 giving 12, which makes them look pushed
        // to the right; the bottom case does the same with y.
        p.fillRect(3, 3, 9, 4, block);
        p.fillRect(6, 9, 6, 4, block);
        break;
    case Qt::TopEdge:
        p.drawLine(1, 2, 15, 2);
        p.fillRect(3, 4, 4, 9, block);
        p.fillRect(9, 4, 4, 6, block);
        break;
    case Qt::BottomEdge:
        p.drawLine(1, 14, 15, 14);
        p.fillRect(3, 3, 4, 9, block);
        p.fillRect(9, 6, 4, 6, block);
        break;
    }
}

// Starts from a thin dark pen that the branches replace where they need another. A name that
// matches no branch draws nothing and leaves the pixmap transparent.
void draw(QPainter& p, const QString& name) {
    const QColor ink(30, 30, 30);
    const QColor paper(255, 255, 255);
    const QColor accent(40, 90, 180);
    p.setPen(QPen(ink, 1));
    if (name == QLatin1String("btn_load")) {
        p.setBrush(QColor(240, 200, 90));
        p.drawRect(1, 5, 13, 9);
        p.drawRect(1, 3, 5, 2);
        p.setPen(QPen(accent, 1.5));
        arrow(p, {8, 12}, {8, 4});
    } else if (name == QLatin1String("btn_save")) {
        p.setBrush(accent);
        p.drawRect(1, 1, 14, 14);
        // fillRect ignores the pen, so these areas get no outline, unlike the drawRect before
        // them.
        p.fillRect(4, 2, 8, 5, paper);
        p.fillRect(4, 10, 8, 5, QColor(200, 200, 200));
    } else if (name == QLatin1String("btn_print")) {
        p.setBrush(paper);
        p.drawRect(4, 1, 8, 5);
        p.setBrush(QColor(170, 170, 170));
        p.drawRect(1, 6, 14, 6);
        p.setBrush(paper);
        p.drawRect(4, 10, 8, 5);
    } else if (name == QLatin1String("btn_edit")) {
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(250, 210, 80));
        QPolygonF pencil;
        pencil << QPointF(3, 13) << QPointF(4, 10) << QPointF(12, 2) << QPointF(14, 4)
               << QPointF(6, 12);
        p.drawPolygon(pencil);
    } else if (name == QLatin1String("btn_trash")) {
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(3, 4, 10, 11);
        p.drawLine(1, 3, 15, 3);
        p.drawRect(6, 1, 4, 2);
        p.drawLine(6, 6, 6, 13);
        p.drawLine(10, 6, 10, 13);
    } else if (name == QLatin1String("btn_new_image")) {
        p.setBrush(QColor(190, 225, 255));
        p.drawRect(1, 2, 14, 12);
        p.setBrush(QColor(60, 150, 60));
        QPolygonF hill;
        hill << QPointF(2, 13) << QPointF(6, 7) << QPointF(9, 11) << QPointF(11, 9)
             << QPointF(14, 13);
        p.drawPolygon(hill);
        p.setBrush(QColor(250, 200, 40));
        p.drawEllipse(QPointF(11, 5), 1.8, 1.8);
    } else if (name == QLatin1String("btn_new_rectangle")) {
        p.setPen(QPen(ink, 2));
        p.setBrush(Qt::NoBrush);
        p.drawRect(2, 3, 12, 10);
    } else if (name == QLatin1String("btn_new_line")) {
        p.setPen(QPen(ink, 2));
        p.drawLine(2, 14, 14, 2);
    } else if (name == QLatin1String("btn_font")) {
        QFont f(QStringLiteral("DejaVu Serif"));
        // A size in pixels keeps the letter within the 16-pixel square whatever the screen's
        // resolution.
        f.setPixelSize(14);
        f.setBold(true);
        p.setFont(f);
        p.setPen(accent);
        p.drawText(QRect(0, 0, side, side), Qt::AlignCenter, QStringLiteral("F"));
        p.setPen(QPen(ink, 1));
        p.drawLine(2, 15, 14, 15);
    } else if (name == QLatin1String("btn_show")) {
        p.setBrush(paper);
        p.drawEllipse(QRectF(1, 4, 14, 8));
        p.setBrush(accent);
        p.drawEllipse(QPointF(8, 8), 2.5, 2.5);
    } else if (name == QLatin1String("btn_impostazioni")) {
        p.setBrush(QColor(160, 160, 160));
        p.drawEllipse(QPointF(8, 8), 6, 6);
        p.setBrush(paper);
        p.drawEllipse(QPointF(8, 8), 2.5, 2.5);
        for (int i = 0; i < 8; ++i) {
            // Eight teeth in steps of 45 degrees, each from radius 5.5 to 7.5 around the centre
            // (8,8). For i = 2 the angle is 90 degrees and the tooth runs from (8,13.5) to
            // (8,15.5).
            const double a = i * 3.14159265 / 4;
            p.drawLine(QPointF(8 + 5.5 * std::cos(a), 8 + 5.5 * std::sin(a)),
                       QPointF(8 + 7.5 * std::cos(a), 8 + 7.5 * std::sin(a)));
        }
    } else if (name == QLatin1String("btn_new_section")) {
        p.setBrush(paper);
        p.drawRect(1, 1, 14, 14);
        p.fillRect(2, 6, 13, 4, QColor(190, 210, 240));
        p.drawLine(1, 6, 15, 6);
        p.drawLine(1, 10, 15, 10);
    } else if (name == QLatin1String("btn_database")) {
        p.setBrush(QColor(120, 170, 220));
        p.drawRect(2, 4, 12, 9);
        // The ellipses come after the body so that they cover its straight top and bottom edges
        // and make it a cylinder.
        p.drawEllipse(QRectF(2, 11, 12, 4));
        p.drawEllipse(QRectF(2, 2, 12, 4));
    } else if (name == QLatin1String("btn_indirizzi")) {
        p.setBrush(QColor(200, 120, 80));
        p.drawRect(2, 1, 12, 14);
        p.fillRect(5, 4, 7, 2, paper);
        p.fillRect(5, 8, 7, 1, paper);
        p.fillRect(5, 10, 7, 1, paper);
    } else if (name == QLatin1String("btn_lock")) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 2));
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so 180
        // * 16 is the upper half. The two lines below lengthen its ends down to the body.
        p.drawArc(QRectF(4, 1, 8, 9), 0, 180 * 16);
        p.drawLine(4, 6, 4, 8);
        p.drawLine(12, 6, 12, 8);
        p.setPen(QPen(ink, 1));
        p.setBrush(QColor(230, 180, 40));
        p.drawRect(2, 8, 12, 7);
    } else if (name == QLatin1String("btn_left")) {
        align(p, Qt::LeftEdge);
    } else if (name == QLatin1String("btn_up")) {
        align(p, Qt::TopEdge);
    } else if (name == QLatin1String("btn_down")) {
        align(p, Qt::BottomEdge);
    } else if (name == QLatin1String("btn_right")) {
        align(p, Qt::RightEdge);
    }
}

} // namespace

QIcon speed_bar_glyph(const QString& button) {
    // These two buttons get a null icon, which a caller can tell from the transparent but valid
    // icon of an unknown name.
    if (button == QLatin1String("btn_new_text") || button == QLatin1String("btn_remarks"))
        return {};
    QPixmap pixmap(side, side);
    // A new pixmap has undefined contents, so it must be cleared before anything is drawn on it.
    pixmap.fill(Qt::transparent);
    {
        // The inner block ends the painter before the pixmap is handed to the icon; a pixmap
        // shouldn't be copied while it is being painted on.
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        draw(p, button);
    }
    return QIcon(pixmap);
}

} // namespace morv
