#pragma once
// The error dialog of show_error: the full text in a read-only memo, the answer buttons
// chosen by the flags word, and commands to send the text by e-mail or copy it.
//
// Flags: bit 0 shows "&SI" and "&No" instead of "OK", bit 1 shows "Annulla", bit 8 makes
// "&No" and bit 9 "Annulla" default. Results: "OK" 1, "&SI" 6, "&No" 7, "Annulla" 2, and
// 0 when the window is closed by its frame.
//
// Buttons carry object names for tests: btn_si, btn_ok, btn_no, btn_annulla, btn_mail,
// btn_screen, btn_print, btn_copy; the memo is "memo".

#include <QDialog>

class QAbstractButton;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace morv {

class Tdlg_error_dialog : public QDialog {
    Q_OBJECT
public:
    Tdlg_error_dialog(QWidget* owner, unsigned flags, const QString& caption, const QString& text);

    // The code of the button that closed the dialog; 0 until one did.
    int result_code() const { return result_code_; }
    // Whether the dialog's rules make a button default (more than one may be: "OK" is
    // default whenever it is shown). Enter presses the first default of "&SI", "&No",
    // "Annulla", else "OK".
    bool is_default(const QAbstractButton* button) const;

protected:
    // The dialog sees the keys before its controls: Enter, Esc, S and N.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_layout();
    void apply_flags();
    void press(int code);
    QPushButton* enter_button() const;
    void send_by_mail();
    void copy_text();

    unsigned flags_;
    QString caption_;
    QString text_;
    int result_code_ = 0;

    bool si_shown_ = false;
    bool no_shown_ = false;
    bool annulla_shown_ = false;
    bool ok_shown_ = false;
    bool si_default_ = false;
    bool no_default_ = false;
    bool annulla_default_ = false;

    // Borrowed: the dialog owns its widgets.
    QPlainTextEdit* memo_ = nullptr;
    QPushButton* btn_si_ = nullptr;
    QPushButton* btn_ok_ = nullptr;
    QPushButton* btn_no_ = nullptr;
    QPushButton* btn_annulla_ = nullptr;
    QToolButton* btn_mail_ = nullptr;
    QToolButton* btn_screen_ = nullptr;
    QToolButton* btn_print_ = nullptr;
    QToolButton* btn_copy_ = nullptr;
};

} // namespace morv
