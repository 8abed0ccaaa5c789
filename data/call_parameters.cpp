/*
 * Finds where a call's parameter list ends and cuts that list into strings, working on views so
 * that text is copied only when a parameter is stored. Commas and parentheses inside double-quoted
 * words or between two \# marks do not count, and neither does a comma inside nested parentheses.
 * call_end and split_call_parameters both expect text that begins after the opening parenthesis.
 * They can be used separately, because the splitter also stops by itself at an unmatched ")".
 */
#include "call_parameters.h"

namespace morv::detail {

namespace {

const QStringView verbatim_mark = u"\\#";

// The size check keeps a backslash in the last position from reading past the view. Callers skip
// both characters, so an escaped quote neither opens nor closes a word.
bool escaped_quote_at(QStringView text, qsizetype i) {
    return i + 1 < text.size() && text[i] == QLatin1Char('\\') && text[i + 1] == QLatin1Char('"');
}

QStringView trimmed(QStringView text) {
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == QLatin1Char(' ') || text[start] == QLatin1Char('\t')))
        ++start;
    while (end > start && (text[end - 1] == QLatin1Char(' ') || text[end - 1] == QLatin1Char('\t')))
        --end;
    return text.mid(start, end - start);
}

// The first "," or ")" outside quoted words at depth 0, -1 when none.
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
        // Tested before the depth changes, so a nested ")" is not taken for the end: in "a(b,c),d"
        // the comma at 3 and the ")" at 5 are passed at depth 1, and 6 is returned.
        if (depth <= 0 && (c == QLatin1Char(',') || c == QLatin1Char(')')))
            return i;
        if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')'))
            --depth;
    }
    return -1;
}

} // namespace

// Returns the index of the first ")" that no "(" in the text opened, or -1. For "a, f(b)) x" the
// ")" at 6 closes f and the one at 7 is the result.
qsizetype call_end(QStringView text) {
    bool in_word = false;
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (escaped_quote_at(text, i)) {
            ++i;
            continue;
        }
        // A verbatim parameter may hold anything, parentheses included.
        if (!in_word && text.mid(i).startsWith(verbatim_mark)) {
            // The search starts after the two characters of the opening mark, otherwise it would
            // find that mark again.
            const qsizetype close = text.indexOf(verbatim_mark, i + 2);
            if (close < 0)
                return -1;
            // This is the second character of the closing mark; the loop's own increment then
            // steps past it.
            i = close + 1;
            continue;
        }
        const QChar c = text[i];
        if (c == QLatin1Char('"'))
            in_word = !in_word;
        else if (in_word)
            continue;
        else if (c == QLatin1Char('('))
            ++depth;
        else if (c == QLatin1Char(')') && depth-- == 0)
            return i;
    }
    return -1;
}

// On false, failed_at is the 1-based number of the parameter that could not be taken and out holds
// those before it: "a,b,c" with max 2 gives a and b, and failed_at 3. An empty parameter between
// commas counts, but a trailing comma adds none.
bool split_call_parameters(QStringView text, std::vector<QString>& out, int max, int& failed_at) {
    out.clear();
    for (;;) {
        text = trimmed(text);
        if (text.isEmpty() || text.startsWith(QLatin1Char(')')))
            return true;
        failed_at = int(out.size()) + 1;
        if (int(out.size()) == max)
            return false;
        if (text.startsWith(verbatim_mark)) {
            const qsizetype close = text.indexOf(verbatim_mark, 2);
            if (close < 0)
                return false;
            out.push_back(text.mid(2, close - 2).toString());
            text = trimmed(text.mid(close + 2));
            if (text.startsWith(QLatin1Char(',')))
                text = text.mid(1);
            continue;
        }
        const qsizetype end = parameter_end(text);
        if (end < 0) {
            out.push_back(text.toString());
            return true;
        }
        out.push_back(text.left(end).toString());
        // A comma is consumed, while a ")" is left at the head of the text so that the next round
        // sees it and returns true.
        text = text.mid(text[end] == QLatin1Char(',') ? end + 1 : end);
    }
}

} // namespace morv::detail
