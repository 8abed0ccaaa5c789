#pragma once
// The tokenising operations every part of the formula language shares: searches that skip
// quoted words and nested parentheses, trimming and blank removal. A backslash followed
// by a double quote is an escaped quote: it never opens or closes a quoted word.
// Positions are 0-based; -1 means absent.

#include <QString>
#include <QStringView>

namespace morv {

// Stands for an escaped quote while a text formula is taken apart. A Unicode
// noncharacter: no report file or typed text can hold it.
inline constexpr QChar escaped_quote_mark = QChar(0xFDD0);

inline bool is_blank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}

// True when the two characters at i are a backslash and a double quote.
inline bool escaped_quote_at(QStringView text, qsizetype i) {
    return i + 1 < text.size() && text[i] == QLatin1Char('\\') && text[i + 1] == QLatin1Char('"');
}

// The first occurrence of `what` that lies outside quoted words at parenthesis depth 0 or
// below. A quote toggles the state before the comparison, so searching for a quote finds
// the closing quote of the first quoted word.
qsizetype find_top_level(QStringView text, QStringView what);
inline qsizetype find_top_level(QStringView text, char16_t what) {
    return find_top_level(text, QStringView(&what, 1));
}

// The parenthesis that closes the one at `open` (nested pairs counted, quoted words
// skipped); -1 when it is not closed.
qsizetype closing_parenthesis(QStringView text, qsizetype open);

// Trims, then removes "(" and ")" around the whole text while they are a pair.
QStringView strip_outer_parentheses(QStringView text);

// Trims, then removes every blank and tab outside quoted words.
QString remove_blanks(const QString& text);

// Without leading and trailing blanks and tabs.
QStringView trim_blanks(QStringView text);

// The first "," or ")" outside quoted words at parenthesis depth 0 or below: where a
// call's parameter ends.
qsizetype parameter_end(QStringView text);

// Every occurrence of `from` replaced by `to`; an empty `from` changes nothing.
QString replace_all(const QString& text, const QString& from, const QString& to, bool ignore_case);

// Escaped quotes become escaped_quote_mark, and back to plain quotes.
QString protect_escaped_quotes(QStringView text);
QString restore_escaped_quotes(QString text);

} // namespace morv
