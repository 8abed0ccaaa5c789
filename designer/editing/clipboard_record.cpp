/*
 * Turns page objects into record text and back for copy, cut, paste and duplicate. Copying
 * collects list positions, writes each object unselected behind the mark line and passes the bytes
 * to the clipboard by way of a temporary file. Pasting checks the mark, reads the whole text into
 * objects that are on no page yet, and then places them. Duplicating leaves the clipboard out but
 * ends in the same placing step, which gives the objects new tags and makes them the selection.
 * Where an operation gives up on an error it shows a message or beeps, but Abandon is passed on to
 * the caller.
 */
#include "clipboard_record.h"

#include "page_state.h"
#include "record_bytes.h"

#include "objects/objects_manager.h"
#include "objects/objs_type.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "model/report_file/report_file_lines.h"
#include "support/clipboard_files.h"
#include "support/cp1252.h"
#include "support/error_messages.h"
#include "support/errors.h"
#include "support/interaction.h"
#include "support/system_utils.h"
#include "support/temporary_files.h"

#include <QBuffer>
#include <QFile>
#include <QRandomGenerator>

#include <vector>

namespace morv {

namespace {

// Removes the file whatever happens to the copy.
struct file_remover {
    QString path;
    ~file_remover() {
        if (!path.isEmpty())
            QFile::remove(path);
    }
};

// The positions a copy takes: one object, or the selection in list order.
std::vector<int> positions_to_copy(int position) {
    const cl_logical_page& page = current_page();
    std::vector<int> positions;
    if (position > 0) {
        // A position without a record leaves the list empty, which the callers take as nothing to
        // copy.
        if (record_at(page, position))
            positions.push_back(position);
        return positions;
    }
    // List positions start at 1. Going upwards keeps the drawing order, so pasted objects overlap
    // each other as the originals did.
    for (int i = 1; i <= page.object_count; ++i)
        if (page.selected(i) && record_at(page, i))
            positions.push_back(i);
    return positions;
}

// Builds the complete list before returning it, so a record that fails throws while the page is
// still untouched. The mark line alone is accepted and gives an empty list.
std::vector<std::unique_ptr<objs_type>> read_record_text(const QByteArray& text, int section) {
    // QBuffer works on a modifiable array that must outlive it, hence the local copy.
    QByteArray copy = text;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    report_line_reader in(buffer);
    if (in.at_end() || in.read_line() != clipboard_record_mark)
        throw Error(QStringLiteral("Il testo non è un elenco di oggetti"));
    std::vector<std::unique_ptr<objs_type>> objects;
    while (!in.at_end()) {
        objects.push_back(read_next_record(in, section));
    }
    return objects;
}

// Accepts both line endings: "*MORVANE*" followed by CR LF is cut at the LF, loses its CR and then
// matches. Text without a line end is compared whole.
bool starts_with_mark(const QString& text) {
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    QString first = end < 0 ? text : text.left(end);
    if (first.endsWith(QLatin1Char('\r')))
        first.chop(1);
    return first == clipboard_record_mark;
}

// Moves the pasted objects by an offset where they stay inside the page.
void offset_objects(std::vector<std::unique_ptr<objs_type>>& objects, int dx, int dy) {
    const int page_width = objects_manager().section_panel_width();
    for (auto& o : objects) {
        const int section_height = objects_manager().section_panel_height(o->section);
        // Each axis is tested by itself and the limit is exclusive. On a page 800 wide with dx 8,
        // an object at 700 with width 90 moves (798), while one with width 92 would reach 800 and
        // keeps its left.
        if (o->left() + o->width() + dx < page_width)
            o->geometry.moveLeft(o->left() + dx);
        if (o->top() + o->height() + dy < section_height)
            o->geometry.moveTop(o->top() + dy);
    }
}

int place_pasted(std::vector<std::unique_ptr<objs_type>> objects) {
    cl_logical_page& page = current_page();
    // Tested for the whole batch before anything changes, so a paste that does not fit adds none
    // of its objects: with 3 places left, 4 objects are refused together.
    if (page.object_count + int(objects.size()) > cl_logical_page::max_objects)
        throw Error(QStringLiteral("Raggiunto il numero massimo di %1 oggetti")
                        .arg(cl_logical_page::max_objects));
    TObjects& manager = objects_manager();
    manager.deselect_all();
    std::vector<int> placed;
    for (auto& o : objects) {
        // Kept because the object is renamed twice: first to something like X4711_Totale, then to
        // what unique_name makes of this original caption. A fixed text skips both steps.
        const QString former = o->caption;
        const bool fixed_text = o->kind_code() == kind::testo;
        if (!fixed_text)
            // A name of its own first, so that the unique name does not find the object.
            o->set_name(QStringLiteral("X") +
                        QString::number(QRandomGenerator::global()->bounded(1000000)) +
                        QStringLiteral("_") + former);
        o->remember_geometry();
        // The page takes the object over and o is left empty, so from here on the record is
        // reached through its position.
        const int position = page.append_object(std::move(o));
        objs_type& record = *record_at(page, position);
        record.tag = manager.new_tag();
        if (!fixed_text)
            record.set_name(manager.unique_name(former, true));
        manager.fit_into_section(record);
        placed.push_back(position);
    }
    mark_report_modified();
    for (int position : placed)
        manager.select(position, true, true);
    return int(placed.size());
}

} // namespace

QByteArray clipboard_record(int position) {
    const std::vector<int> positions = positions_to_copy(position);
    if (positions.empty())
        return {};
    const cl_logical_page& page = current_page();
    report_line_writer out;
    out.line(clipboard_record_mark);
    QByteArray text = out.data();
    for (int i : positions) {
        objs_type& o = *record_at(page, i);
        // Written as the unselected object stores itself.
        const bool shown_selected = o.selected();
        // Takes back the swapped colours of a selected text while it is being written.
        show_selection_state(o, false);
        try {
            text += record_bytes(o);
        } catch (...) {
            // Needed on failure too, or a selected object would stay on the page looking
            // unselected.
            show_selection_state(o, shown_selected);
            throw;
        }
        show_selection_state(o, shown_selected);
    }
    return text;
}

bool copy_objects(int position) {
    // Tested outside the try block, so that an empty selection beeps instead of showing the error
    // message.
    if (positions_to_copy(position).empty()) {
        beep();
        return false;
    }
    try {
        const QByteArray text = clipboard_record(position);
        // The record goes through a file of its own, removed afterwards.
        file_remover file{temporary_file_name(QStringLiteral(".BMP"))};
        // Declared after the remover and therefore destroyed before it: the file is closed by the
        // time it is removed, even when writing throws.
        QFile out(file.path);
        if (!out.open(QIODevice::WriteOnly) || out.write(text) != text.size() || !out.flush())
            throw Error(out.errorString());
        out.close();
        file_to_clipboard(file.path);
    } catch (const Abandon&) {
        throw;
    } catch (...) {
        show_error(QStringLiteral("Errore durante la copia degli oggetti"), application_title());
        return false;
    }
    return true;
}

// The delete depends on the copy. When copying returns false the object stays on the page.
bool cut_object(int position) {
    if (!copy_objects(position))
        return false;
    objects_manager().delete_object(position, true, false);
    return true;
}

// The objects go into the page's current section, whatever section they were copied from.
int paste_record(const QByteArray& record) {
    try {
        return place_pasted(read_record_text(record, current_page().current_section));
    } catch (const Abandon&) {
        throw;
    } catch (...) {
        beep();
        return 0;
    }
}

int paste_objects() {
    if (!ui().clipboard_has_text()) {
        beep();
        return 0;
    }
    const QString text = ui().clipboard_text();
    if (!starts_with_mark(text)) {
        beep();
        return 0;
    }
    // Records are Windows-1252 bytes, whereas the clipboard hands over Unicode text.
    return paste_record(to_cp1252(text));
}

int duplicate_selection() {
    if (current_page().selected_count() == 0) {
        beep();
        return 0;
    }
    const Tglobale* g = globale_if_any();
    // The copies move by one grid step when the grid is in use and larger than 1: a griglia of 5
    // gives 5. With the grid off, or a griglia of 1 or 0, the step is 8.
    const int step = g && g->use_griglia && g->griglia > 1 ? g->griglia : 8;
    try {
        cl_logical_page& page = current_page();
        // The copies stay in the sections of their originals.
        std::vector<std::unique_ptr<objs_type>> objects;
        for (int i = 1; i <= page.object_count; ++i)
            if (page.selected(i)) {
                objs_type& o = *record_at(page, i);
                const bool shown = o.selected();
                show_selection_state(o, false);
                QByteArray bytes;
                try {
                    bytes = record_bytes(o);
                } catch (...) {
                    show_selection_state(o, shown);
                    throw;
                }
                show_selection_state(o, shown);
                objects.push_back(object_from_bytes(bytes, o.section));
            }
        // Comes before placing, because place_pasted remembers the geometry it finds and then fits
        // the object into its section.
        offset_objects(objects, step, step);
        return place_pasted(std::move(objects));
    } catch (const Abandon&) {
        throw;
    } catch (...) {
        beep();
        return 0;
    }
}

} // namespace morv
