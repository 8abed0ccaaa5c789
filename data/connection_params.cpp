/*
 * Reads and edits lists of NAME=value lines, with every lookup going through line_name and
 * find_line so that all functions match names alike.
 */
#include "connection_params.h"

namespace morv {

namespace {

// The name of a line, upper-cased; empty when the line has no "=".
QString line_name(const QString& line) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    return eq < 0 ? QString() : line.left(eq).trimmed().toUpper();
}

qsizetype find_line(const QStringList& lines, const QString& name) {
    const QString key = name.trimmed().toUpper();
    for (qsizetype i = 0; i < lines.size(); ++i)
        if (line_name(lines[i]) == key)
            return i;
    return -1;
}

} // namespace

std::optional<QString> param_value(const QStringList& lines, const QString& name) {
    const qsizetype i = find_line(lines, name);
    if (i < 0)
        return std::nullopt;
    // Only the first "=" separates, so "X=a=b" gives "a=b", and blanks around the value are kept.
    return lines[i].mid(lines[i].indexOf(QLatin1Char('=')) + 1);
}

QString param_text(const QStringList& lines, const QString& name) {
    return param_value(lines, name).value_or(QString()).trimmed();
}

QStringList merged_params(const QStringList& base, const QStringList& overrides) {
    QStringList result = base;
    for (const QString& line : overrides) {
        const QString name = line_name(line);
        // An empty name would match the first line without "=", so such override lines are dropped
        // before the lookup.
        if (name.isEmpty())
            continue;
        // The search runs on result, not base, so a repeated override replaces the earlier one:
        // "PORT=1" then "port=2" leaves "port=2".
        const qsizetype i = find_line(result, name);
        if (i < 0)
            result.append(line);
        else
            result[i] = line;
    }
    return result;
}

// The whole line is replaced, so the name takes the spelling given here.
void set_param(QStringList& lines, const QString& name, const QString& value) {
    const QString line = name + QLatin1Char('=') + value;
    const qsizetype i = find_line(lines, name);
    if (i < 0)
        lines.append(line);
    else
        lines[i] = line;
}

} // namespace morv
