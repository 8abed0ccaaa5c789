/*
 * Keeps the object lists of the logical pages consistent while objects are created, named, looked
 * up, renamed and deleted. List positions start at 1, and lookups answer 0 or null when nothing
 * matches. Creating builds a record with its tag, name and default place, appends it to the page,
 * fits it into its section and selects it. Objects refer to one another by name, so a rename
 * rewrites those references, and a redrawing delete or a finished load clears the ones whose
 * target is gone.
 */
#include "objects_manager.h"

#include "bmp_obj.h"
#include "graphic_obj.h"
#include "label_obj.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "model/misure.h"
#include "support/error_messages.h"
#include "support/interaction.h"

#include <QRandomGenerator>

namespace morv {

namespace {

const QString crlf = QStringLiteral("\r\n");

// With no report globals, page 1 alone counts as in use.
int pages_in_use() {
    const Tglobale* g = globale_if_any();
    return g ? g->logical_page_count : 1;
}

// Looks through all pages in use and all kinds, so a generated name is new to the whole report and
// not just to the current page.
bool name_taken(const QString& name) {
    for (int p = 1; p <= pages_in_use(); ++p) {
        const cl_logical_page& page = logical_page(p);
        for (int i = 1; i <= page.object_count; ++i)
            if (const objs_type* o = record_at(page, i); o && same_object_name(o->caption, name))
                return true;
    }
    return false;
}

// Kinds without a default, bitmaps among them, get an empty string, which create_record takes as
// "leave the caption empty".
QString default_caption(int k) {
    switch (k) {
    case kind::testo:
        return QStringLiteral("testo");
    case kind::variabile:
        return QStringLiteral("variabile");
    case kind::formula:
        return QStringLiteral("formula");
    case kind::rettangolo:
        return QStringLiteral("RECT_");
    case kind::linea:
        return QStringLiteral("LINEA_");
    default:
        return {};
    }
}

} // namespace

TObjects& objects_manager() {
    static TObjects manager;
    return manager;
}

// Checks the range before touching the page, and the cast gives null for an entry that is not a
// record. Loops over a page therefore test the result before using it.
objs_type* record_at(const cl_logical_page& page, int position) {
    if (position < 1 || position > page.object_count)
        return nullptr;
    return dynamic_cast<objs_type*>(page.object(position));
}

objs_type* record_at(int position) {
    return record_at(current_page(), position);
}

QString application_title() {
    if (const Tglobale* g = globale_if_any())
        return g->application_title;
    return job_caption();
}

void mark_report_modified() {
    if (Tglobale* g = globale_if_any())
        g->set_modified(true);
}

// A width of 0 stands for "no page to measure"; create_record tests for it before using the width
// as a divisor.
int TObjects::section_panel_width() const {
    const cl_job* job = current_job();
    if (!job || job->current_page_index == 0)
        return 0;
    return cm_to_screen_x(current_page().page_width);
}

int TObjects::section_panel_height(int s) const {
    const cl_job* job = current_job();
    if (!job || job->current_page_index == 0 || s < 1 || s > cl_logical_page::max_sections)
        return 0;
    const cl_sezione* section = current_page().section(s);
    return section ? cm_to_screen_y(section->height) : 0;
}

// Appends a counter padded to two digits until the name is free: testo01, testo02, up to testo99,
// then testo100. With only_if_taken, a free base is returned without a number.
QString TObjects::unique_name(const QString& base, bool only_if_taken) const {
    if (only_if_taken && !name_taken(base))
        return base;
    for (int n = 1;; ++n) {
        const QString candidate = base + QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
        if (!name_taken(candidate))
            return candidate;
    }
}

std::int32_t TObjects::new_tag() const {
    auto* random = QRandomGenerator::global();
    const int a = int(random->bounded(1000)), b = int(random->bounded(1000));
    const int c = int(random->bounded(1000));
    // The three draws lie between 0 and 999, so the first candidate lies between 1000000 and
    // 1999000 and fits 32 bits; 12, 30 and 5 give 1000365. The loop then steps past tags already
    // used on the current page.
    std::int32_t tag = c + a * b + 1000000;
    while (index_of_tag(tag) != 0)
        ++tag;
    return tag;
}

int TObjects::index_of_tag(std::int32_t tag) const {
    const cl_logical_page& page = current_page();
    for (int i = 1; i <= page.object_count; ++i)
        if (const objs_type* o = record_at(page, i); o && o->tag == tag)
            return i;
    return 0;
}

int TObjects::index_of_record(const objs_type* record) const {
    return index_of_record(record, current_page());
}

int TObjects::index_of_record(const objs_type* record, const cl_logical_page& page) const {
    if (!record)
        return 0;
    for (int i = 1; i <= page.object_count; ++i)
        if (page.object(i) == record)
            return i;
    return 0;
}

// The outer loop over sections decides which match wins: an object at position 4 in section 1 is
// found before one at position 2 in section 3. An object whose section lies outside 1 to
// section_count is never found.
objs_type* TObjects::find_by_name_in(const cl_logical_page& page, const QString& name,
                                     kind_set kinds) const {
    if (name.isEmpty())
        return nullptr;
    // Formulas look names up per record: compare without making upper-case copies.
    for (int s = 1; s <= page.section_count; ++s)
        for (int i = 1; i <= page.object_count; ++i) {
            objs_type* o = record_at(page, i);
            if (o && o->section == s && in_kind_set(o->kind_code(), kinds) &&
                o->caption.compare(name, Qt::CaseInsensitive) == 0)
                return o;
        }
    return nullptr;
}

// The current page takes precedence over lower-numbered pages. When nothing is found, found_page
// keeps the value the caller gave it.
objs_type* TObjects::find_by_name(const QString& name, kind_set kinds, bool all_pages,
                                  int* found_page) const {
    const int current = current_page_index();
    if (objs_type* o = find_by_name_in(current_page(), name, kinds)) {
        if (found_page)
            *found_page = current;
        return o;
    }
    if (!all_pages)
        return nullptr;
    for (int p = 1; p <= pages_in_use(); ++p) {
        if (p == current)
            continue;
        if (objs_type* o = find_by_name_in(logical_page(p), name, kinds)) {
            if (found_page)
                *found_page = p;
            return o;
        }
    }
    return nullptr;
}

// Matches the column text, not the caption, and goes section by section like find_by_name_in.
objs_type* TObjects::find_variable_by_column(const QString& column) const {
    if (column.isEmpty())
        return nullptr;
    const cl_logical_page& page = current_page();
    for (int s = 1; s <= page.section_count; ++s)
        for (int i = 1; i <= page.object_count; ++i) {
            objs_type* o = record_at(page, i);
            label_obj* text = o ? o->as_label() : nullptr;
            if (text && text->section == s && text->text_kind == kind::variabile &&
                text->column_text.compare(column, Qt::CaseInsensitive) == 0)
                return o;
        }
    return nullptr;
}

// The caller owns the result until it hands it to a page. An unknown kind throws before the
// counter moves, whereas records made without designer defaults do advance it; reset_after_load
// sets it back to 0.
std::unique_ptr<objs_type> TObjects::create_record(int k, int section, bool designer_defaults) {
    std::unique_ptr<objs_type> record;
    if (is_text_kind(k))
        record = std::make_unique<label_obj>(k, section);
    else if (k == kind::bitmap)
        record = std::make_unique<bmp_obj>(section);
    else if (is_graphic_kind(k))
        record = std::make_unique<graphic_obj>(k, section);
    else
        throw Error(QStringLiteral("Tipo di oggetto %1 sconosciuto").arg(k));
    ++creation_counter;
    if (!designer_defaults)
        return record;

    // The record is not on a page yet, so the searches for a free tag and name cannot meet the
    // record itself.
    record->tag = new_tag();
    record->caption =
        default_caption(k).isEmpty() ? QString() : unique_name(default_caption(k), false);
    const int panel_w = section_panel_width(), panel_h = section_panel_height(section);
    // Each new object lands 20 pixels further on, wrapping within the first two thirds of the
    // panel. With a width of 600, counter 7 gives 210 / 3 * 2 = 140, and counter 25 wraps from 750
    // to 150 and gives 100.
    const int left = panel_w > 0 ? ((creation_counter * 30) % panel_w) / 3 * 2 : 0;
    const int top = panel_h > 0 ? ((creation_counter * 30) % panel_h) / 3 * 2 : 0;
    if (label_obj* text = record->as_label()) {
        // The text-mode font wins over the section's font; with neither, the label keeps the font
        // it was constructed with.
        const Tglobale* g = globale_if_any();
        const cl_sezione* own = current_page().section(section);
        if (g && g->textmode_report)
            text->font = g->textmode_font;
        else if (own)
            text->font = own->font;
        text->transparent = true;
        text->auto_size = true;
        text->geometry.moveTo(left, top);
        // Sizing comes last, once the font and the position are set.
        text->apply_auto_size();
    } else if (bmp_obj* image = record->as_bitmap()) {
        image->hint = QStringLiteral("Per spostarmi schiaccia e trascina");
        image->set_bounds(left, top, 105, 105);
        image->design_height = image->height();
    } else if (graphic_obj* graphic = record->as_graphic()) {
        graphic->hint = QStringLiteral("Per spostarmi schiaccia il tasto sinistro e trascina");
        graphic->set_bounds(left, top, graphic_obj::default_extent_width,
                            graphic_obj::default_extent_height);
    }
    record->show_hint = true;
    // Makes the finished default geometry the last known one, which matters for labels because
    // they were moved directly and not through set_bounds.
    record->remember_geometry();
    return record;
}

// A missing section throws, while a full list is an ordinary outcome: the user gets a notice, the
// result is 0 and the page stays unchanged.
int TObjects::create(int k, int section, int left, int top) {
    cl_logical_page& page = current_page();
    if (section < 1 || section > page.section_count || !page.section(section))
        throw Error(QStringLiteral("Sezione %1 inesistente").arg(section));
    if (page.object_count >= max_objects) {
        show_message(QStringLiteral("Impossibile creare altri oggetti") + crlf + crlf +
                         QStringLiteral("(perchè, non ti bastano quelli che hai già creato?\?\?)"),
                     application_title(), mb::icon_information);
        return 0;
    }
    const int position = page.append_object(create_record(k, section, true));
    objs_type& o = *record_at(page, position);
    // Both coordinates at 0, the default arguments, mean "no place given", and the spread position
    // from create_record stays.
    if (left + top != 0)
        o.set_bounds(left, top, o.width(), o.height());
    // Fitting follows the move, because the requested place may lie outside the section.
    fit_into_section(o);
    select(position, true, false);
    mark_report_modified();
    return position;
}

// Without redraw, just the entry is removed and the report marked modified: selection and links
// stay as they are, and reselect has no effect.
void TObjects::delete_object(int position, bool redraw, bool reselect) {
    cl_logical_page& page = current_page();
    objs_type* o = record_at(page, position);
    if (!o)
        throw Error(QStringLiteral("Oggetto %1 inesistente").arg(position));
    if (redraw) {
        // When the object is the first selected one, the whole selection is dropped while the
        // positions are still valid.
        if (page.nth_selected(1) == position)
            deselect_all();
        o->visible = false;
    }
    page.delete_object(position);
    if (redraw) {
        // The object selected afterwards is the last in the list, not the deleted one's neighbour.
        if (reselect && page.object_count > 0)
            select(page.object_count, true, false);
        // Must follow the deletion; before it, the object's name would still be found and links to
        // it would survive.
        clear_dangling_links(page);
    }
    mark_report_modified();
}

void TObjects::names_of_objects(QStringList& names, kind_set kinds, bool up_to, int section,
                                int page_number) const {
    names.clear();
    const cl_logical_page& page = page_number == 0 ? current_page() : logical_page(page_number);
    for (int i = 1; i <= page.object_count; ++i) {
        const objs_type* o = record_at(page, i);
        if (!o || !in_kind_set(o->kind_code(), kinds))
            continue;
        // With up_to and section 3, objects of sections 1, 2 and 3 are taken, and a section number
        // below 1 is left out.
        if (up_to ? (o->section >= 1 && o->section <= section) : o->section == section)
            names << o->caption.toLower();
    }
}

// A target counts as present only when it is on this same page, so a link naming an object of
// another page is cleared too.
void TObjects::clear_dangling_links(cl_logical_page& page) const {
    auto exists = [&](const QString& name) {
        for (int i = 1; i <= page.object_count; ++i)
            if (const objs_type* o = record_at(page, i); o && same_object_name(o->caption, name))
                return true;
        return false;
    };
    for (int i = 1; i <= page.object_count; ++i)
        if (objs_type* o = record_at(page, i))
            o->reference.clear_missing(exists);
}

// To be called once the pages are filled, since a link to an object not yet read would be cleared
// as missing.
void TObjects::reset_after_load() {
    creation_counter = 0;
    for (int p = 1; p <= pages_in_use(); ++p)
        clear_dangling_links(logical_page(p));
}

// Does not judge the new name; name_problem holds those rules. The old name is copied first
// because set_name may change the caption, and the references are matched against the old one.
void TObjects::rename(objs_type& object, const QString& new_name) {
    const QString old_name = object.caption;
    object.set_name(new_name);
    const int k = object.kind_code();
    // For other kinds, such as plain text, the rename ends with the object itself.
    if (k != kind::variabile && k != kind::formula && !is_graphic_kind(k))
        return;
    cl_logical_page& page = current_page();
    for (int i = 1; i <= page.object_count; ++i) {
        objs_type* o = record_at(page, i);
        if (!o)
            continue;
        o->reference.rename(old_name, new_name);
        if (label_obj* text = o->as_label();
            text && same_object_name(text->currency_object, old_name))
            text->currency_object = new_name;
    }
    // Sections can name an object as well, so they are updated along with the records.
    for (int s = 1; s <= page.section_count; ++s)
        if (cl_sezione* section = page.section(s);
            section && same_object_name(section->obj_pos_width, old_name))
            section->obj_pos_width = new_name;
}

// Returns the first problem met, in the order empty, bad characters, duplicate. The checks use the
// trimmed text, so surrounding blanks alone are not reported.
QString TObjects::name_problem(const objs_type& object, const QString& name) const {
    const QString text = name.trimmed();
    const int k = object.kind_code();
    if (text.isEmpty())
        return k == kind::testo
                   ? QStringLiteral("E' necessario che ogni oggetto di testo contenga del testo")
                   : QStringLiteral("E' necessario che ogni oggetto abbia un nome");
    if (k == kind::variabile || k == kind::formula) {
        // Just the digits 0 to 9 are caught here; digits of other scripts fall through to the
        // character check below, which refuses them with its own message.
        if (text[0].isDigit() && text[0].unicode() < 128)
            return QStringLiteral("Il nome dell'oggetto non può iniziare con un numero");
        for (QChar c : text) {
            const ushort u = c.unicode();
            const bool allowed = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') ||
                                 (u >= '0' && u <= '9') || u == '_';
            if (!allowed)
                return QStringLiteral("Il nome dell'oggetto può essere composto esclusivamente da "
                                      "lettere, numeri e _");
        }
    }
    // Bitmaps and graphics skip the uniqueness check.
    if (!object.is_text())
        return {};
    const cl_logical_page& page = current_page();
    for (int i = 1; i <= page.object_count; ++i) {
        const objs_type* o = record_at(page, i);
        // The object itself is passed over, so confirming an unchanged name is not reported as a
        // duplicate.
        if (!o || o == &object)
            continue;
        if ((o->kind_code() == kind::variabile || o->kind_code() == kind::formula) &&
            same_object_name(o->caption, text))
            return QStringLiteral("Il nome di questo oggetto non è univoco.") + crlf + crlf +
                   QStringLiteral("Esiste già un oggetto con il nome <") + text +
                   QStringLiteral(">.");
    }
    return {};
}

} // namespace morv
