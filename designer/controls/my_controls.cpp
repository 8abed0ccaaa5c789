/*
 * Runs the checks of a form's input controls as the focus enters and leaves them. Entering an
 * edit, combo or check box stores its current value; leaving compares against it, asks the form's
 * validator, applies the rules for empty and invalid values where the control has them, then
 * writes the bound variable and notifies the form. A refusal puts the focus back through a queued
 * call, and the caller must stop on false. The memo differs: it checks and saves while the text
 * changes, and leaving it ends the series.
 */
#include "my_controls.h"

#include "objects/objects_manager.h"

#include "model/value_checks.h"
#include "support/data.h"
#include "support/error_messages.h"
#include "support/interaction.h"
#include "support/system_utils.h"
#include "support/time.h"

#include <QApplication>
#include <QBuffer>
#include <QKeyEvent>
#include <QPointer>
#include <QTimer>

#include <cmath>
#include <limits>

namespace morv {

namespace {

// Strips only spaces and tabs, unlike QString::trimmed(), which also drops line breaks and other
// white space.
QString trimmed_blanks(const QString& text) {
    qsizetype first = 0, last = text.size();
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    while (first < last && blank(text[first]))
        ++first;
    while (last > first && blank(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

bool numeric_kind(EDIT_FORMATI_TYPE kind) {
    return kind == EDIT_FORMATI_TYPE::fe_currency || kind == EDIT_FORMATI_TYPE::fe_float ||
           kind == EDIT_FORMATI_TYPE::fe_longint || kind == EDIT_FORMATI_TYPE::fe_integer;
}

// Gives the focus back to a control once the focus change that left it is over.
void focus_back(QWidget* control) {
    QPointer<QWidget> guard(control);
    // Queued for the event loop, because Qt is still moving the focus at this point. The control
    // may be deleted before then, hence the guarded pointer.
    QTimer::singleShot(0, control, [guard] {
        if (guard)
            guard->setFocus(Qt::OtherFocusReason);
    });
}

bool run_validate(input_checks& checks, QWidget* sender) {
    if (!checks.AAA_validate)
        return true;
    QString message;
    if (checks.AAA_validate(sender, message))
        return true;
    if (!message.isEmpty())
        show_message(message, QStringLiteral("Verifica"), mb::icon_information);
    return false;
}

// Digits with an optional sign after leading blanks, nothing else.
std::optional<long long> read_whole(const QString& text, int max_digits) {
    qsizetype i = 0;
    while (i < text.size() && (text[i] == QLatin1Char(' ') || text[i] == QLatin1Char('\t')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        negative = text[i++] == QLatin1Char('-');
    // An empty text or a lone sign has no digits and is not a number.
    if (i >= text.size())
        return std::nullopt;
    long long value = 0;
    int digits = 0;
    for (; i < text.size(); ++i) {
        // isDigit() also accepts digits of other scripts; the second test keeps only 0 to 9, which
        // the subtraction below relies on.
        if (!text[i].isDigit() || text[i].unicode() > '9')
            return std::nullopt;
        // Leading zeros count too. The callers allow 18 digits, so the value stays below 10^18 and
        // cannot overflow 64 bits. "-120" builds 1, 12, 120 and is negated at the end.
        if (++digits > max_digits)
            return std::nullopt;
        value = value * 10 + (text[i].unicode() - '0');
    }
    return negative ? -value : value;
}

} // namespace

QString empty_value_message() {
    return QStringLiteral("Carica un valore, per favore");
}

QString invalid_value_message() {
    return QStringLiteral("Carica un valore valido, per favore");
}

// The edit box.

TMyEdit::TMyEdit(QWidget* parent, EDIT_FORMATI_TYPE kind) : QLineEdit(parent), AAA_tipodato(kind) {
}

bool TMyEdit::valid_integer(const QString& text, std::int32_t* value) {
    const auto v = read_whole(text.left(30), 18);
    // The bounds stop one short of the largest 32-bit value and two short of the smallest:
    // 2147483646 passes, 2147483647 is refused. The output is written only on success.
    if (!v || *v < -2147483646LL || *v > 2147483646LL)
        return false;
    if (value)
        *value = std::int32_t(*v);
    return true;
}

bool TMyEdit::valid_for_kind(const QString& text) const {
    switch (AAA_tipodato) {
    case EDIT_FORMATI_TYPE::fe_generico:
        return true;
    case EDIT_FORMATI_TYPE::fe_integer:
        return valid_integer(text);
    case EDIT_FORMATI_TYPE::fe_longint:
        return read_whole(text.left(30), 18).has_value();
    case EDIT_FORMATI_TYPE::fe_float:
    case EDIT_FORMATI_TYPE::fe_currency: {
        const auto v = read_typed_number(trimmed_blanks(text));
        if (!v)
            return false;
        // More than two decimals are refused by looking for a fraction left after multiplying by
        // 100: 12.345 gives 1234.5, which is 0.5 from a whole number. The tolerance absorbs binary
        // rounding, so 12.34 passes.
        if (AAA_tipodato == EDIT_FORMATI_TYPE::fe_currency &&
            std::fabs(*v * 100 - std::round(*v * 100)) > 1e-6)
            return false;
        return true;
    }
    case EDIT_FORMATI_TYPE::fe_data: {
        cl_data date;
        return date.read(trimmed_blanks(text));
    }
    case EDIT_FORMATI_TYPE::fe_time: {
        cl_time time;
        return time.read(trimmed_blanks(text));
    }
    }
    return false;
}

bool TMyEdit::accepts_character(EDIT_FORMATI_TYPE kind, QChar c) {
    // Free text, dates and times take any character here and are judged on leaving.
    if (!numeric_kind(kind))
        return true;
    return c == QLatin1Char('\b') || c == QLatin1Char(',') || c == QLatin1Char('-') ||
           c == QLatin1Char('.') || (c >= QLatin1Char('0') && c <= QLatin1Char('9'));
}

// Writes the variables itself, because a text set by the program counts as unchanged and leave()
// would normally not store it.
void TMyEdit::set_integer(std::int32_t value) {
    set_text_by_program(QString::number(value));
    if (bound_integer_)
        *bound_integer_ = value;
    if (bound_short_)
        *bound_short_ = std::int16_t(value);
}

void TMyEdit::bind_integer(std::int32_t* variable, std::int16_t* short_variable) {
    bound_integer_ = variable;
    bound_short_ = short_variable;
    if (variable)
        set_text_by_program(QString::number(*variable));
}

void TMyEdit::set_text_by_program(const QString& text) {
    program_write_ = true;
    setText(text);
    // The new text becomes the reference for leave(), so it does not pass for an edit by the user.
    entered_ = text;
    program_write_ = false;
}

void TMyEdit::enter() {
    entered_ = text();
    if (select_all_on_enter)
        selectAll();
}

bool TMyEdit::refuse(const QString& message, const QString& caption) {
    show_message(message, caption, mb::icon_information);
    // When the focus returns, enter() stores the refused text as the starting value. This flag
    // keeps it counted as changed, so the next leave() still validates it and, once accepted,
    // writes and notifies.
    force_changed_ = true;
    focus_back(this);
    return false;
}

void TMyEdit::write_bound() {
    if (AAA_tipodato == EDIT_FORMATI_TYPE::fe_integer) {
        std::int32_t value = 0;
        // An empty or invalid text that the checks let through is stored as 0.
        if (!valid_integer(text(), &value))
            value = 0;
        if (bound_integer_)
            *bound_integer_ = value;
        if (bound_short_)
            *bound_short_ = std::int16_t(value);
    } else if (bound_number_) {
        *bound_number_ = read_typed_number(trimmed_blanks(text())).value_or(0);
    }
    if (bound_text_)
        *bound_text_ = text();
}

// The order is validator, empty value, kind, range, and the first refusal ends it with nothing
// written. Only the validator depends on a change: an untouched empty box is still refused unless
// AAA_CanBeVoid is set.
bool TMyEdit::leave() {
    const bool changed = force_changed_ || text() != entered_;
    if (changed && !run_validate(*this, this)) {
        focus_back(this);
        return false;
    }
    const QString caption = description.isEmpty() ? application_title() : description;
    if (trimmed_blanks(text()).isEmpty()) {
        if (!AAA_CanBeVoid)
            return refuse(empty_value_message(), caption);
        if (!AAA_ValueIfVoid.isEmpty())
            setText(AAA_ValueIfVoid);
    } else if (!AAA_CanBeInvalid) {
        if (!valid_for_kind(text()))
            return refuse(invalid_value_message(), caption);
        const auto value = read_typed_number(trimmed_blanks(text()));
        // A missing bound becomes the limit of double, so a range can be open on one side. A text
        // that does not read as a number skips the range.
        if (value && (minimum || maximum) &&
            !check_real(trimmed_blanks(text()), caption,
                        maximum.value_or(std::numeric_limits<double>::max()),
                        minimum.value_or(std::numeric_limits<double>::lowest()))) {
            force_changed_ = true;
            focus_back(this);
            return false;
        }
    }
    force_changed_ = false;
    if (changed)
        write_bound();
    // A form may call leave() before the focus moves, and the focus change then calls it again.
    // With the reference renewed, the second call finds no change and does not notify twice.
    entered_ = text();
    if (changed && !program_write_ && AAA_notify_modification)
        AAA_notify_modification(this);
    return true;
}

void TMyEdit::focusInEvent(QFocusEvent* e) {
    QLineEdit::focusInEvent(e);
    // A message shown by leave() can hand the focus back while leave() is still running; entering
    // then would overwrite the value it compares with.
    if (!leaving_)
        enter();
}

void TMyEdit::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    // Opening a popup such as the context menu, or switching windows, does not count as leaving
    // the box.
    if (e->reason() == Qt::PopupFocusReason || e->reason() == Qt::ActiveWindowFocusReason)
        return;
    leaving_ = true;
    leave();
    leaving_ = false;
}

void TMyEdit::keyPressEvent(QKeyEvent* e) {
    const QString typed = e->text();
    // Only printable characters are filtered, so shortcuts and editing keys pass. Pasted text does
    // not come this way, and "1-2" can be typed, so leave() still has to check the whole text.
    if (typed.size() == 1 && typed[0].isPrint() && !accepts_character(AAA_tipodato, typed[0])) {
        beep();
        e->accept();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

// The combo box.

TMyCombo::TMyCombo(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
}

void TMyCombo::enter() {
    entered_ = currentText();
}

bool TMyCombo::leave() {
    if (currentText() == entered_)
        return true;
    if (!run_validate(*this, this)) {
        focus_back(this);
        return false;
    }
    const QString caption = application_title();
    if (currentText().isEmpty()) {
        if (!AAA_CanBeVoid) {
            show_message(empty_value_message(), caption, mb::icon_information);
            focus_back(this);
            return false;
        }
        if (!AAA_ValueIfVoid.isEmpty())
            setEditText(AAA_ValueIfVoid);
    } else if (!AAA_CanBeInvalid && findText(currentText(), Qt::MatchFixedString) < 0) {
        // The search ignores case, so "roma" passes when the list holds "Roma"; only a text absent
        // from the list is refused.
        show_message(invalid_value_message(), caption, mb::icon_information);
        focus_back(this);
        return false;
    }
    if (bound_text_)
        *bound_text_ = currentText();
    entered_ = currentText();
    if (AAA_notify_modification)
        AAA_notify_modification(this);
    return true;
}

void TMyCombo::widen() {
    if (width() >= AAA_dropdownwidth)
        return;
    // The box's own place is saved only once, so widening twice does not record the widened size
    // as its own.
    if (own_width_ == 0) {
        own_width_ = width();
        own_left_ = x();
    }
    int left = x();
    if (QWidget* parent = parentWidget()) {
        // Shifts the box left to stay inside its parent: at 200, with a list width of 150 in a
        // parent 300 wide, it moves to 150. It never goes below 0.
        if (left + AAA_dropdownwidth > parent->width())
            left = std::max(0, parent->width() - AAA_dropdownwidth);
    }
    setGeometry(left, y(), AAA_dropdownwidth, height());
    raise();
}

void TMyCombo::narrow() {
    // A saved width of 0 means the box was not widened, so there is nothing to restore.
    if (own_width_ != 0) {
        setGeometry(own_left_, y(), own_width_, height());
        own_width_ = 0;
    }
    if (on_close_up)
        on_close_up();
}

void TMyCombo::showPopup() {
    // Must come first, since Qt sizes the list from the box.
    widen();
    QComboBox::showPopup();
}

void TMyCombo::hidePopup() {
    QComboBox::hidePopup();
    narrow();
}

void TMyCombo::focusInEvent(QFocusEvent* e) {
    QComboBox::focusInEvent(e);
    if (e->reason() != Qt::PopupFocusReason)
        enter();
}

void TMyCombo::focusOutEvent(QFocusEvent* e) {
    QComboBox::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason)
        leave();
}

void TMyCombo::keyPressEvent(QKeyEvent* e) {
    QComboBox::keyPressEvent(e);
    if (e->key() == Qt::Key_Delete && e->modifiers() == Qt::NoModifier && isEnabled() &&
        AAA_CanBeVoid) {
        setCurrentIndex(-1);
        setEditText(QString());
        // The clearing is stored and notified at once, so the reference is emptied too and leave()
        // does not report it again.
        entered_.clear();
        if (bound_text_)
            bound_text_->clear();
        if (AAA_notify_modification)
            AAA_notify_modification(this);
    }
}

// The check box.

TMyCheckBox::TMyCheckBox(const QString& text, QWidget* parent) : QCheckBox(text, parent) {
}

void TMyCheckBox::enter() {
    entered_ = isChecked();
}

bool TMyCheckBox::leave() {
    if (isChecked() == entered_)
        return true;
    if (!run_validate(*this, this)) {
        focus_back(this);
        return false;
    }
    if (AAA_notify_modification) {
        // Written before the call, so the handler already finds the new state in the variable.
        if (bound_)
            *bound_ = isChecked();
        entered_ = isChecked();
        AAA_notify_modification(this);
    }
    return true;
}

void TMyCheckBox::focusInEvent(QFocusEvent* e) {
    QCheckBox::focusInEvent(e);
    enter();
}

void TMyCheckBox::focusOutEvent(QFocusEvent* e) {
    QCheckBox::focusOutEvent(e);
    if (e->reason() != Qt::PopupFocusReason && e->reason() != Qt::ActiveWindowFocusReason)
        leave();
}

// The memo.

TMyMemo::TMyMemo(QWidget* parent) : QPlainTextEdit(parent) {
    connect(this, &QPlainTextEdit::textChanged, this, [this] {
        // setPlainText() emits textChanged as well; the flag keeps the program's own writes from
        // being saved and notified as edits.
        if (program_write_)
            return;
        marked_changed_ = true;
        changed();
    });
}

void TMyMemo::set_text_by_program(const QString& text) {
    program_write_ = true;
    setPlainText(text);
    program_write_ = false;
}

void TMyMemo::changed() {
    if (!marked_changed_)
        return;
    // Runs at each change, so a refused text leaves the stream with the last accepted one.
    if (!run_validate(*this, this))
        return;
    // The stream always holds the lines as they are; the form hears once per series.
    if (stream_) {
        // QBuffer ignores setData() while it is open. Lines are stored with CR LF ends in UTF-8,
        // and the stream is left closed.
        stream_->close();
        stream_->setData(toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n")).toUtf8());
    }
    if (notified_)
        return;
    notified_ = true;
    if (AAA_notify_modification)
        AAA_notify_modification(this);
}

bool TMyMemo::leave() {
    // Must run before the flags are cleared, since it does nothing without the change mark. It
    // gives a text refused earlier another chance to be saved.
    changed();
    // Leaving ends the series: the next change is told again.
    marked_changed_ = false;
    notified_ = false;
    return true;
}

void TMyMemo::focusOutEvent(QFocusEvent* e) {
    QPlainTextEdit::focusOutEvent(e);
    leave();
}

void TMyMemo::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        if (QWidget* form = window())
            form->close();
        return;
    }
    QPlainTextEdit::keyPressEvent(e);
}

bool leave_focused_control(QWidget* form) {
    QWidget* focused = QApplication::focusWidget();
    // Without a form, the focused control is checked wherever it is. No focus, or focus outside
    // the form, leaves nothing to refuse.
    if (!focused || (form && !form->isAncestorOf(focused)))
        return true;
    if (auto* edit = qobject_cast<TMyEdit*>(focused))
        return edit->leave();
    if (auto* box = qobject_cast<TMyCheckBox*>(focused))
        return box->leave();
    if (auto* memo = qobject_cast<TMyMemo*>(focused))
        return memo->leave();
    // An editable combo box has the focus in its line edit.
    for (QWidget* w = focused; w && w != form; w = w->parentWidget())
        if (auto* combo = qobject_cast<TMyCombo*>(w))
            return combo->leave();
    return true;
}

} // namespace morv
