/*
 * Connects the report file container to the record functions of the object kinds. The codec's read
 * goes through read_object_record, which takes the kind from the type-name line, has the objects
 * manager create a record of that kind and hands it to the matching reader; only a record read to
 * its end is put on the current page. Writing goes the other way through write_object_record.
 * Failures travel as exceptions: with_message shows the text for the user and throws the same
 * failure on, so that the container still learns of it.
 */
#include "object_records.h"

#include "bmp_obj.h"
#include "graphic_obj.h"
#include "label_obj.h"
#include "objects_manager.h"

#include "model/jobs.h"
#include "model/report_file/report_file.h"
#include "model/report_file/report_file_lines.h"
#include "model/report_file/report_file_objects.h"
#include "support/debug_log.h"
#include "support/error_messages.h"
#include "support/errors.h"

namespace morv {

namespace {

// Shows a record's own message from inside the handler of its failure, then lets the
// failure go on to the container.
template <class F> void with_message(const QString& message, F&& f) {
    try {
        std::forward<F>(f)();
    } catch (const Error&) {
        // Only an Error gets a message; an exception of another type passes through without one.
        // The bare throw below keeps the caught exception as it is, with its own text.
        show_error(message, application_title());
        throw;
    }
}

void read_record_of_kind(report_line_reader& in, objs_type& o, int version) {
    if (label_obj* text = o.as_label())
        with_message(QStringLiteral("Errore durante la lettura del file"),
                     [&] { read_text_record(in, *text, version); });
    else if (bmp_obj* image = o.as_bitmap())
        with_message(QStringLiteral("Errore durante la lettura del file (bmp)"),
                     [&] { read_image_record(in, *image, version); });
    else if (graphic_obj* graphic = o.as_graphic())
        with_message(QStringLiteral("Errore durante la lettura del file"),
                     [&] { read_graphic_record(in, *graphic, version); });
}

class object_records_codec : public object_record_codec {
public:
    void read(report_line_reader& in, int position, int version, int section) override {
        cl_logical_page& page = current_page();
        // Objects can only be added at the end: with 4 objects on the page, 5 is the one position
        // accepted. The check comes before reading, so a refused position takes no line from the
        // input.
        if (position != page.object_count + 1)
            throw Error(
                QStringLiteral("Posizione %1 non valida per un nuovo oggetto").arg(position));
        std::unique_ptr<objs_type> record = read_object_record(in, version, section);
        record->remember_geometry();
        const int placed = page.append_object(std::move(record));
        // The record now belongs to the page and the local pointer is empty after the move, so the
        // tag is set through the index that append_object returned.
        record_at(page, placed)->tag = objects_manager().new_tag();
    }
    void write(report_line_writer& out, const page_object& object) override {
        write_object_record(out, record_of(object));
    }
    void finish_page(int page) override { objects_manager().correct_after_load(page); }
    void reset_after_load() override { objects_manager().reset_after_load(); }
    QString caption(const page_object& object) const override { return record_of(object).caption; }
    QString type_name(const page_object& object) const override {
        return morv::type_name(record_of(object).kind_code());
    }
    void delete_object(int position) override {
        objects_manager().delete_object(position, false, false);
    }
    QJsonObject dump(const page_object& object) const override {
        return dump_object(record_of(object));
    }

private:
    // Casting a pointer gives null for a foreign type, which becomes an Error that the callers'
    // handlers know; a reference cast would throw std::bad_cast instead.
    static const objs_type& record_of(const page_object& object) {
        const auto* record = dynamic_cast<const objs_type*>(&object);
        if (!record)
            throw Error(QStringLiteral("Oggetto di un tipo sconosciuto"));
        return *record;
    }
};

} // namespace

std::unique_ptr<objs_type> read_object_record(report_line_reader& in, int version, int section) {
    // Upper case makes the lookup independent of how the file spells the kind.
    const QString name = in.read_short(30).toUpper();
    const int k = kind_of_type_name(name);
    // Kind 0 stands for a name that is not known. This throws outside with_message, so no message
    // is shown from here.
    if (k == 0)
        throw Error(QStringLiteral("Tipo di oggetto sconosciuto <%1>").arg(name));
    std::unique_ptr<objs_type> record = objects_manager().create_record(k, section, false);
    try {
        read_record_of_kind(in, *record, version);
    } catch (...) {
        // By now with_message has shown an Error to the user. The caption traced is whatever the
        // record held when reading stopped, which may be from before its caption line.
        trace(QStringLiteral("FALSE!\r\n<") + record->caption + QStringLiteral(">"),
              QStringLiteral("objs_type.load()"));
        throw;
    }
    return record;
}

void write_object_record(report_line_writer& out, const objs_type& o) {
    with_message(QStringLiteral("Errore durante la scrittura del file"), [&] {
        // The type name must come first, because read_object_record chooses the reader from it.
        out.line(type_name(o.kind_code()));
        if (const auto* text = dynamic_cast<const label_obj*>(&o))
            write_text_record(out, *text);
        else if (const auto* image = dynamic_cast<const bmp_obj*>(&o))
            write_image_record(out, *image);
        else if (const auto* graphic = dynamic_cast<const graphic_obj*>(&o))
            write_graphic_record(out, *graphic);
        else
            throw Error(QStringLiteral("Oggetto di un tipo sconosciuto"));
    });
}

void install_report_file_format() {
    install_report_file_container();
    set_object_record_codec(std::make_unique<object_records_codec>());
}

} // namespace morv
