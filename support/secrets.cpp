/*
 * Masks secrets in two ways: by value, replacing strings taken from parameter lines or remembered
 * earlier, and by form, replacing what follows a password key or stands in a URL's user part. The
 * remembered values live in one process-wide list that remember_secret fills and masked_text
 * reads. A value must therefore be remembered before a text holding it is masked.
 */
#include "secrets.h"

#include <QRegularExpression>

#include <algorithm>
#include <vector>

namespace morv {

namespace {

constexpr qsizetype shortest_masked_value = 3;

std::vector<QString>& remembered() {
    static std::vector<QString> values;
    return values;
}

// The value of a secret NAME=value line, or a null string.
QString secret_value_of(const QString& line) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0 || !is_secret_name(line.left(eq)))
        return {};
    // Only the first "=" separates, so "PWD=a=b" gives "a=b".
    return line.mid(eq + 1);
}

QString mask_value(QString text, const QString& value) {
    if (value.trimmed().size() >= shortest_masked_value)
        text.replace(value, secret_mask());
    return text;
}

// "password=...", "PWD={...}", "pwd='...'" as connection strings spell them, and the
// password of a URL's user part.
QString mask_keyed_forms(QString text) {
    // The lookbehind stops a key from starting inside a longer word: "oldpwd=x" does not match,
    // "SMTP PASSWORD=x" does. Braced and quoted forms are tried first and accept a doubled closer,
    // so the whole of "PWD={a;b}}c}" is masked; a plain value ends at a semicolon, a blank or a
    // double quote.
    static const QRegularExpression keyed(
        QStringLiteral(
            "(?<![a-z])(password|passwd|pwd)(\\s*=\\s*)(\\{(?:[^}]|\\}\\})*\\}|'(?:[^']|'')*'|"
            "\"(?:[^\"]|\"\")*\"|[^;\\s\"]*)"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression url_user(QStringLiteral("(://[^/\\s:@]*:)[^@\\s/]*@"));
    text.replace(keyed, QStringLiteral("\\1\\2") + secret_mask());
    text.replace(url_user, QStringLiteral("\\1") + secret_mask() + QLatin1Char('@'));
    return text;
}

} // namespace

QString secret_mask() {
    return QStringLiteral("***");
}

bool is_secret_name(const QString& name) {
    const QString key = name.trimmed().toUpper();
    return key == QLatin1String("PWD") || key.contains(QLatin1String("PASSWORD")) ||
           key.contains(QLatin1String("PASSWD"));
}

QString masked_param_line(const QString& line) {
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    if (eq < 0)
        return line;
    if (is_secret_name(line.left(eq)))
        return line.left(eq + 1) + secret_mask();
    return line.left(eq + 1) + mask_keyed_forms(line.mid(eq + 1));
}

QStringList masked_params(const QStringList& lines) {
    QStringList result;
    result.reserve(lines.size());
    for (const QString& line : lines)
        result.append(masked_param_line(line));
    return result;
}

void remember_secret(const QString& value) {
    if (value.trimmed().size() < shortest_masked_value)
        return;
    auto& values = remembered();
    if (std::find(values.begin(), values.end(), value) != values.end())
        return;
    values.push_back(value);
    // Longer first, so that a secret holding another one is masked whole.
    std::stable_sort(values.begin(), values.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
}

void remember_secrets_of(const QStringList& param_lines) {
    for (const QString& line : param_lines) {
        const QString value = secret_value_of(line);
        if (!value.isNull())
            remember_secret(value);
    }
}

QString masked_text(const QString& text, const QStringList& param_lines) {
    QString result = text;
    // Values from param_lines are masked for this call alone; they are not added to the remembered
    // list.
    for (const QString& line : param_lines) {
        const QString value = secret_value_of(line);
        if (!value.isNull())
            result = mask_value(result, value);
    }
    for (const QString& value : remembered())
        result = mask_value(result, value);
    // The keyed forms come last because they may cut a value short: in "pwd=my pass" they mask
    // just "my", and the known value "my pass" would then no longer be found.
    return mask_keyed_forms(result);
}

} // namespace morv
