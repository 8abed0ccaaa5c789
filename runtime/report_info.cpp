/*
 * Finds reports along a search path, reads their descriptions, lets the user browse for one and
 * builds the version text. Browsing starts from the current name and turns the chosen file back
 * into a short name relative to the search path.
 */
#include "report_info.h"

#include "runtime_job.h"
#include "runtime_session.h"

#include "print/report_browse_port.h"
#include "support/cp1252.h"
#include "support/path_lookup.h"

#include <QFile>
#include <QFileInfo>

namespace morv::rt {

namespace {

QStringList search_folders(const QString& search_path) {
    QStringList folders;
    for (const QString& part : search_path.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        QString folder = from_windows_path(part.trimmed());
        if (folder.isEmpty())
            continue;
        // The closing slash makes later prefix tests stop at whole folder names: "/rep/" does not
        // match "/reports/a.mrv".
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        folders << folder;
    }
    return folders;
}

} // namespace

QString report_description(const QString& name, const QString& search_path, bool& found) {
    found = false;
    if (name.isEmpty())
        return {};
    const QString path = find_report(name, search_path);
    if (path.isEmpty())
        return {};
    // Set before the file is opened, so a report that is located but unreadable still counts as
    // found and gives its path with a note.
    found = true;
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
        return path + QStringLiteral(" (non disponibile)");
    QByteArray line;
    // The description is the third line of the file. A file with fewer lines gives an empty text,
    // with found still true.
    for (int i = 0; i < 3; ++i) {
        if (file.atEnd())
            return {};
        line = file.readLine();
    }
    if (file.error() != QFileDevice::NoError)
        return path + QStringLiteral(" (non disponibile)");
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return from_cp1252(line);
}

QString version_signature(bool single_line) {
    const QString text = QStringLiteral("Stampe eseguite da") +
                         (single_line ? QStringLiteral(" ") : QStringLiteral("\r\n")) +
                         QStringLiteral("MORVANE per Windows ver ") +
                         QString::number(library_version / 256) + QLatin1Char('.') +
                         QStringLiteral("%1").arg(library_version % 256, 2, 10, QLatin1Char('0'));
    return text.left(255);
}

// Works in lower case throughout. With the folder "/Rep/", "/rep/Sub/Sales.MRV" becomes
// "sub/sales". The first matching folder in search order is removed, and no other after it.
QString browsed_name(const QString& chosen, const QString& search_path, int max_length) {
    QString name = chosen.toLower().left(std::max(0, std::min(max_length, 255)));
    for (const QString& folder : search_folders(search_path))
        if (name.startsWith(folder.toLower())) {
            name = name.mid(folder.size());
            break;
        }
    if (name.endsWith(QStringLiteral(".mrv"), Qt::CaseInsensitive))
        name.chop(4);
    return name;
}

// name is both the starting choice and the result, and stays unchanged when the user cancels. The
// dialog opens in the folder of the report found, or else in the first search folder.
bool browse_report(const QString& search_path, QString& name, int max_length) {
    report_browse_request request;
    const QString found = find_report(name, search_path);
    if (!found.isEmpty()) {
        request.folder = QFileInfo(found).absolutePath();
    } else {
        const QStringList folders = search_folders(search_path);
        if (!folders.isEmpty())
            request.folder = folders.front();
    }
    request.initial_name = name;
    if (!ui().ask(request) || request.chosen.isEmpty())
        return false;
    name = browsed_name(request.chosen, search_path, max_length);
    return true;
}

} // namespace morv::rt
