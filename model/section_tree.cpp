/*
 * Adds, deletes and edits the sections of the current logical page, keeping their numbers
 * contiguous and the parent links and object section numbers in step. Dialog settings go through
 * two stages: the checks turn the typed text into a plain struct and may stop with a message, and
 * only after the last question do the write functions change the section, the page and its print
 * profile. Objects are then fitted to the new sizes. Structural changes also update the designer's
 * panels when a designer is attached.
 */
#include "section_tree.h"

#include "globale.h"
#include "jobs.h"
#include "misure.h"
#include "section_fit.h"
#include "support/error_messages.h"
#include "support/interaction.h"
#include "support/system_utils.h"
#include "support/units.h"
#include "value_checks.h"

#include <cmath>
#include <optional>

namespace morv {

namespace {

// Throws for a number outside 1..section_count and for an empty slot, so callers can use the
// reference without a null test.
cl_sezione& section_of(cl_logical_page& page, int i) {
    if (i < 1 || i > page.section_count || !page.section(i))
        throw Error(
            QStringLiteral("Sezione %1 inesistente (1..%2)").arg(i).arg(page.section_count));
    return *page.section(i);
}

void mark_modified() {
    if (Tglobale* g = globale_if_any())
        g->set_modified(true);
}

void place_panel(int section) {
    Tglobale* g = globale_if_any();
    if (g && g->designer)
        g->designer->place_section_panel(current_page_index(), section);
}

} // namespace

int add_section() {
    Tglobale& g = globale();
    if (!g.report_mode) {
        beep(1);
        return 0;
    }
    cl_logical_page& page = current_page();
    // section_count includes section 1, so the main section takes up one of the slots.
    if (page.section_count >= cl_logical_page::max_sections) {
        show_message(QStringLiteral("max ") + QStringLiteral("4") +
                         QStringLiteral(" sezioni nidificate"),
                     job_caption(), mb::icon_information);
        return 0;
    }
    const int parent_number = page.current_section;
    const cl_sezione& parent = section_of(page, parent_number);
    const int number = page.section_count + 1;
    auto section = std::make_unique<cl_sezione>(number, parent_number, current_page_index());
    // A fifth of the parent's record group, at least 1, but never more than half the group. A
    // group of 20 gives min(10, max(1, 4)) = 4; a group of 2 gives min(1, max(1, 0)) = 1.
    section->height = double(std::min(misure_round(0.5 * parent.group_height),
                                      std::max(1LL, misure_round(0.2 * parent.group_height))));
    // Directly under the main section the new one is centred and holds two groups: with a parent
    // 20 high and a height of 4, top is 8 and group_height 2. Deeper sections start at 1 with a
    // single group that fills them.
    if (parent_number == 1) {
        section->top = double(misure_round((parent.height - section->height) / 2));
        section->group_height = double(std::max(1LL, misure_round(section->height / 2)));
    } else {
        section->top = 1.0;
        section->group_height = section->height;
    }
    // The slot is filled before the count includes it, and the panel comes last, when the section
    // can be found by its number.
    page.set_section(number, std::move(section));
    page.section_count = number;
    place_panel(number);
    mark_modified();
    return number;
}

void delete_section(int i) {
    cl_logical_page& page = current_page();
    // Section 1 is the page itself and the root of the tree; all other sections hang from it.
    if (i == 1)
        throw Error(QStringLiteral("La sezione principale non può essere eliminata"));
    section_of(page, i);

    // Children first, scanning again from the start after each deletion.
    for (bool found = true; found;) {
        found = false;
        for (int j = 2; j <= page.section_count; ++j) {
            if (page.is_child(i, j)) {
                // The recursive call removes j's own children first and renumbers what remains, so
                // j may now stand for another section. That is why the scan breaks off and
                // restarts.
                delete_section(j);
                // Deleting a lower number shifts this section down too: with i = 3 and j = 2, the
                // section to delete is now number 2.
                if (j < i)
                    --i;
                found = true;
                break;
            }
        }
    }
    // Has to run before the renumbering below, where objects of section i + 1 take number i and
    // would be deleted as well. Counting down keeps the indexes still to visit valid if a deletion
    // closes the gap.
    for (int k = page.object_count; k >= 1; --k)
        if (page.object(k) && page.object(k)->section == i)
            page.delete_object(k);

    Tglobale* g = globale_if_any();
    if (g && g->designer)
        g->designer->hide_section_panel(current_page_index(), i);
    page.set_section(i, nullptr);
    // Each later section moves one slot down with its number, objects and panel: after deleting 2
    // of 4, section 3 becomes 2 and 4 becomes 3. The order must be ascending, since going down
    // would carry the objects of 4 to 3 and then on to 2.
    for (int j = i + 1; j <= page.section_count; ++j) {
        auto moved = page.take_section(j);
        moved->number = j - 1;
        page.set_section(j - 1, std::move(moved));
        for (int k = 1; k <= page.object_count; ++k)
            if (page.object(k) && page.object(k)->section == j)
                page.object(k)->section = j - 1;
        if (g && g->designer)
            g->designer->place_section_panel(current_page_index(), j - 1);
    }
    // Parents follow the renumbering: above i they move down by one.
    for (int j = 2; j < page.section_count; ++j) {
        // No section has parent i any more, as its children were deleted above. section_count
        // still has its old value, so the loop ends at the last occupied slot.
        cl_sezione* s = page.section(j);
        if (s && s->parent() > i)
            s->set_parent(s->parent() - 1);
    }
    --page.section_count;
    // The previously selected number may now be gone or belong to another section.
    page.current_section = 1;
    mark_modified();
}

namespace {

bool valid_section_name(const QString& name) {
    // An empty name passes here; the caller has already refused it with a message of its own.
    return !name.contains(QLatin1Char(' ')) && !(name.size() > 0 && name.front().isDigit());
}

// The page height changed by delta hundredths of a centimetre: on Yes the objects tied to
// the page bottom follow it (and an auto-sized section 2 with them).
void offer_page_resize(Tglobale& g, cl_logical_page& page, int delta) {
    if (delta == 0)
        return;
    const cl_sezione* second = page.section_count > 1 ? page.section(2) : nullptr;
    const QString text =
        QStringLiteral("Vuoi ") +
        (second && second->autosize ? QStringLiteral("ridimensionare la sottosezione e ")
                                    : QString()) +
        QStringLiteral("mantenere gli oggetti del footer legati al fondo pagina?");
    // No and Cancel both leave the objects where they are. The new page height stands in either
    // case, because it was set before the question.
    if (show_message(text, job_caption(), mb::yes_no_cancel | mb::icon_question) == answer::yes)
        g.follow_page_height(current_page_index(), delta);
}

// The values of the dialog once checked: the section's place and the logical page's size.
struct checked_settings {
    double top = 0, height = 0, group_height = 0;
    double page_width = 0, page_height = 0, margin_left = 0, margin_top = 0;
};

void say(const QString& text, const QString& caption) {
    show_message(text, caption, mb::icon_information);
}

// A section other than the main one: its name and its place inside its parent and around
// its children.
bool check_section_fields(cl_logical_page& page, int i, const section_settings& in,
                          checked_settings& out, const QString& caption) {
    const QString name = in.name.trimmed();
    if (name.isEmpty()) {
        say(QStringLiteral("Metti un nome a questa sezione, please"), caption);
        return false;
    }
    if (!valid_section_name(name)) {
        say(QStringLiteral("Nome della sezione") + QStringLiteral(": ") +
                QStringLiteral("non può contenere spazî nè iniziare con un numero"),
            caption);
        return false;
    }
    // The limits are passed as maximum, then minimum, so this accepts 0 to 50.
    const auto t =
        check_real(in.top, QStringLiteral("posizione assoluta margine superiore"), 50, 0);
    if (!t)
        return false;
    const auto h =
        check_real(in.height, QStringLiteral("altezza complessiva della sezione"), 40, 0);
    if (!h)
        return false;
    const auto gh =
        check_real(in.group_height, QStringLiteral("altezza di ogni gruppo di record"), 40, 0);
    if (!gh)
        return false;
    out.top = *t;
    out.height = *h;
    out.group_height = *gh;
    if (out.group_height > out.height) {
        say(QStringLiteral("La dimensione della sezione non può essere inferiore alla dimensione "
                           "del gruppo di record"),
            caption);
        return false;
    }
    // The whole section must lie within one record group of its parent, not just within the
    // parent's height. With a parent group of 10, top 4 and height 6 pass, while top 4 and height
    // 7 are refused.
    const cl_sezione* parent = page.section(section_of(page, i).parent());
    if (parent && out.top + out.height > parent->group_height) {
        say(QStringLiteral("I margini della sezione non sono compatibili con i margini della "
                           "sezione padre"),
            caption);
        return false;
    }
    // The same rule from the parent's side: the group may not shrink until a direct child sticks
    // out of it.
    for (int j = 1; j <= page.section_count; ++j) {
        const cl_sezione* child = page.section(j);
        if (child && j != i && child->parent() == i &&
            child->top + child->height > out.group_height) {
            say(QStringLiteral("I margini della sezione non sono compatibili con i margini delle "
                               "sezioni figlie"),
                caption);
            return false;
        }
    }
    return true;
}

// The main section: the logical page's size and margins.
bool check_page_fields(const cl_logical_page& page, const section_settings& in,
                       checked_settings& out, const QString& caption) {
    const auto w = check_real(in.page_width, QStringLiteral("Dimensione orizzontale"), 50, 0.5);
    if (!w)
        return false;
    const auto h = check_real(in.page_height, QStringLiteral("Dimensione verticale"), 50, 0.25);
    if (!h)
        return false;
    const auto ml = check_real(in.margin_left, QStringLiteral("margine sinistro pagina"), 20, 0);
    if (!ml)
        return false;
    const auto mt = check_real(in.margin_top, QStringLiteral("margine superiore pagina"), 20, 0);
    if (!mt)
        return false;
    out.page_width = *w;
    out.page_height = *h;
    out.margin_left = *ml;
    out.margin_top = *mt;
    const cl_sezione* second = page.section_count > 1 ? page.section(2) : nullptr;
    // Only a changed height is tested, and only against a section 2 that is not auto-sized. With
    // top 5 and height 10 there, a page height of 14 is refused.
    if (out.page_height != page.page_height() && second && !second->autosize &&
        out.page_height < second->top + second->height) {
        show_message(
            QStringLiteral("La nuova dimensione della pagina è incompatibile con la dimensione "
                           "della sotto-sezione"),
            caption, mb::icon_error);
        return false;
    }
    return true;
}

// A changed font: whether the section's text objects take it too; nothing when cancelled.
std::optional<bool> ask_font_for_objects(const section_settings& in, const QString& caption) {
    // False means carry on without touching the objects, whereas nullopt makes the caller drop the
    // whole confirmation.
    if (!in.font_changed)
        return false;
    const int reply =
        show_message(QStringLiteral("E' stato modificato il font per la sezione.\r\n\r\nVuoi "
                                    "assegnare il nuovo font a tutti gli oggetti della sezione?"),
                     caption, mb::yes_no_cancel | mb::icon_question);
    if (reply == answer::cancel)
        return std::nullopt;
    // On No the section itself still takes the new font; only its objects keep theirs.
    return reply == answer::yes;
}

void write_section_fields(Tglobale& g, cl_logical_page& page, int i, const section_settings& in,
                          const checked_settings& v, bool apply_font, const QString& caption) {
    cl_sezione& s = section_of(page, i);
    // Section 1 keeps its name, top and heights here; its dialog supplies the page fields, which
    // are written separately.
    if (i != 1) {
        s.set_name(in.name.trimmed());
        s.top = v.top;
        s.height = v.height;
        s.group_height = v.group_height;
    }
    if (in.font_changed)
        s.font = in.font;
    // Reaches only the text objects placed directly in this section, not those of its child
    // sections.
    if (apply_font)
        for (int k = 1; k <= page.object_count; ++k)
            if (page_object* o = page.object(k); o && o->section == i && o->is_text_kind())
                o->apply_section_font(in.font);
    s.sql_select.clear();
    // Trailing white space is cut from each line, but a blank line stays as an empty one, so the
    // line count is preserved.
    for (QString line : in.sql_select) {
        while (!line.isEmpty() && line.back().isSpace())
            line.chop(1);
        s.sql_select << line;
    }
    // Compared with the old s.autosize, so it must precede the assignment below. The message is
    // only a notice: the flag is set regardless, and the notice appears only when the option is
    // newly ticked.
    if (in.autosize && !s.autosize && !g.autosize_page)
        say(QStringLiteral(
                "Perchè la sezione sia realmente ridimensionata in funzione della dimensione "
                "del foglio stampante, è necessario attivare l'opzione sulle impostazioni "
                "generali"),
            caption);
    s.autosize = in.autosize;
    // Ticking this clears the flag on every other section of the page; unticking it changes only
    // this section.
    if (in.conta_records)
        for (int j = 1; j <= page.section_count; ++j)
            if (cl_sezione* other = page.section(j))
                other->conta_records = j == i;
    s.conta_records = in.conta_records;
    s.export_ = in.export_ticked && in.export_available;
}

void write_page_fields(Tglobale& g, cl_logical_page& page, const section_settings& in,
                       const checked_settings& v) {
    page.landscape = in.landscape;
    page.page_width = v.page_width;
    if (v.page_height != page.page_height()) {
        // Read before the setter overwrites it, since the delta needs both heights: from 28 to 30
        // it is 200.
        const double previous_height = page.page_height();
        page.set_page_height(v.page_height);
        offer_page_resize(g, page, int(misure_round((v.page_height - previous_height) * 100)));
    }
    // Margins, printer, tray and device mode belong to the current print profile, not to the page
    // as a whole.
    cl_print_profile& profile = page.current_profile();
    profile.margin_left = v.margin_left;
    profile.margin_top = v.margin_top;
    profile.profile_printer = in.profile_printer;
    profile.profile_tray = in.profile_tray;
    profile.device_mode = in.device_mode;
}

} // namespace

bool apply_section_settings(int i, const section_settings& in) {
    Tglobale& g = globale();
    cl_logical_page& page = current_page();
    cl_sezione& s = section_of(page, i);
    const QString caption = job_caption();

    // Starts from the present values because each check fills only its own half: the place for an
    // ordinary section, the page size and margins for section 1.
    checked_settings v{s.top,
                       s.height,
                       s.group_height,
                       page.page_width,
                       page.page_height(),
                       page.current_profile().margin_left,
                       page.current_profile().margin_top};
    if (i != 1 && !check_section_fields(page, i, in, v, caption))
        return false;
    if (i == 1 && !check_page_fields(page, in, v, caption))
        return false;
    // Asked only once the values have passed, and the last point where the user can back out:
    // nothing has been written yet, and no later step returns false.
    const std::optional<bool> apply_font = ask_font_for_objects(in, caption);
    if (!apply_font)
        return false;

    write_section_fields(g, page, i, in, v, *apply_font, caption);
    if (i == 1)
        write_page_fields(g, page, in, v);
    g.set_modified(true);
    // Text columns follow the page width, and a partial column is dropped: 21 cm at 10 characters
    // per inch is 82.67, so 82 columns.
    if (g.textmode_cpi > 0)
        g.textmode_columns = int(std::trunc(page.page_width / cm_per_inch * g.textmode_cpi));
    // An open query may still be running on the previous sql_select.
    s.close_query();
    // Section 0 means all of them: a section that changed size also moves the borders that its
    // parent's objects must keep clear of.
    fit_objects_into_section(page, 0);
    fit_objects_into_page_width(page);
    return true;
}

} // namespace morv
