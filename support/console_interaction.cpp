/*
 * Talks to the user of a command-line host: text goes out on stderr, answers come in as lines from
 * standard input, and stdout is left alone. message_box and error_dialog share the private ask,
 * which differs between them only in how the flags are turned into buttons and a default. Without
 * a terminal nothing is read: ask and choose return their default, and edit_form reports a cancel.
 */
#include "console_interaction.h"

#include "secrets.h"

#include <QTextStream>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

namespace morv {

namespace {

bool stdin_is_terminal() {
    return ::isatty(STDIN_FILENO) == 1;
}

// The labels double as the words a reply is matched against in ask, so two buttons offered
// together need different beginnings. A code without a label shows as its number.
QString label_of(int result) {
    switch (result) {
    case answer::ok:
        return QStringLiteral("OK");
    case answer::cancel:
        return QStringLiteral("Annulla");
    case answer::yes:
        return QStringLiteral("Si");
    case answer::no:
        return QStringLiteral("No");
    default:
        return QString::number(result);
    }
}

// Terminal line ends: the system's texts use CR LF. No secret reaches the terminal.
QString for_terminal(QString text) {
    return masked_text(text.replace(QLatin1String("\r\n"), QLatin1String("\n")));
}

} // namespace

int ConsoleInteraction::ask(const QString& text, const QString& caption, unsigned flags,
                            bool error_dialog_buttons) {
    QTextStream err(stderr);
    if (!caption.isEmpty())
        err << for_terminal(caption) << ": ";
    err << for_terminal(text) << Qt::endl;

    std::vector<int> buttons = buttons_of(flags);
    int fallback = default_answer_of(flags);
    // Error dialogs read the flags as separate bits: 0x1 gives yes/no instead of OK, 0x2 adds
    // cancel. The first button is the default unless 0x100 or 0x200 moves it to a button that is
    // present. Flags 0x203 give Si/No/Annulla with Annulla as default; 0x200 alone leaves just OK.
    if (error_dialog_buttons) {
        buttons.clear();
        if (flags & 0x1) {
            buttons = {answer::yes, answer::no};
        } else {
            buttons = {answer::ok};
        }
        if (flags & 0x2)
            buttons.push_back(answer::cancel);
        fallback = buttons.front();
        if ((flags & 0x1) && (flags & 0x100))
            fallback = answer::no;
        else if ((flags & 0x2) && (flags & 0x200))
            fallback = answer::cancel;
    }
    if (buttons.size() < 2 || !stdin_is_terminal())
        return fallback;

    QTextStream in(stdin);
    for (;;) {
        err << "[";
        for (std::size_t i = 0; i < buttons.size(); ++i)
            err << (i ? "/" : "") << label_of(buttons[i]);
        err << "] (" << label_of(fallback) << ") " << Qt::flush;
        const QString line = in.readLine();
        // A null line means end of input, while Enter alone gives an empty line; both take the
        // default, and without this test the loop would never end.
        if (line.isNull())
            return fallback;
        const QString reply = line.trimmed();
        if (reply.isEmpty())
            return fallback;
        // Any beginning of a label will do, in either case: "s" picks "Si", "ann" picks "Annulla".
        // A reply that fits no label brings the prompt back.
        for (int b : buttons)
            if (label_of(b).startsWith(reply, Qt::CaseInsensitive))
                return b;
    }
}

int ConsoleInteraction::message_box(const QString& text, const QString& caption, unsigned flags) {
    return ask(text, caption, flags, false);
}

int ConsoleInteraction::choose(const QString& text, const QString& caption,
                               const QStringList& buttons, int default_index, Icon) {
    QTextStream err(stderr);
    if (!caption.isEmpty())
        err << for_terminal(caption) << ": ";
    err << for_terminal(text) << Qt::endl;
    if (buttons.isEmpty())
        return -1;
    // The empty list has to be ruled out first, since clamp needs a lower bound no greater than
    // the upper one. With three buttons a default of 7 becomes 2 and -1 becomes 0.
    const int fallback = std::clamp(default_index, 0, int(buttons.size()) - 1);
    if (!stdin_is_terminal())
        return fallback;
    QTextStream in(stdin);
    for (;;) {
        for (int i = 0; i < buttons.size(); ++i)
            err << "  " << (i + 1) << ") " << QString(buttons[i]).remove(QLatin1Char('&')) << '\n';
        err << "(" << (fallback + 1) << ") " << Qt::flush;
        const QString line = in.readLine();
        // End of input gives -1 here, not the default as in ask.
        if (line.isNull())
            return -1;
        if (line.trimmed().isEmpty())
            return fallback;
        bool ok = false;
        const int n = line.trimmed().toInt(&ok);
        if (ok && n >= 1 && n <= buttons.size())
            return n - 1;
    }
}

int ConsoleInteraction::error_dialog(const QString& text, const QString& caption, unsigned flags) {
    return ask(text, caption, flags, true);
}

// Values are stored field by field as they are read, so a form cut short by end of input returns
// false with the earlier fields already changed. An empty line keeps the current value; a
// max_length of 0 or less means no limit.
bool ConsoleInteraction::edit_form(const QString& title, std::vector<FormField>& fields) {
    if (!stdin_is_terminal())
        return false;
    QTextStream err(stderr);
    QTextStream in(stdin);
    err << title << Qt::endl;
    for (auto& field : fields) {
        err << field.label << " [" << (field.secret ? secret_mask() : field.value)
            << "]: " << Qt::flush;
        const QString line = in.readLine();
        if (line.isNull())
            return false;
        if (!line.isEmpty())
            field.value = field.max_length > 0 ? line.left(field.max_length) : line;
    }
    return true;
}

bool ConsoleInteraction::ask(window_request&) {
    // A window cannot be shown to a command-line host: its question counts as cancelled.
    return false;
}

void ConsoleInteraction::beep() {
    std::fputc('\a', stderr);
    std::fflush(stderr);
}

} // namespace morv
