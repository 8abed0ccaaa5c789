#pragma once
// The page view of the main window's client area: the current logical page at design
// scale with its nested sections and the outlines of its objects, 30 pixels in from the
// corner as the rulers leave room for. The design surface proper replaces it.

#include <QWidget>

namespace morv {

class section_panels : public QWidget {
    Q_OBJECT
public:
    static constexpr int page_offset = 30;
    static constexpr int scroll_margin = 15;

    explicit section_panels(QWidget* parent = nullptr);

    // Takes the size of the current page and repaints.
    void relayout();
    // The rectangle of section s of the current page in this widget's coordinates.
    QRect section_rect(int s) const;
    // The section under a point (the innermost), 0 outside the page.
    int section_at(const QPoint& point) const;

signals:
    void section_clicked(int section, const QPoint& point, bool right_button);
    void background_double_clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

} // namespace morv
