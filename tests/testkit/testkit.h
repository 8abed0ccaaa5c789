#pragma once
// What every test gets: Qt started offscreen, a fresh configuration folder
// (MORVANE_CONFIG_DIR) and a scripted interaction installed for the test.

#include "platform_ui/scripted_interaction.h"

#include <QString>
#include <QStringList>

#include <ostream>

namespace morv::test {

// The scripted interaction of the running test.
ScriptedInteraction& script();
// The running test's fresh configuration folder.
QString config_dir();
// A fresh temporary folder that lives until the test ends.
QString temp_dir();
// The source tree (for fixtures).
QString source_dir();

} // namespace morv::test

// Readable QString values in test failures.
inline std::ostream& operator<<(std::ostream& os, const QString& s) { return os << s.toStdString(); }
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& list, std::ostream* os) {
    *os << '[';
    for (int i = 0; i < list.size(); ++i)
        *os << (i ? ", " : "") << '"' << list[i].toStdString() << '"';
    *os << ']';
}
