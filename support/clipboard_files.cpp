/*
 * Copies a text file to the clipboard and clipboard text to a file, with Windows-1252 as the
 * encoding on the file side. Both directions turn any exception into a message and a beep and then
 * leave through abandon(), so a caller does not see the original exception.
 */
#include "clipboard_files.h"

#include "cp1252.h"
#include "error_messages.h"
#include "file_save.h"
#include "interaction.h"
#include "system_utils.h"

#include <QFile>

#include <algorithm>

namespace morv {

namespace {

constexpr qint64 block_size = 8192;

Error short_transfer() {
    return Error(QStringLiteral("Errore FC-124 durante la lettura della clipboard"));
}

Error cannot_open(const QString& file_name, const QFile& file) {
    return Error(QStringLiteral("Impossibile aprire il file ") + file_name + QStringLiteral(": ") +
                 file.errorString());
}

QByteArray read_whole(const QString& file_name) {
    QFile file(file_name);
    if (!file.open(QIODevice::ReadOnly))
        throw cannot_open(file_name, file);
    const qint64 size = file.size();
    QByteArray bytes;
    bytes.reserve(size);
    while (bytes.size() < size) {
        // The last block asks only for what is left: 20000 bytes are read as 8192, 8192 and 3616.
        const qint64 wanted = std::min(block_size, size - bytes.size());
        const QByteArray block = file.read(wanted);
        // A block shorter than asked, for example when the file shrinks during reading, raises an
        // error, so no partial text reaches the clipboard.
        if (block.size() != wanted)
            throw short_transfer();
        bytes += block;
    }
    return bytes;
}

// Through the one save routine: the file is replaced whole, never written in place.
void write_whole(const QString& file_name, const QByteArray& bytes) {
    save_file(file_name, bytes);
}

// Called inside the catch blocks, so the exception is still current while the error is shown.
[[noreturn]] void report_and_abandon() {
    show_error(QString(), QStringLiteral("Clipboard"), error_flags);
    beep(1);
    abandon();
}

} // namespace

void file_to_clipboard(const QString& file_name) {
    try {
        const QByteArray bytes = read_whole(file_name);
        // The text ends at the first zero byte, as a zero-terminated clipboard text does.
        const qsizetype zero = bytes.indexOf('\0');
        copy_to_clipboard(from_cp1252(zero < 0 ? bytes : bytes.left(zero)));
    } catch (...) {
        report_and_abandon();
    }
}

void clipboard_to_file(const QString& file_name) {
    try {
        // Without text on the clipboard the file is not touched, neither created nor emptied.
        if (!ui().clipboard_has_text())
            return;
        write_whole(file_name, to_cp1252(ui().clipboard_text()));
    } catch (...) {
        report_and_abandon();
    }
}

} // namespace morv
