#include "model/report_file/report_file_header.h"

#include "support/cp1252.h"

namespace morv {

QString scramble_history(const QString& text) {
    // Letters turn by thirteen places within their case and digits d become 9 - d: both
    // are their own inverse, so one routine scrambles and unscrambles.
    QString s = text;
    for (QChar& c : s) {
        const char16_t u = c.unicode();
        if (u >= 'A' && u <= 'Z')
            c = QChar(char16_t('A' + (u - 'A' + 13) % 26));
        else if (u >= 'a' && u <= 'z')
            c = QChar(char16_t('a' + (u - 'a' + 13) % 26));
        else if (u >= '0' && u <= '9')
            c = QChar(char16_t('9' - (u - '0')));
    }
    return s;
}

QString write_history_block(const QStringList& history) {
    const QString scrambled = scramble_history(history.join(QStringLiteral("\r\n")));
    unsigned check = 0;
    for (char byte : to_cp1252(scrambled))
        check ^= static_cast<unsigned char>(byte);
    return scrambled + QStringLiteral("%1").arg(check, 3, 10, QLatin1Char('0'));
}

QStringList read_history_block(const QString& block) {
    if (block.size() <= 3)
        return {};
    const QString text = scramble_history(block.left(block.size() - 3));
    if (text.isEmpty())
        return {};
    return text.split(QStringLiteral("\r\n"));
}

} // namespace morv
