#pragma once
// Object records as bytes: the report file's record of an object, written and read back
// in memory. The clipboard record and the edit history both keep objects this way.

#include <QByteArray>

#include <memory>

namespace morv {

class objs_type;
class report_line_reader;

// The type-name line and the kind's record, Windows-1252 lines ending in CR LF.
QByteArray record_bytes(const objs_type& object);
// One record read back into a new object of a section, not yet on any page; fails by
// exception when the bytes are not a record.
std::unique_ptr<objs_type> object_from_bytes(const QByteArray& bytes, int section);
// The next record of a reader, with the current file version.
std::unique_ptr<objs_type> read_next_record(report_line_reader& in, int section);

} // namespace morv
