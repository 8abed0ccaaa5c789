#include "error_messages.h"

#include "config_folder.h"
#include "data.h"
#include "interaction.h"
#include "log_text.h"
#include "secrets.h"

#include <QDateTime>
#include <QFile>

#include <cstring>
#include <exception>

namespace morv {

namespace {

const QString crlf2 = QStringLiteral("\r\n\r\n");

} // namespace

QString current_exception_text() {
    const std::exception_ptr current = std::current_exception();
    if (!current)
        return {};
    try {
        std::rethrow_exception(current);
    } catch (const Error& e) {
        return e.text();
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        // The reporter itself: an exception of no known type is still named.
        return QStringLiteral("Eccezione sconosciuta");
    }
}

QString compose_error_text(const QString& message) {
    QString text = message;
    if (!text.isEmpty())
        text += crlf2;
    return text + current_exception_text();
}

QString error_log_path() {
    return config_file(QStringLiteral("runtime_errors.txt"));
}

void write_error_log_entry(const QString& text) {
    try {
        QFile file(error_log_path());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
            return;
        const QString entry = QStringLiteral("=== ") +
                              log_timestamp(QDateTime::currentDateTime(), false) +
                              QStringLiteral(" ===================\n") +
                              log_lines(masked_text(text)) + QLatin1Char('\n');
        file.write(entry.toUtf8());
    } catch (...) {
        // The entry is lost; the dialog still follows.
    }
}

int show_error(const QString& message, const QString& caption, unsigned flags) {
    // Masked once here: the log, the dialog, its copy and its e-mail all take this text.
    const QString text = masked_text(compose_error_text(message));
    if (flags == error_flags)
        write_error_log_entry(text);
    try {
        return ui().error_dialog(text, masked_text(caption), flags);
    } catch (...) {
        // The dialog could not be made or shown: the same text in a plain message box.
        return show_message(text, caption, flags);
    }
}

int show_message_no_beep(const QString& text, const QString& caption, unsigned flags) {
    return ui().message_box(masked_text(text), masked_text(caption), flags | mb::task_modal);
}

int show_message(const QString& text, const QString& caption, unsigned flags) {
    ui().beep();
    return show_message_no_beep(text, caption, flags);
}

QString system_error_text(int error_code) {
#if defined(__GLIBC__)
    // strerrordesc_np knows which codes have a text; strerror would invent "Unknown error".
    if (!strerrordesc_np(error_code))
        return QStringLiteral("Errore di sistema ") + QString::number(error_code);
#endif
    return QString::fromLocal8Bit(std::strerror(error_code));
}

int show_system_error(const QString& message, const QString& caption, unsigned flags,
                      int error_code) {
    QString text = message + crlf2;
    if (error_code != 0)
        text += system_error_text(error_code);
    return show_message(text, caption, flags);
}

void copy_to_clipboard(const QString& text) {
    ui().set_clipboard_text(text);
}

QString error_dialog_memo_text(const QString& text) {
    QString memo = text;
    memo.replace(QStringLiteral("[Sybase][ODBC Driver][Adaptive Server Anywhere]"),
                 QStringLiteral("\r\n"), Qt::CaseInsensitive);
    memo.replace(QStringLiteral("\r\nGeneral SQL error.\r\n"), QStringLiteral("\r\n"),
                 Qt::CaseInsensitive);
    return memo;
}

} // namespace morv
