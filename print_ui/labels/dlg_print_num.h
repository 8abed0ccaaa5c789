#pragma once
// The print count dialog "Stampa": "n° di copie", a positive whole number; OK only while
// the field holds one.

#include "print/labels/label_ports.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace morv {

class Tdlg_print_num : public QDialog {
    Q_OBJECT
public:
    explicit Tdlg_print_num(QWidget* owner);
    // The number typed, 0 when the field holds no positive whole number.
    int count() const;

private:
    void typed();

    QLineEdit* number_ = nullptr;
    QPushButton* ok_ = nullptr;
};

bool show_print_count(print_count_request& request);

} // namespace morv
