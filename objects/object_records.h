#pragma once
// The object records of report files, logical-page files and the clipboard record: how
// each kind of object is written and read, line by line, with the version rules that let
// newer programs read older files.

#include <QJsonObject>
#include <QString>

namespace morv {

class objs_type;
class label_obj;
class bmp_obj;
class graphic_obj;
struct reference_obj;
struct cl_common_attributes;
class report_line_reader;
class report_line_writer;

// Reads one record (from its type-name line) and returns the new object, not yet on any
// page; section is the section the object belongs to. Fails by exception after the
// record's own message.
std::unique_ptr<objs_type> read_object_record(report_line_reader& in, int version, int section);
// Writes the type-name line and the kind's record.
void write_object_record(report_line_writer& out, const objs_type& object);

// The kinds' records, after the type-name line.
void read_text_record(report_line_reader& in, label_obj& object, int version);
void write_text_record(report_line_writer& out, const label_obj& object);
void read_image_record(report_line_reader& in, bmp_obj& object, int version);
void write_image_record(report_line_writer& out, const bmp_obj& object);
void read_graphic_record(report_line_reader& in, graphic_obj& object, int version);
void write_graphic_record(report_line_writer& out, const graphic_obj& object);

// The parts every kind has.
QString write_reference_line(const reference_obj& reference);
void read_reference_line(const QString& line, reference_obj& reference);
void write_common_attributes(report_line_writer& out, const objs_type& object);
// Only files after version 267 have the block.
void read_common_attributes(report_line_reader& in, objs_type& object, int version);
// The text flag line of a text record.
QString write_text_flags(const label_obj& object);
void read_text_flags(const QString& line, label_obj& object, int version);

// Every attribute of an object for the model dump; geometry in centimetres, pictures as
// their size and a checksum.
QJsonObject dump_object(const objs_type& object);

// Installs the object records and the report file container: the programs call this once.
void install_report_file_format();

} // namespace morv
