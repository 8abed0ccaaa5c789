/*
 * Finds where a call in formula text ends and cuts its parameters apart. Both functions step over
 * a verbatim parameter whole; ordinary parameters are measured by parameter_end.
 */
#include "data/query/call_parameters.h"

#include "support/formula_text.h"

namespace morv::detail {

using morv::escaped_quote_at;
using morv::parameter_end;

namespace {

const QStringView verbatim_mark = u"\\#";

} // namespace

qsizetype call_end(QStringView text) {
    bool in_word = false;
    // Counts nested parentheses still open. In "a(b),c)" the first ")" lowers it from 1 to 0, and
    // the second, met at 0, is the result, position 6.
    int depth = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (escaped_quote_at(text, i)) {
            ++i;
            continue;
        }
        // A verbatim parameter may hold anything, parentheses included.
        if (!in_word && text.mid(i).startsWith(verbatim_mark)) {
            const qsizetype close = text.indexOf(verbatim_mark, i + 2);
            if (close < 0)
                return -1;
            // Lands on the mark's second character; the loop's own step then moves past it.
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

bool split_call_parameters(QStringView text, std::vector<QString>& out, int max, int& failed_at) {
    out.clear();
    for (;;) {
        text = trim_blanks(text);
        // Also ends the split after a final comma, so no empty parameter is added there.
        if (text.isEmpty() || text.startsWith(QLatin1Char(')')))
            return true;
        // Set before the checks, so with max 2 a third parameter reports 3.
        failed_at = int(out.size()) + 1;
        if (int(out.size()) == max)
            return false;
        if (text.startsWith(verbatim_mark)) {
            const qsizetype close = text.indexOf(verbatim_mark, 2);
            if (close < 0)
                return false;
            out.push_back(text.mid(2, close - 2).toString());
            text = trim_blanks(text.mid(close + 2));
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
        // A comma is consumed; any other end character stays for the next round to examine.
        text = text.mid(text[end] == QLatin1Char(',') ? end + 1 : end);
    }
}

} // namespace morv::detail
