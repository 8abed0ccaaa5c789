/*
 * Picks one code page from the language driver byte when the object is built, then converts text
 * both ways with it. Windows-1252 goes through the cp1252 helpers, the other pages through Qt's
 * string converters. cp1252_ and name_ are set together, so both directions agree.
 */
#include "data/engines/dbf_codepage.h"

#include "support/cp1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace morv {

namespace {

const char* codepage_of(unsigned char id) {
    switch (id) {
    case 0x01:
        return "IBM437";
    case 0x02:
        return "IBM850";
    case 0x64:
        return "IBM852";
    case 0x65:
        return "IBM866";
    case 0x66:
        return "IBM865";
    case 0x67:
        return "IBM861";
    case 0x6A:
        return "IBM737";
    case 0x6B:
        return "IBM857";
    case 0x7D:
        return "windows-1255";
    case 0x7E:
        return "windows-1256";
    case 0xC8:
        return "windows-1250";
    case 0xC9:
        return "windows-1251";
    case 0xCA:
        return "windows-1254";
    case 0xCB:
        return "windows-1253";
    default:
        return nullptr; // 0x03, 0x57-0x59 and unknown: Windows-1252
    }
}

} // namespace

dbf_codepage::dbf_codepage(unsigned char language_driver) {
    const char* other = codepage_of(language_driver);
    // Qt may have been built without a converter for this page. Testing it here means decode and
    // encode do not meet an invalid converter later; the text is then taken as Windows-1252.
    if (other && QStringDecoder(other).isValid()) {
        name_ = QString::fromLatin1(other);
        cp1252_ = false;
    } else {
        name_ = QStringLiteral("windows-1252");
    }
}

QString dbf_codepage::decode(const QByteArray& bytes) const {
    if (cp1252_)
        return from_cp1252(bytes);
    QStringDecoder decoder(name_.toLatin1().constData());
    return decoder.decode(bytes);
}

QByteArray dbf_codepage::encode(const QString& text) const {
    if (cp1252_)
        return to_cp1252(text);
    QStringEncoder encoder(name_.toLatin1().constData(), QStringConverter::Flag::Default);
    QByteArray bytes = encoder.encode(text);
    return bytes;
}

} // namespace morv
