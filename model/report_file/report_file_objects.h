#pragma once
// The seam between the report file and the object records. The container writes a count
// line and asks for one record per object; the objects layer, which builds on the model,
// installs the codec that reads and writes the records themselves.

#include <QJsonObject>
#include <QString>

#include <memory>

namespace morv {

class page_object;
class report_line_reader;
class report_line_writer;

class object_record_codec {
public:
    virtual ~object_record_codec() = default;

    // Reads one record (from its type-name line) and places the new object at `position`
    // of the current logical page's table, in section `section`. Fails by exception.
    virtual void read(report_line_reader& in, int position, int version, int section) = 0;
    // Writes the type-name line and the kind's record.
    virtual void write(report_line_writer& out, const page_object& object) = 0;

    // The corrections after loading, for every object of a logical page just read.
    virtual void finish_page(int page) = 0;
    // Once the whole report is read: the manager renumbers and re-links.
    virtual void reset_after_load() = 0;

    // The text the duplicate check compares and shows (the caption).
    virtual QString caption(const page_object& object) const = 0;
    // The kind's type name ("TESTO" ... "LINEA").
    virtual QString type_name(const page_object& object) const = 0;
    // Deletes the object at a position of the current page.
    virtual void delete_object(int position) = 0;

    // Every attribute of an object, for the model dump; geometry in centimetres.
    virtual QJsonObject dump(const page_object& object) const = 0;
};

// Borrowed by the readers; null until the objects layer installs one.
object_record_codec* installed_object_record_codec();
void set_object_record_codec(std::unique_ptr<object_record_codec> codec);

// The installed codec, failing with a clear error when there is none.
object_record_codec& object_records();

} // namespace morv
