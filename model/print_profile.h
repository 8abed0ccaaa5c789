#pragma once
#include <QString>

namespace morv {

// A named set of printer, tray and margins for a logical page.
class cl_print_profile {
public:
    explicit cl_print_profile(const QString& name = QStringLiteral("default"));

    QString name() const { return name_; }
    void set_name(const QString& name) { name_ = name.toLower(); }

    QString profile_printer;
    QString profile_tray;
    int device_mode = 0; // 0 "Nessuna", 1 "Sulla stampante indicata", 2 "Sempre (se possibile)"
    double margin_left = 1.0;
    double margin_top = 1.0;

    // The printer is used only when the mode is not 0.
    bool uses_printer() const { return device_mode != 0; }
    static QString device_mode_caption(int mode);
    static QString device_mode_note(int mode);

private:
    QString name_;
};

} // namespace morv
