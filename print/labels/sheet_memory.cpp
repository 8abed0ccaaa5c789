#include "sheet_memory.h"

#include "platform/settings_store.h"

#include <QCryptographicHash>

namespace morv {

namespace {

const QString sub_key = QStringLiteral("label sheets");

// Paths hold the store's separators: the key is a digest, the names are kept beside it
// so that the entry can be read by a person.
QString key_of(const QString& report_path, const QString& printer) {
    const QByteArray identity = (report_path + QLatin1Char('\n') + printer.toLower()).toUtf8();
    return QString::fromLatin1(
        QCryptographicHash::hash(identity, QCryptographicHash::Sha1).toHex());
}

} // namespace

int remembered_sheet_position(const QString& report_path, const QString& printer) {
    const QString key = key_of(report_path, printer);
    bool ok = false;
    const int queued =
        read_registry_string(sub_key, key, QStringLiteral("queued"), QStringLiteral("0"))
            .toInt(&ok);
    return ok && queued > 0 ? queued : 0;
}

void remember_sheet_position(const QString& report_path, const QString& printer, int queued) {
    const QString key = key_of(report_path, printer);
    write_registry_string(sub_key, key, QStringLiteral("report"), report_path);
    write_registry_string(sub_key, key, QStringLiteral("printer"), printer);
    write_registry_string(sub_key, key, QStringLiteral("queued"), QString::number(queued));
}

} // namespace morv
