/*
 * Reads and stores the table level kept in the ini file. Reading trims the text first, so a blank
 * value counts as unset and gives 3, while text such as "abc" throws instead of falling back.
 */
#include "data/engines/dbase_level.h"

#include "platform/ini_file.h"
#include "support/errors.h"

namespace morv {

namespace {
const QString section = QStringLiteral("DBASE TABLE CREATE");
const QString key = QStringLiteral("LEVEL");
} // namespace

int dbase_table_level() {
    const QString text = morvane_ini().read_string(section, key).trimmed();
    if (text.isEmpty())
        return dbase_level_written;
    bool ok = false;
    const int level = text.toInt(&ok);
    if (!ok)
        throw Error(QStringLiteral("Valore di LEVEL non valido in MORVANE.INI: \"") + text +
                    QLatin1Char('"'));
    return level;
}

void set_dbase_table_level(int level) {
    IniFile ini = morvane_ini();
    ini.write_int(section, key, level);
}

} // namespace morv
