#include "data/query/sql_macros.h"

#include "support/errors.h"

#include <algorithm>
#include <vector>

namespace morv {

namespace {

struct macro {
    QString name; // upper-cased, with its "#"
    QString value;
};

// Replaces every occurrence of name (ignoring case); the search goes on after each value,
// so a value that contains the name is not expanded again.
void replace_all(QString& text, const QString& name, const QString& value) {
    for (qsizetype at = text.indexOf(name, 0, Qt::CaseInsensitive); at >= 0;
         at = text.indexOf(name, at + value.size(), Qt::CaseInsensitive))
        text.replace(at, name.size(), value);
}

} // namespace

QString expand_macros(const QString& text) {
    std::vector<macro> macros;
    qsizetype start = 0;
    QString result;
    bool body_found = false;
    while (start < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), start);
        const bool last_line = end < 0;
        if (last_line)
            end = text.size();
        QString line = text.mid(start, end - start);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const qsizetype next = last_line ? text.size() : end + 1;
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty()) {
            start = next;
            continue;
        }
        if (!trimmed.startsWith(QLatin1Char('#'))) {
            // The first line of the text proper: it and the rest stay as written.
            result = line;
            if (!last_line)
                result += QStringLiteral("\r\n") + text.mid(next);
            body_found = true;
            break;
        }
        const qsizetype equals = trimmed.indexOf(QLatin1Char('='));
        if (equals < 0)
            throw Error(QStringLiteral("Dichiarazione di macro priva del segno di assegnazione"));
        macro m{trimmed.left(equals).trimmed().toUpper(),
                line.mid(line.indexOf(QLatin1Char('=')) + 1)};
        macros.push_back(std::move(m));
        // Longer names first, so that #AB is not taken for #A followed by B.
        std::stable_sort(macros.begin(), macros.end(), [](const macro& a, const macro& b) {
            return a.name.size() > b.name.size();
        });
        start = next;
    }
    if (!body_found)
        return {};
    for (const macro& m : macros)
        if (!m.name.isEmpty())
            replace_all(result, m.name, m.value);
    return result;
}

} // namespace morv
