#pragma once
// Windows-1252, the byte encoding of report files, logical-page files and the clipboard
// record. Converted at the edge only; everything inside is QString.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace morv {

// Every byte has a character; the five bytes Windows leaves undefined map to U+0081 etc.
QString from_cp1252(QByteArrayView bytes);
// Characters outside Windows-1252 become "?".
QByteArray to_cp1252(QStringView text);

} // namespace morv
