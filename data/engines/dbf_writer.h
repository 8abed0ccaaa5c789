#pragma once
// Writes a new dBASE III+ table from start to end in one pass: the header, the records
// as they come, then the end mark and the record count. For exports of any size: only
// one record is held in memory at a time.

#include "data/engines/dbf_file.h"

#include <QFile>
#include <QVariantList>

#include <vector>

namespace morv {

class dbf_writer {
public:
    // Creates (or empties) the file and writes the header; an error naming the file when
    // it cannot be written or the fields are not valid.
    dbf_writer(const QString& path, std::vector<dbf_field> fields);

    const std::vector<dbf_field>& fields() const { return fields_; }
    qint64 record_count() const { return count_; }
    // Values in field order (see dbf_encode_value); missing ones are blank.
    void append(const QVariantList& values);
    // The end mark and the record count; raises when anything written did not reach the file.
    void finish();

private:
    [[noreturn]] void write_failed();

    QFile file_;
    std::vector<dbf_field> fields_;
    dbf_codepage codepage_{dbf_windows_ansi};
    qint64 count_ = 0;
    QByteArray record_;
};

} // namespace morv
