/*
 * Writes the complete new content to a temporary file beside the target, then renames it over the
 * target, so the path leads to either the old content or the new. A failed write, sync or rename
 * throws, and the temporary file's destructor then cleans up.
 */
#include "report_file_atomic.h"

#include "support/errors.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace morv {

namespace {

[[noreturn]] void fail(const QString& what, const QString& path, int code) {
    throw Error(what + QStringLiteral(" <") + path + QStringLiteral(">: ") +
                QString::fromLocal8Bit(std::strerror(code)));
}

} // namespace

void write_file_replacing(const QString& path, const QByteArray& data,
                          const std::function<void()>& before_replace) {
    const QFileInfo info(path);
    // The new file keeps the permissions of the one it replaces.
    const QFile::Permissions permissions = info.exists() ? QFile::permissions(path)
                                                         : QFile::ReadOwner | QFile::WriteOwner |
                                                               QFile::ReadUser | QFile::WriteUser |
                                                               QFile::ReadGroup | QFile::ReadOther;

    // In the target's own folder because rename cannot cross file systems.
    QTemporaryFile temp(info.absolutePath() + QStringLiteral("/.") + info.fileName() +
                        QStringLiteral(".XXXXXX"));
    if (!temp.open())
        fail(QStringLiteral("Impossibile creare il file temporaneo accanto a"), path, errno);
    if (temp.write(data) != data.size() || !temp.flush())
        fail(QStringLiteral("Errore di scrittura del file"), temp.fileName(), errno);
    // flush only hands the data to the system; without fsync, a crash after the rename could leave
    // the final name on incomplete data.
    if (::fsync(temp.handle()) != 0)
        fail(QStringLiteral("Errore di scrittura del file"), temp.fileName(), errno);
    temp.setPermissions(permissions);

    if (before_replace)
        before_replace();

    // std::rename overwrites an existing target, which QFile::rename refuses to do.
    if (std::rename(QFile::encodeName(temp.fileName()).constData(),
                    QFile::encodeName(info.absoluteFilePath()).constData()) != 0)
        fail(QStringLiteral("Impossibile sostituire il file"), path, errno);
    // The temporary name is gone after the rename, so the destructor has nothing left to delete.
    temp.setAutoRemove(false);
}

} // namespace morv
