#pragma once
// The section panels of the design surface: TMrvPanel shows one section of a logical
// page, its drawing area TmrvPaintBox (the height of one record group, with the grids
// and the section's objects) and, for nested sections, the two border strips
// TBorderpanel. Mouse actions on a panel select sections and objects, open their menus
// and dialogs, and move and resize objects.

#include <QPoint>
#include <QRect>
#include <QWidget>

class QPainter;

namespace morv {

class design_surface;
class objs_type;
class TMrvPanel;

// The drawing area: a region of its panel, drawn on the panel's own canvas as a paint box
// is; its height is one record group of the section.
class TmrvPaintBox {
public:
    explicit TmrvPaintBox(TMrvPanel& panel) : panel_(panel) {}

    TMrvPanel& panel() const { return panel_; }
    // Surface pixels of the panel.
    QRect rect() const { return rect_; }
    void set_rect(const QRect& rect) { rect_ = rect; }
    bool contains(QPoint point) const { return rect_.contains(point); }

    // Background, then the grids.
    void paint_background(QPainter& painter) const;

private:
    TMrvPanel& panel_;
    QRect rect_;
};

// A border strip of a nested section: 0.1 cm high, across the panel's top or bottom.
class TBorderpanel : public QWidget {
    Q_OBJECT
public:
    TBorderpanel(TMrvPanel& panel, bool top);

    TMrvPanel& panel() const { return panel_; }
    bool is_top() const { return top_; }
    void set_active(bool active);
    bool active() const { return active_; }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TMrvPanel& panel_;
    bool top_;
    bool active_ = false;
};

class TMrvPanel : public QWidget {
    Q_OBJECT
public:
    TMrvPanel(design_surface& owner, int page, int section, QWidget* parent);

    design_surface& owner() const { return owner_; }
    TmrvPaintBox& paint_box() { return paint_box_; }
    const TmrvPaintBox& paint_box() const { return paint_box_; }
    int page() const { return page_; }
    int section() const { return section_; }
    void set_section(int section) { section_ = section; }
    TBorderpanel* top_strip() const { return top_strip_; }
    TBorderpanel* bottom_strip() const { return bottom_strip_; }

    // After the panel's size changed: the drawing area and the strips follow.
    void place_parts(int group_height);
    // The strips in the active colour (the section is current) or the plain one.
    void show_current(bool current);

    // A point of the panel in design pixels of the section, and back.
    QPoint to_section(QPoint view) const;
    QPoint to_view(QPoint section) const;

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseReleaseEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void mouseDoubleClickEvent(QMouseEvent*) override;
    void resizeEvent(QResizeEvent*) override;
    // An object's hint while the mouse rests on it (not while it is dragged).
    bool event(QEvent*) override;

private:
    void paint_objects(QPainter& painter) const;
    void paint_outline(QPainter& painter) const;
    // The object under a section point (the smallest one), or null.
    objs_type* object_at(QPoint point) const;

    design_surface& owner_;
    TmrvPaintBox paint_box_{*this};
    int page_;
    int section_;
    TBorderpanel* top_strip_ = nullptr;
    TBorderpanel* bottom_strip_ = nullptr;
};

} // namespace morv
