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

// Names whose values are secrets: PASSWORD and the ODBC spelling PWD.
bool is_secret_param(const QString& name);
// The lines with every secret value replaced by "********", for logs and messages.
QStringList masked_params(const QStringList& lines);
// A text with every secret value of the lines blotted out: engines sometimes quote the
// connection they failed on, and no password may reach a message, log or exception.
QString without_secrets(const QString& text, const QStringList& lines);

} // namespace morv
