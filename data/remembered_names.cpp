/*
 * Keeps two short most-recent-first lists in the INI file and rebuilds both when
 * remember_connection is called. Names are normalised and stripped of repeats by with_most_recent
 * before they are written back.
 */
#include "remembered_names.h"

#include "platform/ini_file.h"

namespace morv {

namespace {

const QString section = QStringLiteral("ultimi drivers utilizzati");

QStringList read_list(const QString& key) {
    const IniFile ini = morvane_ini();
    QStringList names;
    for (int i = 1; i <= remembered_names_count; ++i) {
        // Blank or absent keys are skipped, so a gap in the numbering closes up in the list.
        const QString name = ini.read_string(section, key + QString::number(i)).trimmed();
        if (!name.isEmpty())
            names.append(name);
    }
    return names;
}

} // namespace

QStringList remembered_drivers() {
    return read_list(QStringLiteral("driver #"));
}

QStringList remembered_tables() {
    return read_list(QStringLiteral("table #"));
}

QString kept_table_name(const QString& table) {
    const QString t = table.trimmed();
    const bool path = t.contains(QLatin1Char('/')) || t.contains(QLatin1Char('\\')) ||
                      t.endsWith(QStringLiteral(".dbf"), Qt::CaseInsensitive);
    return path ? t : t.toLower();
}

// Choosing "Beta" with alfa, beta, gamma before it gives beta, alfa, gamma: the earlier copy is
// dropped whatever its case.
QStringList with_most_recent(const QString& chosen, const QStringList& previous) {
    QStringList names;
    const QString first = kept_table_name(chosen);
    if (!first.isEmpty())
        names.append(first);
    for (const QString& name : previous) {
        if (names.size() == remembered_names_count)
            break;
        const QString kept = kept_table_name(name);
        if (!kept.isEmpty() && !names.contains(kept, Qt::CaseInsensitive))
            names.append(kept);
    }
    return names;
}

void remember_connection(const QString& driver, const QString& table) {
    const QStringList drivers = with_most_recent(driver, remembered_drivers());
    const QStringList tables = with_most_recent(table, remembered_tables());
    IniFile ini = morvane_ini();
    // Both lists are already read by now; erasing earlier would lose them. Without the erase, a
    // shorter list would leave old numbered keys behind.
    ini.erase_section(section);
    for (int i = 0; i < tables.size(); ++i)
        ini.write_string(section, QStringLiteral("table #") + QString::number(i + 1), tables[i]);
    for (int i = 0; i < drivers.size(); ++i)
        ini.write_string(section, QStringLiteral("driver #") + QString::number(i + 1), drivers[i]);
}

} // namespace morv
