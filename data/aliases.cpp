/*
 * Reads the alias file into a list of definitions and answers lookups from it. Both find_alias()
 * and alias_names() go through read_aliases(), which parses the whole file again on each call, so
 * nothing is cached and an edit to the file shows at the next call. A file that cannot be opened
 * counts as one without aliases.
 */
#include "aliases.h"

#include "support/config_folder.h"

#include <QFile>

#include <vector>

namespace morv {

namespace {

// Our own reader rather than QSettings: keys hold blanks ("DATABASE NAME") and values
// commas, which QSettings would escape or split.
std::vector<alias_definition> read_aliases() {
    std::vector<alias_definition> result;
    QFile file(aliases_file_path());
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return result;
    const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
    alias_definition* current = nullptr;
    for (QString line : lines) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            result.push_back({line.mid(1, line.size() - 2).trimmed(), {}, {}});
            // push_back may move the elements, so the pointer is taken again after each new
            // section.
            current = &result.back();
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // Drops lines before the first section, lines without "=" and lines with an empty key. The
        // split is at the first "=", so "A=b=c" gives key A and value "b=c".
        if (!current || eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        // A repeated DRIVER overwrites the earlier one, while repeated parameters are all kept.
        if (key.compare(QLatin1String("DRIVER"), Qt::CaseInsensitive) == 0)
            current->driver = value;
        else
            current->params.append(key + QLatin1Char('=') + value);
    }
    return result;
}

} // namespace

QString aliases_file_path() {
    return config_file(QStringLiteral("aliases.ini"));
}

std::optional<alias_definition> find_alias(const QString& name) {
    const QString wanted = name.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    // When two sections share a name, the first in the file wins.
    for (auto& alias : read_aliases())
        if (alias.name.compare(wanted, Qt::CaseInsensitive) == 0)
            return alias;
    return std::nullopt;
}

QStringList alias_names() {
    QStringList names;
    for (const auto& alias : read_aliases())
        names.append(alias.name);
    return names;
}

} // namespace morv
