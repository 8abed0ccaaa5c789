/*
 * Takes formula text apart by position. The searches and the blank removal step over an escaped
 * quote as a unit and flip a flag at each plain quote to know when they are inside a quoted word.
 * Positions count from the start of the view passed in, and returned views point into the caller's
 * text, which must outlive them.
 */
#include "formula_text.h"

#include <vector>

namespace morv {

// In f(a,b),c a search for a comma passes the one at 3, where the depth is 1, and returns 6.
qsizetype find_top_level(QStringView text, QStringView what) {
    if (what.isEmpty())
        return -1;
    bool in_word = false;
    int depth = 0;
    const qsizetype last = text.size() - what.size();
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (escaped_quote_at(text, i)) {
            ++i;
            continue;
        }
        const QChar c = text[i];
        if (c == QLatin1Char('"'))
            in_word = !in_word;
        // Tested before this character changes the depth: a "(" can itself be found at top level,
        // while the ")" of (a) is still at depth 1 and is passed over.
        if (!in_word && depth <= 0 && i <= last && text.mid(i, what.size()) == what)
            return i;
        if (in_word)
            continue;
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
    }
    return -1;
}

// open must lie outside a quoted word, since the scan starts unquoted there. In (a(b)c) from 0 the
// depth runs 1, 2, 1, 0 and the result is 6.
qsizetype closing_parenthesis(QStringView text, qsizetype open) {
    int depth = 0;
    bool in_word = false;
    for (qsizetype i = open; i < text.size(); ++i) {
        if (escaped_quote_at(text, i)) {
            ++i;
            continue;
        }
        const QChar c = text[i];
        if (c == QLatin1Char('"'))
            in_word = !in_word;
        else if (in_word)
            continue;
        else if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')') && --depth == 0)
            return i;
    }
    return -1;
}

QStringView strip_outer_parentheses(QStringView text) {
    text = trim_blanks(text);
    if (!text.startsWith(QLatin1Char('(')))
        return text;
    // One pass finds the partner of every "(", so that many layers cost no more than one.
    std::vector<qsizetype> partner(std::size_t(text.size()), -1);
    // Positions of the "(" still waiting: a ")" that finds none is ignored, and a "(" left here
    // keeps -1 as its partner.
    std::vector<qsizetype> open;
    bool in_word = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (escaped_quote_at(text, i)) {
            ++i;
            continue;
        }
        const QChar c = text[i];
        if (c == QLatin1Char('"'))
            in_word = !in_word;
        else if (in_word)
            continue;
        else if (c == QLatin1Char('('))
            open.push_back(i);
        else if (c == QLatin1Char(')') && !open.empty()) {
            partner[std::size_t(open.back())] = i;
            open.pop_back();
        }
    }
    qsizetype first = 0;
    qsizetype last = text.size() - 1;
    // (a)+(b) stays whole because the partner of 0 is 2, not 6; ((a)) loses both layers. Partners
    // index the trimmed text, which does not change while first and last move inwards.
    while (first < last && text[first] == QLatin1Char('(') && partner[std::size_t(first)] == last) {
        ++first;
        --last;
        while (first <= last && is_blank(text[first]))
            ++first;
        while (last >= first && is_blank(text[last]))
            --last;
    }
    return text.mid(first, last - first + 1);
}

QString remove_blanks(const QString& formula) {
    // Most formulas have no blank at all: they are shared, not copied.
    if (!formula.contains(QLatin1Char(' ')) && !formula.contains(QLatin1Char('\t')))
        return formula;
    const QStringView text = trim_blanks(formula);
    QString out;
    out.reserve(text.size());
    bool in_word = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (escaped_quote_at(text, i)) {
            out += text.mid(i, 2);
            ++i;
            continue;
        }
        const QChar c = text[i];
        if (c == QLatin1Char('"'))
            in_word = !in_word;
        // After an unclosed quote, blanks are kept up to the end of the text.
        if (in_word || !is_blank(c))
            out += c;
    }
    return out;
}

QStringView trim_blanks(QStringView text) {
    qsizetype first = 0;
    qsizetype end = text.size();
    while (first < end && is_blank(text[first]))
        ++first;
    while (end > first && is_blank(text[end - 1]))
        --end;
    return text.mid(first, end - first);
}

QString replace_all(const QString& text, const QString& from, const QString& to, bool ignore_case) {
    // For an empty from, Qt would insert to around every character.
    if (from.isEmpty())
        return text;
    QString out = text;
    return out.replace(from, to, ignore_case ? Qt::CaseInsensitive : Qt::CaseSensitive);
}

QString protect_escaped_quotes(QStringView text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (escaped_quote_at(text, i)) {
            out += escaped_quote_mark;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

// The marks come back without their backslash, so a later scan would take these quotes for word
// delimiters.
QString restore_escaped_quotes(QString text) {
    return text.replace(escaped_quote_mark, QLatin1Char('"'));
}

qsizetype parameter_end(QStringView text) {
    bool in_word = false;
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (escaped_quote_at(text, i)) {
            ++i;
            continue;
        }
        const QChar c = text[i];
        if (c == QLatin1Char('"'))
            in_word = !in_word;
        if (in_word)
            continue;
        // Tested before the depth changes, so a ")" at depth 0 ends the parameter and the depth
        // never goes negative: x,y) gives 1 and f(x,y),z) gives 6.
        if (depth <= 0 && (c == QLatin1Char(',') || c == QLatin1Char(')')))
            return i;
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
    }
    return -1;
}

} // namespace morv
