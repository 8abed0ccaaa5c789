#include "page_outputs.h"

#include <QFileInfo>

namespace morv {

QString page_image_file_name(const QString& chosen, int page, int last_page) {
    // Only the file's own name is lower-cased: on this system folders are case-sensitive.
    const QFileInfo info(chosen);
    const QString suffix = info.suffix();
    const qsizetype slash = chosen.lastIndexOf(QLatin1Char('/'));
    const QString folder = chosen.left(slash + 1);
    QString base = chosen.mid(slash + 1);
    if (!suffix.isEmpty())
        base.chop(suffix.size() + 1);
    base = base.toLower();
    if (last_page != 1)
        base += QStringLiteral("_P") + QStringLiteral("%1").arg(page, 2, 10, QLatin1Char('0'));
    if (!suffix.isEmpty())
        base += QLatin1Char('.') + suffix.toLower();
    return folder + base;
}

} // namespace morv
