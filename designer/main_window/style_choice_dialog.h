#pragma once
// The multiple-choice question of "Scegli": which part of the captured style to apply.

#include <QDialog>
#include <QStringList>

#include <vector>

class QButtonGroup;

namespace morv {

class style_choice_dialog : public QDialog {
    Q_OBJECT
public:
    // choices in order; enabled says which may be chosen; preselected is 1-based.
    style_choice_dialog(const QString& title, const QString& text, const QStringList& choices,
                        const std::vector<bool>& enabled, int preselected,
                        QWidget* parent = nullptr);
    // The 1-based choice, 0 when none is chosen.
    int choice() const;
    void set_choice(int choice);

private:
    QButtonGroup* group_ = nullptr;
};

} // namespace morv
