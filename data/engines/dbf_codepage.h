#pragma once
// The code page of a dBASE file, from its language driver byte (header byte 29).

#include <QByteArray>
#include <QString>

namespace morv {

// The language driver byte we write: Windows ANSI, code page 1252.
inline constexpr unsigned char dbf_windows_ansi = 0x03;

class dbf_codepage {
public:
    // Unknown bytes, and 0 (files that leave it unset), read as Windows-1252.
    explicit dbf_codepage(unsigned char language_driver);

    QString decode(const QByteArray& bytes) const;
    // Characters the code page lacks become "?".
    QByteArray encode(const QString& text) const;
    // The name of the code page ("windows-1252", "IBM850", ...).
    const QString& name() const { return name_; }

private:
    QString name_;
    bool cp1252_ = true;
};

} // namespace morv
