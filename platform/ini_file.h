#pragma once
// Windows-style initialisation files ("MORVANE.INI"), read and written by our own code
// because QSettings percent-encodes the blanks of keys such as "etichette stampate".
//
// Format: "[section]" lines and "key=value" lines; section and key names compare without
// regard to case; blanks around names and values are ignored; a value wrapped in matching
// quotes loses them on reading (as the classic API did). Lines that are none of these
// (comments, damage) are kept untouched when the file is rewritten.
//
// Encoding: lines are written in UTF-8. A line that is not valid UTF-8 is read as
// Windows-1252, so a file carried over from the classic program reads correctly, and an
// untouched line is written back byte for byte. A new file uses LF line ends; an existing
// file keeps the line end it has (CR LF or LF). Each write reads the file afresh and
// replaces it atomically, so a failure never leaves half a file behind.
//
// A line break cannot live inside an INI value: on writing, each line break of a value
// becomes one blank (otherwise the rest of the text would turn into keys of its own).

#include <QString>
#include <QStringList>

namespace morv {

class IniFile {
public:
    explicit IniFile(QString path);

    const QString& path() const { return path_; }

    // The value, or default_value when the section or key does not exist.
    QString read_string(const QString& section, const QString& key,
                        const QString& default_value = QString()) const;
    // The value read as a decimal (or 0x hexadecimal) integer; default_value when the key
    // does not exist or does not hold an integer.
    int read_int(const QString& section, const QString& key, int default_value = 0) const;
    bool value_exists(const QString& section, const QString& key) const;
    bool section_exists(const QString& section) const;
    // Section names and the key names of one section, in file order, as spelled there.
    QStringList sections() const;
    QStringList keys(const QString& section) const;

    // Writers throw morv::Error when the file cannot be read or replaced; a file that
    // exists but cannot be read is never overwritten. Key names holding "=", a line
    // break, or starting with "[" or ";" are refused the same way.
    void write_string(const QString& section, const QString& key, const QString& value);
    void write_int(const QString& section, const QString& key, int value);
    // Removing what does not exist is not an error.
    void delete_key(const QString& section, const QString& key);
    void erase_section(const QString& section);

private:
    QString path_;
};

// The program's own settings file, "MORVANE.INI" in the configuration folder.
IniFile morvane_ini();

} // namespace morv
