/*
 * Turns a name with Windows separators into the path of a file that exists. The search converts
 * the name and sets its extension, then tries its candidates in order through the case-insensitive
 * lookup and stops at the first hit. An empty string means "not found" at each step, so callers
 * test the result with isEmpty().
 */
#include "path_lookup.h"

#include <QDir>
#include <QFileInfo>

namespace morv {

QString from_windows_path(const QString& name) {
    QString path = name;
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // What follows the drive is kept as it is, so "C:a.mrv" becomes the relative "a.mrv".
    if (path.size() >= 2 && path[1] == QLatin1Char(':') && path[0].isLetter())
        path.remove(0, 2);
    return path;
}

QString existing_file(const QString& path) {
    if (path.isEmpty())
        return {};
    const QFileInfo exact(path);
    if (exact.isFile())
        return path;
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // The folder keeps its slash, so folder + entry needs no separator and a bare name comes back
    // bare.
    const QString folder = slash < 0 ? QString() : path.left(slash + 1);
    const QString file_name = path.mid(slash + 1);
    if (file_name.isEmpty())
        return {};
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString& entry : entries)
        if (entry.compare(file_name, Qt::CaseInsensitive) == 0)
            return folder + entry;
    return {};
}

QString with_extension(const QString& name, const QString& extension) {
    if (extension.isEmpty())
        return name;
    const QString ext =
        extension.startsWith(QLatin1Char('.')) ? extension : QLatin1Char('.') + extension;
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // A dot in a folder name does not count: "v1.2/list" gets the extension appended. For "a.mrv"
    // 5 - 1 - 1 gives 3, so "mrv" is replaced; "a.html" gives 4 and is appended to.
    if (dot > slash && name.size() - dot - 1 <= 3)
        return name.left(dot) + ext;
    return name + ext;
}

QString find_file_on_path_list(const QString& name, const QString& list, const QString& extension) {
    const QString given = with_extension(from_windows_path(name), extension);
    if (given.isEmpty())
        return {};
    const QString bare = given.mid(given.lastIndexOf(QLatin1Char('/')) + 1);
    if (given.contains(QLatin1Char('/'))) {
        const QString found = existing_file(given);
        if (!found.isEmpty())
            return found;
    }
    const QStringList folders = list.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (QString folder : folders) {
        folder = from_windows_path(folder.trimmed());
        if (folder.isEmpty())
            continue;
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        // A name that is already absolute is not glued onto a folder.
        if (!given.startsWith(QLatin1Char('/'))) {
            const QString found = existing_file(folder + given);
            if (!found.isEmpty())
                return found;
        }
        // Also reached for an absolute name: "/old/a.mrv" is still looked for as "a.mrv" in the
        // listed folders.
        const QString found = existing_file(folder + bare);
        if (!found.isEmpty())
            return found;
    }
    return existing_file(bare);
}

} // namespace morv
