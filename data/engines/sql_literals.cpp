/*
 * Writes a text for use in an SQL string literal, by the backslash rule the connected engine
 * follows at that moment. The rule is chosen from the dialect, with a query on the connection for
 * PostgreSQL and MySQL or MariaDB, and kept in the quoting object. Each value then goes through
 * the driver's own quoting if that follows the same rule, and otherwise through plain doubling.
 */
#include "data/engines/sql_literals.h"

#include "data/engines/engine_link.h"
#include "data/engines/result_reader.h"

#include "support/errors.h"

#include <QSqlDriver>
#include <QSqlField>

namespace morv::detail {

namespace {

// The first column of the first row of a one-value query on the connection.
QString setting_of(engine_link& link, const QString& sql) {
    try {
        result_reader r(link, sql);
        // No row gives an empty text, which both callers take as "backslashes escape": it is not
        // "on", and it does not hold NO_BACKSLASH_ESCAPES.
        return r.eof() || r.fields().count() == 0 ? QString() : r.fields().at(0).as_text();
    } catch (const Error& e) {
        throw Error(QStringLiteral("Impossibile sapere come il database legge le stringhe SQL: ") +
                    e.text());
    }
}

bool postgres_escapes(engine_link& link) {
    const QString on = setting_of(link, QStringLiteral("SHOW standard_conforming_strings"));
    return on.trimmed().compare(QLatin1String("on"), Qt::CaseInsensitive) != 0;
}

bool is_mysql(const QString& dbms) {
    return dbms.contains(QLatin1String("MySQL"), Qt::CaseInsensitive) ||
           dbms.contains(QLatin1String("MariaDB"), Qt::CaseInsensitive);
}

bool mysql_escapes(engine_link& link) {
    const QString mode = setting_of(link, QStringLiteral("SELECT @@SESSION.sql_mode"));
    return !mode.contains(QLatin1String("NO_BACKSLASH_ESCAPES"), Qt::CaseInsensitive);
}

QString doubled(QString text, bool backslashes) {
    if (backslashes)
        text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return text;
}

QString driver_quoted(const QSqlDriver& driver, const QString& value) {
    // The field needs no name: its string type alone makes the driver format the value as a quoted
    // literal.
    QSqlField field(QString(), QMetaType(QMetaType::QString));
    field.setValue(value);
    return driver.formatValue(field);
}

} // namespace

literal_quoting::literal_quoting(engine_link* link, bool backslash_escapes, bool escape_prefix)
    : link_(link), backslash_escapes_(backslash_escapes), escape_prefix_(escape_prefix) {
}

literal_quoting literal_quoting::of(engine_link& link) {
    switch (link.dialect()) {
    case sql_dialect::sqlite:
        return {&link, false, false};
    case sql_dialect::postgresql:
        return {&link, postgres_escapes(link), true};
    case sql_dialect::other:
        break;
    }
    // These engines have no dialect value of their own and are known only by the name the
    // connection reports.
    if (is_mysql(link.dbms_name()))
        return {&link, mysql_escapes(link), false};
    return {&link, false, false};
}

bool literal_quoting::driver_agrees(const QString& value, QString& quoted) const {
    if (!link_)
        return false;
    const QSqlDatabase db = link_->db();
    const QSqlDriver* driver = db.driver();
    if (!driver)
        return false;
    // A driver that learnt the rule when it connected may no longer be right.
    const bool driver_escapes =
        driver_quoted(*driver, QStringLiteral("\\")) == QLatin1String("'\\\\'");
    // The probe is a single backslash: a driver that escapes returns it doubled between quotes. If
    // that differs from the connection's rule, inside() does the doubling itself.
    if (driver_escapes != backslash_escapes_)
        return false;
    quoted = driver_quoted(*driver, value);
    // inside() cuts one character off each end, so both quotes must be there; the size test rules
    // out a lone quote, which would pass as start and end at once.
    return quoted.size() >= 2 && quoted.startsWith(QLatin1Char('\'')) &&
           quoted.endsWith(QLatin1Char('\''));
}

QString literal_quoting::inside(const QString& value) const {
    QString quoted;
    if (driver_agrees(value, quoted))
        return quoted.mid(1, quoted.size() - 2);
    return doubled(value, backslash_escapes_);
}

QString literal_quoting::literal(const QString& value) const {
    // Only a backslash makes the two PostgreSQL readings differ, so other values keep the plain
    // form. C:\tmp becomes E'C:\\tmp'.
    if (escape_prefix_ && value.contains(QLatin1Char('\\')))
        return QStringLiteral("E'") + doubled(value, true) + QLatin1Char('\'');
    return QLatin1Char('\'') + inside(value) + QLatin1Char('\'');
}

QString escape_string_inside(const QString& value) {
    return doubled(value, true);
}

void refuse_nul(const QString& value, const QString& name) {
    if (value.contains(QChar(u'\0')))
        throw Error(QStringLiteral("Il valore di <") + name +
                    QStringLiteral("> contiene il carattere NUL: il comando SQL non è stato "
                                   "eseguito"));
}

} // namespace morv::detail
