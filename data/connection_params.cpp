#include "connection_params.h"

#include <QRegularExpression>

namespace morv {

namespace {

const QString mask = QStringLiteral("********");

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
    return lines[i].mid(lines[i].indexOf(QLatin1Char('=')) + 1);
}

QString param_text(const QStringList& lines, const QString& name) {
    return param_value(lines, name).value_or(QString()).trimmed();
}

QStringList merged_params(const QStringList& base, const QStringList& overrides) {
    QStringList result = base;
    for (const QString& line : overrides) {
        const QString name = line_name(line);
        if (name.isEmpty())
            continue;
        const qsizetype i = find_line(result, name);
        if (i < 0)
            result.append(line);
        else
            result[i] = line;
    }
    return result;
}

void set_param(QStringList& lines, const QString& name, const QString& value) {
    const QString line = name + QLatin1Char('=') + value;
    const qsizetype i = find_line(lines, name);
    if (i < 0)
        lines.append(line);
    else
        lines[i] = line;
}

bool is_secret_param(const QString& name) {
    const QString key = name.trimmed().toUpper();
    return key == QLatin1String("PASSWORD") || key == QLatin1String("PWD");
}

QStringList masked_params(const QStringList& lines) {
    QStringList result;
    result.reserve(lines.size());
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq >= 0 && is_secret_param(line.left(eq)))
            result.append(line.left(eq + 1) + mask);
        else
            result.append(line);
    }
    return result;
}

QString without_secrets(const QString& text, const QStringList& lines) {
    QString result = text;
    for (const QString& line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (eq < 0 || !is_secret_param(line.left(eq)))
            continue;
        const QString secret = line.mid(eq + 1);
        // Very short secrets would blot out ordinary letters; they are covered by the
        // keyword patterns below when an engine quotes them.
        if (secret.trimmed().size() >= 3)
            result.replace(secret, mask);
    }
    // "password=...", "PWD=..." as connection strings spell them.
    static const QRegularExpression keyed(
        QStringLiteral(
            "\\b(password|pwd)\\s*=\\s*(\\{(?:[^}]|\\}\\})*\\}|'(?:[^']|'')*'|[^;\\s]*)"),
        QRegularExpression::CaseInsensitiveOption);
    result.replace(keyed, QStringLiteral("\\1=") + mask);
    return result;
}

} // namespace morv
