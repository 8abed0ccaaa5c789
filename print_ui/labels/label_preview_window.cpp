/*
 * Shows one label in a fixed-size modal window sized from the label's preview measures. The panel
 * redraws the label from the objects at each paint and keeps no picture of it, so what appears
 * follows their values at that moment.
 */
#include "label_preview_window.h"

#include "print/labels/label_drawing.h"
#include "print/labels/label_ports.h"

#include "platform_ui/dialog_host.h"

#include <QFrame>
#include <QPainter>
#include <QPushButton>

namespace morv {

namespace {

constexpr int panel_offset = 30;

// The panel paints the label with the objects' current values.
class label_panel : public QFrame {
public:
    explicit label_panel(QWidget* parent) : QFrame(parent) {
        setObjectName(QStringLiteral("label_panel"));
        setFrameShape(QFrame::Box);
        setAutoFillBackground(true);
        QPalette p = palette();
        p.setColor(QPalette::Window, Qt::white);
        setPalette(p);
    }

protected:
    void paintEvent(QPaintEvent* event) override {
        // The frame is painted first, so the label is drawn over it. The base call's own painter
        // has ended by then, as a widget takes one active painter at a time.
        QFrame::paintEvent(event);
        QPainter painter(this);
        draw_label_preview(painter);
    }
};

} // namespace

Tlabel_preview::Tlabel_preview(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Tlabel_preview"));
    setWindowTitle(QStringLiteral("MORVANE - wysiwyg"));
    const int width = label_preview_width();
    const int height = label_preview_height();
    panel_ = new label_panel(this);
    panel_->setGeometry(panel_offset, panel_offset, width, height);
    button_ = new QPushButton(QStringLiteral("ho pre-visto"), this);
    button_->setObjectName(QStringLiteral("btn_ok"));
    button_->setDefault(true);
    const QSize button = button_->sizeHint();
    // The window's client area: the panel with 30 pixels around it and the button's row
    // below (the caption is the window manager's).
    const int client_height = height + 2 * panel_offset + button.height();
    // The fixed size must be set before the button is placed, because this->width() below reads
    // it; the local width is the panel's alone. For a 200 by 100 label and an 80 by 25 button the
    // window is 260 by 185, free_top is 130 and free_height 55, so the button sits at 90, 145.
    setFixedSize(width + 2 * panel_offset, client_height);
    const int free_top = panel_offset + height;
    const int free_height = client_height - free_top;
    button_->setGeometry((this->width() - button.width()) / 2,
                         free_top + (free_height - button.height()) / 2, button.width(),
                         button.height());
    connect(button_, &QPushButton::clicked, this, &QDialog::accept);
}

bool show_label_preview_window(label_preview_request&) {
    Tlabel_preview window(nullptr);
    exec_dialog(window);
    // The preview has no outcome to report, so closing it in whatever way counts as shown.
    return true;
}

} // namespace morv
