/*
 * Builds the error window, turns the flags word into visible and default buttons, and reports
 * which answer closed it. The constructor lays out the widgets first, because applying the flags
 * and installing the key filter both need them to exist. Clicks on the answer buttons and the
 * handled keys end in press, which records the code and closes the dialog. The mail and copy
 * commands leave it open and work on the original text, not on what the memo shows.
 */
#include "error_dialog.h"

#include "platform/smtp_mailer.h"
#include "support/error_messages.h"
#include "support/errors.h"
#include "support/hourglass.h"
#include "support/interaction.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace morv {

namespace {

const char* const mail_question = "Vuoi inviare il messaggio di errore per e-mail?";
const char* const copied_notice =
    "Messaggio di errore copiato negli appunti.\r\n\r\nUsa CTRL+V per "
    "incollarlo in un'altra applicazione.";

QPushButton* answer_button(QWidget* parent, const char* caption, const char* name, int width) {
    auto* button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromLatin1(name));
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(19);
    font.setBold(true);
    button->setFont(font);
    button->setFixedSize(width, 35);
    // Push buttons in a QDialog are auto-default unless told otherwise, and the default would then
    // follow the focus. Turning that off keeps the drawn default on the button enter_button picks.
    button->setAutoDefault(false);
    return button;
}

QToolButton* command_button(QWidget* parent, const char* caption, const char* name,
                            const QIcon& glyph) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(QString::fromUtf8(caption));
    button->setIcon(glyph);
    button->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    button->setFixedHeight(47);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

QIcon themed(const char* name, QStyle::StandardPixmap fallback, const QStyle* style) {
    // The style's standard icon is used when the desktop's icon theme lacks the named one.
    return QIcon::fromTheme(QString::fromLatin1(name), style->standardIcon(fallback));
}

} // namespace

Tdlg_error_dialog::Tdlg_error_dialog(QWidget* owner, unsigned flags, const QString& caption,
                                     const QString& text)
    : QDialog(owner), flags_(flags), caption_(caption), text_(text) {
    setWindowTitle(caption);
    QFont bold = font();
    bold.setBold(true);
    setFont(bold);
    resize(523, 279);
    build_layout();
    apply_flags();

    QString shown = error_dialog_memo_text(text_);
    // Only the displayed copy gets bare line feeds; text_ keeps its own line ends for the mail and
    // the clipboard.
    shown.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    memo_->setPlainText(shown);

    installEventFilter(this);
    // The search is recursive, so it reaches the buttons inside the panel and the memo's inner
    // widgets. It covers only widgets that exist now: one added later would handle its keys before
    // the dialog saw them.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

void Tdlg_error_dialog::build_layout() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("memo"));
    memo_->setReadOnly(true);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff); // long lines wrap
    QPalette pale = memo_->palette();
    pale.setColor(QPalette::Base, QColor(240, 251, 255));
    memo_->setPalette(pale);
    // The memo has the only stretch in this layout and the button panel a fixed height, so
    // resizing the window grows or shrinks the text area.
    layout->addWidget(memo_, 1);

    auto* panel = new QWidget(this);
    panel->setFixedHeight(108);
    auto* rows = new QVBoxLayout(panel);
    rows->setContentsMargins(6, 4, 6, 4);
    rows->setSpacing(4);

    auto* answers = new QHBoxLayout;
    btn_si_ = answer_button(panel, "&SI", "btn_si", 111);
    btn_ok_ = answer_button(panel, "OK", "btn_ok", 121);
    btn_no_ = answer_button(panel, "&No", "btn_no", 111);
    btn_annulla_ = answer_button(panel, "Annulla", "btn_annulla", 111);
    for (QPushButton* b : {btn_si_, btn_ok_, btn_no_, btn_annulla_})
        answers->addWidget(b);
    answers->addStretch(1);
    auto* icon = new QLabel(panel);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(32, 32));
    icon->setFixedSize(32, 32);
    answers->addWidget(icon);
    rows->addLayout(answers);

    auto* commands = new QHBoxLayout;
    const QStyle* s = style();
    btn_mail_ = command_button(panel, "invia errore via e-mail", "btn_mail",
                               themed("mail-send", QStyle::SP_ArrowForward, s));
    btn_screen_ = command_button(panel, "invia schermata", "btn_screen",
                                 themed("camera-photo", QStyle::SP_DesktopIcon, s));
    btn_print_ = command_button(panel, "stampa", "btn_print",
                                themed("document-print", QStyle::SP_FileIcon, s));
    btn_copy_ = command_button(panel, "copia testo", "btn_copy",
                               themed("edit-copy", QStyle::SP_FileDialogDetailedView, s));
    for (QToolButton* b : {btn_mail_, btn_screen_, btn_print_, btn_copy_})
        commands->addWidget(b);
    btn_screen_->setEnabled(false);
    btn_print_->setEnabled(false);
    rows->addLayout(commands);
    layout->addWidget(panel);

    connect(btn_ok_, &QPushButton::clicked, this, [this] { press(answer::ok); });
    connect(btn_si_, &QPushButton::clicked, this, [this] { press(answer::yes); });
    connect(btn_no_, &QPushButton::clicked, this, [this] { press(answer::no); });
    connect(btn_annulla_, &QPushButton::clicked, this, [this] { press(answer::cancel); });
    connect(btn_mail_, &QToolButton::clicked, this, [this] { send_by_mail(); });
    connect(btn_copy_, &QToolButton::clicked, this, [this] { copy_text(); });
}

void Tdlg_error_dialog::apply_flags() {
    si_shown_ = flags_ & 0x1;
    no_shown_ = si_shown_;
    annulla_shown_ = flags_ & 0x2;
    ok_shown_ = !si_shown_;
    // A default bit counts only if its button is shown. For example, 0x103 shows "&SI", "&No" and
    // "Annulla" with "&No" default, while 0x100 alone shows just "OK" and the bit is ignored. With
    // 0x303 both "&No" and "Annulla" are marked default and "&SI" is not.
    no_default_ = no_shown_ && (flags_ & 0x100);
    annulla_default_ = annulla_shown_ && (flags_ & 0x200);
    si_default_ = si_shown_ && !no_default_ && !annulla_default_;

    btn_si_->setVisible(si_shown_);
    btn_no_->setVisible(no_shown_);
    btn_annulla_->setVisible(annulla_shown_);
    btn_ok_->setVisible(ok_shown_);
    // Qt draws one default button: the one Enter presses.
    enter_button()->setDefault(true);
}

// Answers from the stored rules rather than from Qt's default property, which marks a single
// button. With 0x202 both "OK" and "Annulla" are reported as default.
bool Tdlg_error_dialog::is_default(const QAbstractButton* button) const {
    if (button == btn_si_)
        return si_default_;
    if (button == btn_no_)
        return no_default_;
    if (button == btn_annulla_)
        return annulla_default_;
    if (button == btn_ok_)
        return ok_shown_;
    return false;
}

// The order settles ties: 0x303 gives "&No", 0x202 gives "Annulla". Whenever "&SI" is shown, one
// of the three flags is set, so the fall through to "OK" happens only when "OK" is visible.
QPushButton* Tdlg_error_dialog::enter_button() const {
    if (si_default_)
        return btn_si_;
    if (no_default_)
        return btn_no_;
    if (annulla_default_)
        return btn_annulla_;
    return btn_ok_;
}

void Tdlg_error_dialog::press(int code) {
    // Stored before done() so that code reacting to the close already sees it. Closing by the
    // frame does not come through here and leaves the 0.
    result_code_ = code;
    done(code);
}

bool Tdlg_error_dialog::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const auto* key = static_cast<QKeyEvent*>(event);
    // Shift and Alt are left out of the mask, so a capital S still counts as the letter.
    const Qt::KeyboardModifiers chord = key->modifiers() & (Qt::ControlModifier | Qt::MetaModifier);
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Enter goes to the default button even when another button has the focus; returning true
        // keeps the key from the focused control.
        enter_button()->click();
        return true;
    // Handled here because QDialog's own Esc would reject the dialog without recording a code.
    case Qt::Key_Escape:
        // "OK" answers Esc even when it is hidden (in a "&SI"/"&No" dialog).
        press(annulla_shown_ ? answer::cancel : answer::ok);
        return true;
    case Qt::Key_S:
        if (chord)
            break; // Ctrl+S and the like are not the letter
        // The letter is swallowed even when its button is hidden, and then does nothing.
        if (si_shown_)
            press(answer::yes);
        return true;
    case Qt::Key_N:
        if (chord)
            break;
        if (no_shown_)
            press(answer::no);
        return true;
    default:
        break;
    }
    // Other keys and Ctrl chords go on to the control, so scrolling and copying a selection in the
    // memo still work.
    return QDialog::eventFilter(watched, event);
}

void Tdlg_error_dialog::send_by_mail() {
    if (show_message(QString::fromUtf8(mail_question), caption_, 35) != answer::yes)
        return;
    try {
        QString recipient;
        {
            // The inner block ends the wait cursor's life before the confirmation opens; recipient
            // is declared outside it to survive. If sending throws, unwinding ends it before the
            // handler shows its message.
            WaitCursor busy;
            recipient = send_error_report(caption_, text_);
        }
        show_message(QStringLiteral("Messaggio di errore inviato a %1.").arg(recipient), caption_,
                     mb::icon_information);
    } catch (const Error& e) {
        show_message(e.text(), QStringLiteral("Mail"), mb::icon_error);
    }
}

void Tdlg_error_dialog::copy_text() {
    // Takes the whole text whatever is selected in the memo, with the caption and a blank line
    // above it.
    copy_to_clipboard(caption_ + QStringLiteral("\r\n\r\n") + text_);
    show_message(QString::fromUtf8(copied_notice), caption_, mb::icon_information);
}

} // namespace morv
