#include "data/engines/odbc_log_file.h"

#include "platform/ini_file.h"

#include <QDir>
#include <QFile>

namespace morv {

QStringList odbc_ini_files() {
    const QString system_dir = qEnvironmentVariable("ODBCSYSINI");
    const QString user_file = qEnvironmentVariable("ODBCINI");
    return {system_dir.isEmpty() ? QStringLiteral("/etc/odbc.ini")
                                 : system_dir + QStringLiteral("/odbc.ini"),
            user_file.isEmpty() ? QDir::homePath() + QStringLiteral("/.odbc.ini") : user_file};
}

QString morvane_log_file_path() {
    for (const QString& path : odbc_ini_files()) {
        if (!QFile::exists(path))
            continue;
        const QString database =
            IniFile(path)
                .read_string(QStringLiteral("MORVANE"), QStringLiteral("DATABASE"))
                .trimmed();
        if (!database.isEmpty())
            return transaction_log_name(database);
    }
    return {};
}

QString transaction_log_name(const QString& database_file) {
    // Only a dot of the file's own name starts its extension: a dot in a folder name
    // would make the log name point at another file.
    const qsizetype slash = std::max(database_file.lastIndexOf(QLatin1Char('/')),
                                     database_file.lastIndexOf(QLatin1Char('\\')));
    const qsizetype dot = database_file.lastIndexOf(QLatin1Char('.'));
    if (dot <= slash)
        return {};
    return database_file.left(dot + 1) + QStringLiteral("LOG");
}

void delete_morvane_log_file() {
    try {
        const QString path = morvane_log_file_path();
        if (!path.isEmpty())
            QFile::remove(path);
    } catch (...) {
        // Deleting the log is a courtesy: nothing may stop the shut-down.
    }
}

} // namespace morv
