#pragma once
// The drivers (or aliases) and tables used last, in "MORVANE.INI", section "ultimi
// drivers utilizzati": keys "driver #1".."driver #5" and "table #1".."table #5", most
// recent first, lower-case.

#include <QString>
#include <QStringList>

namespace morv {

inline constexpr int remembered_names_count = 5;

QStringList remembered_drivers();
QStringList remembered_tables();

// Rewrites the section: the chosen name first, then up to four of the others in their
// previous order. An empty choice is not remembered.
void remember_connection(const QString& driver, const QString& table);

// A table name as it is kept: lower-case, except a file path, whose folders on this
// system are told apart by case.
QString kept_table_name(const QString& table);

// The list with the chosen name first and the others after it, at most five.
QStringList with_most_recent(const QString& chosen, const QStringList& previous);

} // namespace morv
