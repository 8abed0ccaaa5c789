/*
 * Normalises or trims line breaks on a copy of the text.
 */
#include "log_text.h"

namespace morv {

QString log_lines(const QString& text) {
    QString lines = text;
    // CR LF goes first: if lone CRs were replaced before it, "a\r\nb" would end up with two
    // breaks.
    lines.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lines.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return lines;
}

QString without_trailing_line_breaks(const QString& text) {
    qsizetype end = text.size();
    while (end > 0 && (text[end - 1] == QLatin1Char('\n') || text[end - 1] == QLatin1Char('\r')))
        --end;
    return text.left(end);
}

} // namespace morv
