#pragma once
// The options that point a report at a database and give its variables values, shared by
// mrvprint and the mrvtool verbs that read records: -a ALIAS, -c "NAME=VALUE;...",
// -s NAME=VALUE (repeatable).

#include "command_line.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace morv::cli {

struct report_values {
    QString alias;
    QStringList connection_params;
    std::vector<std::pair<QString, QString>> values;
};

// NAME=VALUE: the name before the first "=", trimmed; the value everything after it.
// Nothing when the name is empty or there is no "=".
std::optional<std::pair<QString, QString>> split_assignment(const QString& text);

// "NAME=VALUE;...": the parameters, trimmed, empty ones dropped.
QStringList split_connection_params(const QString& text);

void add_report_options(command_line& line);

// The values of the options add_report_options added; on a -s without name or "=" the
// problem is set and nothing is returned.
std::optional<report_values> read_report_options(const command_line& line, QString& problem);

} // namespace morv::cli
