#pragma once
// The label preview "MORVANE - wysiwyg": logical page 1 as one label on a bordered panel,
// drawn by the objects' print operation, and the button "ho pre-visto".

#include "print/labels/label_ports.h"

#include <QDialog>

class QPushButton;

namespace morv {

class Tlabel_preview : public QDialog {
    Q_OBJECT
public:
    explicit Tlabel_preview(QWidget* owner);
    QWidget* panel() const { return panel_; }
    QPushButton* button() const { return button_; }

private:
    QWidget* panel_ = nullptr;
    QPushButton* button_ = nullptr;
};

bool show_label_preview_window(label_preview_request& request);

} // namespace morv
