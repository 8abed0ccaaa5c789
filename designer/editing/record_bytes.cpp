/*
 * Writes one object to bytes in memory and reads it back through the report file's own record
 * functions, so both directions share its format.
 */
#include "record_bytes.h"

#include "objects/object_records.h"
#include "objects/objs_type.h"

#include "model/globale.h"
#include "model/report_file/report_file_lines.h"

#include <QBuffer>

namespace morv {

QByteArray record_bytes(const objs_type& object) {
    report_line_writer out;
    write_object_record(out, object);
    return out.data();
}

std::unique_ptr<objs_type> read_next_record(report_line_reader& in, int section) {
    return read_object_record(in, Tglobale::report_file_version, section);
}

std::unique_ptr<objs_type> object_from_bytes(const QByteArray& bytes, int section) {
    // The buffer needs a modifiable array that lives until the record has been read.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    report_line_reader in(buffer);
    return read_next_record(in, section);
}

} // namespace morv
