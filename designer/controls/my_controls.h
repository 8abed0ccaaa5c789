#pragma once
// The input controls every dialog builds its forms from: an edit box, a combo box, a
// memo and a check box that remember their value on entering and, on leaving, check it
// and tell the form whether it changed; they can refuse an empty or an invalid value and
// write their value straight into a variable of the caller. TMyBitBtn, TMyLabel and
// TMyPanel are the plain button, label and panel of the family.
//
// A refused value shows its message, keeps the focus on the control and makes leave()
// answer false: a form asks leave_focused_control() before acting on a button or a page
// change, and does nothing when it is refused.

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <optional>

class QBuffer;

namespace morv {

// The kinds of value of an edit box.
enum class EDIT_FORMATI_TYPE {
    fe_generico, // free text
    fe_currency, // an amount: a number with up to two decimals
    fe_float,    // a number; with a range, a measure in centimetres
    fe_data,     // a date as users type it (ddmmyy, d/m/yy, dd/mm/yyyy...)
    fe_time,     // a time of day
    fe_longint,  // a whole number of 64 bits
    fe_integer,  // a whole number of 32 bits
};

// "Carica un valore, per favore" and "Carica un valore valido, per favore".
QString empty_value_message();
QString invalid_value_message();

// The published services shared by the family.
struct input_checks {
    bool AAA_CanBeVoid = false;
    bool AAA_CanBeInvalid = false;
    // Put in place of an empty value on leaving (at most 30 characters).
    QString AAA_ValueIfVoid;
    bool AAA_NeedNotifyModification = false;
    // Called when the control is left with a changed value.
    std::function<void(QWidget* sender)> AAA_notify_modification;
    // Called before the other checks when the value changed; false refuses the value and
    // the message, when not empty, is shown captioned "Verifica".
    std::function<bool(QWidget* sender, QString& message)> AAA_validate;

    void set_value_if_void(const QString& text) { AAA_ValueIfVoid = text.left(30); }
};

class TMyEdit : public QLineEdit, public input_checks {
    Q_OBJECT
public:
    explicit TMyEdit(QWidget* parent = nullptr,
                     EDIT_FORMATI_TYPE kind = EDIT_FORMATI_TYPE::fe_generico);

    EDIT_FORMATI_TYPE AAA_tipodato = EDIT_FORMATI_TYPE::fe_generico;
    bool select_all_on_enter = false;
    // A measure's range (fe_float, fe_currency): a value outside it is refused with the
    // range message, captioned with the description.
    std::optional<double> minimum;
    std::optional<double> maximum;
    QString description;

    // Shows a value in decimal and writes it into the bound integers, without notifying.
    void set_integer(std::int32_t value);
    // Binds a 32-bit integer and shows its current value.
    void bind_integer(std::int32_t* variable, std::int16_t* short_variable = nullptr);
    void bind_text(QString* variable) { bound_text_ = variable; }
    void bind_number(double* variable) { bound_number_ = variable; }
    // Writes a text as the program, without a change notification.
    void set_text_by_program(const QString& text);

    // Entering and leaving, as focus changes run them.
    void enter();
    bool leave();

    // Whether a text is a valid value of the kind (the number read for numbers).
    static bool valid_integer(const QString& text, std::int32_t* value = nullptr);
    bool valid_for_kind(const QString& text) const;
    // Typing: the numeric kinds accept only digits, ",", "-", "." and Backspace.
    static bool accepts_character(EDIT_FORMATI_TYPE kind, QChar c);

protected:
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    bool refuse(const QString& message, const QString& caption);
    void write_bound();

    QString entered_;
    bool force_changed_ = false;
    bool program_write_ = false;
    bool leaving_ = false;
    std::int32_t* bound_integer_ = nullptr;
    std::int16_t* bound_short_ = nullptr;
    QString* bound_text_ = nullptr;
    double* bound_number_ = nullptr;
};

class TMyCombo : public QComboBox, public input_checks {
    Q_OBJECT
public:
    explicit TMyCombo(QWidget* parent = nullptr);

    // The width the box takes while its list is open (0: its own).
    int AAA_dropdownwidth = 0;
    void bind_text(QString* variable) { bound_text_ = variable; }
    // Called after the list closed and the box has its own size again.
    std::function<void()> on_close_up;

    void enter();
    bool leave();

    void showPopup() override;
    void hidePopup() override;
    // Widening and narrowing as opening and closing the list do.
    void widen();
    void narrow();

protected:
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    QString entered_;
    QString* bound_text_ = nullptr;
    int own_width_ = 0;
    int own_left_ = 0;
};

class TMyCheckBox : public QCheckBox, public input_checks {
    Q_OBJECT
public:
    explicit TMyCheckBox(const QString& text = {}, QWidget* parent = nullptr);

    void bind_bool(bool* variable) { bound_ = variable; }
    void enter();
    bool leave();

protected:
    void focusInEvent(QFocusEvent*) override;
    void focusOutEvent(QFocusEvent*) override;

private:
    bool entered_ = false;
    bool* bound_ = nullptr;
};

class TMyMemo : public QPlainTextEdit, public input_checks {
    Q_OBJECT
public:
    explicit TMyMemo(QWidget* parent = nullptr);

    // The lines are saved into the stream once per series of changes.
    void bind_stream(QBuffer* stream) { stream_ = stream; }
    void set_text_by_program(const QString& text);
    bool leave();

protected:
    void focusOutEvent(QFocusEvent*) override;
    void keyPressEvent(QKeyEvent*) override;

private:
    void changed();
    bool program_write_ = false;
    bool marked_changed_ = false;
    bool notified_ = false;
    QBuffer* stream_ = nullptr;
};

class TMyBitBtn : public QPushButton {
    Q_OBJECT
public:
    using QPushButton::QPushButton;
};

class TMyLabel : public QLabel {
    Q_OBJECT
public:
    using QLabel::QLabel;
};

class TMyPanel : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
};

// Runs the leaving checks of the control of a form that has the focus; false when it
// refused its value (the form then abandons the action).
bool leave_focused_control(QWidget* form);

} // namespace morv
