#pragma once
// A dBASE III+ table file: header, field descriptors and fixed-length records. Reads the
// types C, N, F, D, L, M (memo text from the ".dbt" beside it) and I; writes C, N, D, L.
// Text is in the file's code page (Windows-1252 for the files we write).

#include "data/engines/dbf_codepage.h"

#include <QDate>
#include <QFile>
#include <QString>
#include <QVariantList>

#include <memory>
#include <vector>

namespace morv {

struct dbf_field {
    QString name; // at most 10 characters
    char type = 'C';
    int length = 0;
    int decimals = 0;
};

class dbf_file {
public:
    // Writes an empty table, replacing the file. Field names must already be valid
    // (see dbf_field_name); types C (1-254), N (1-20), D (8), L (1).
    static void create(const QString& path, const std::vector<dbf_field>& fields,
                       unsigned char language_driver = dbf_windows_ansi);

    enum class mode { read, read_write };
    // An error naming the file when it cannot be read as a dBASE table.
    dbf_file(const QString& path, mode m);

    const QString& path() const { return path_; }
    const std::vector<dbf_field>& fields() const { return fields_; }
    // Records in the file, deleted ones included.
    qint64 record_count() const { return record_count_; }
    QDate last_update() const { return last_update_; }
    const dbf_codepage& codepage() const { return codepage_; }

    bool is_deleted(qint64 record);
    // Values by field: QString (C, M), qint64 or double (N, F, I), QDate (D), bool (L);
    // blanks read as null.
    QVariantList read(qint64 record);
    // Values in field order; a number too wide for its field is an error (dBASE would
    // store asterisks and lose it), a text longer than its field is cut.
    void append(const QVariantList& values);
    void mark_deleted(qint64 record);

private:
    QByteArray read_record(qint64 record);
    QVariant decode(const dbf_field& field, const QByteArray& raw);
    QString read_memo(qint64 block);
    void write_header_counts();

    QString path_;
    QFile file_;
    std::vector<dbf_field> fields_;
    std::vector<int> offsets_; // of each field in a record, after the deletion flag
    qint64 record_count_ = 0;
    int header_length_ = 0;
    int record_length_ = 0;
    unsigned char version_ = 0x03;
    QDate last_update_;
    dbf_codepage codepage_{dbf_windows_ansi};
    std::unique_ptr<QFile> memo_;
    bool memo_tried_ = false;
};

// The file header of a table: the version, the date of today, the record count, the field
// descriptors and the terminator. Checks the fields as create does.
QByteArray dbf_header(const std::vector<dbf_field>& fields, quint32 record_count,
                      unsigned char language_driver = dbf_windows_ansi);
// One value as a record holds it (see append): null is blank, a text longer than its
// field is cut, a number too wide for its field is an error.
QByteArray dbf_encode_value(const dbf_field& field, const QVariant& value,
                            const dbf_codepage& codepage);
// Where a record's byte of a number count goes: offset 4 of the header, 32 bits.
inline constexpr int dbf_record_count_offset = 4;

// A valid field name for a wanted name: upper-cased, characters other than letters,
// digits and "_" replaced by "_", cut to 10; names already taken get a numbered tail.
QString dbf_field_name(const QString& wanted, const QStringList& taken);

} // namespace morv
