/*
 * Writes names into SQL so that each part comes out as a single identifier. The table and list
 * functions split or join, and leave the choice between plain and quoted to sql_identifier, which
 * raises on a blank name.
 */
#include "data/query/sql_names.h"

#include "support/errors.h"

#include <QRegularExpression>

namespace morv {

QString sql_identifier(const QString& name) {
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        throw Error(QStringLiteral("Nome SQL vuoto"));
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (plain.match(trimmed).hasMatch())
        return trimmed;
    return sql_quoted_identifier(trimmed);
}

QString sql_quoted_identifier(const QString& name) {
    QString inner = name;
    // The name a"b becomes "a""b", which the engine reads back as a"b.
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

QString sql_table_name(const QString& name) {
    const QString trimmed = name.trimmed();
    const qsizetype dot = trimmed.indexOf(QLatin1Char('.'));
    // Splits only at a single dot with text on both sides: sales.items gives two identifiers,
    // while a.b.c is quoted whole as one name.
    if (dot > 0 && dot < trimmed.size() - 1 && trimmed.indexOf(QLatin1Char('.'), dot + 1) < 0)
        return sql_identifier(trimmed.left(dot)) + QLatin1Char('.') +
               sql_identifier(trimmed.mid(dot + 1));
    return sql_identifier(trimmed);
}

QString sql_identifier_list(const QStringList& names) {
    QStringList quoted;
    for (const QString& name : names)
        quoted.append(sql_identifier(name));
    return quoted.join(QStringLiteral(", "));
}

} // namespace morv
