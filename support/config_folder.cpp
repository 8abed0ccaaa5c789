/*
 * Works out the folder from the environment afresh on each call; a variable that is set but empty
 * counts as unset, and cleanPath drops a trailing slash before config_file adds its own.
 */
#include "config_folder.h"

#include <QDir>
#include <QStandardPaths>

namespace morv {

QString config_folder() {
    QString dir = qEnvironmentVariable("MORVANE_CONFIG_DIR");
    if (dir.isEmpty()) {
        QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
        if (base.isEmpty())
            base = QDir::homePath() + QStringLiteral("/.config");
        dir = base + QStringLiteral("/morvane");
    }
    QDir().mkpath(dir);
    return QDir::cleanPath(dir);
}

QString config_file(const QString& name) { return config_folder() + QLatin1Char('/') + name; }

} // namespace morv
