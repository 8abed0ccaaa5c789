#pragma once
// Connection parameters: NAME=value lines as reports and aliases carry them. Names are
// compared without case and without surrounding blanks; the first line of a name wins.

#include <QString>
#include <QStringList>

#include <optional>

namespace morv {

// The value of a parameter (everything after the first "="), or nothing when absent.
std::optional<QString> param_value(const QStringList& lines, const QString& name);
// The value trimmed, empty when absent.
QString param_text(const QStringList& lines, const QString& name);

// The lines of base with the lines of overrides put in place of the same names, and the
// names only overrides has appended.
QStringList merged_params(const QStringList& base, const QStringList& overrides);
// Sets (or adds) one parameter.
void set_param(QStringList& lines, const QString& name, const QString& value);
// Secret parameters (PASSWORD, PWD) are masked for display by support/secrets.h.

} // namespace morv
