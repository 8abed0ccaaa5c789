/*
 * Holds the contents of one logical page and the marks its last print left. The page owns its
 * profiles, sections and objects through unique pointers, so replacing or deleting an entry
 * destroys it, while taking one out hands it to the caller. Sections form a tree through their
 * parent numbers, and the objects fill their table from 1 without gaps. The record marks are
 * numbered from the first physical page of the run, and the two search functions read them back.
 */
#include "logical_page.h"

#include "jobs.h"
#include "support/error_messages.h"

namespace morv {

// One profile is made at once because current_profile() dereferences its pointer without a test.
cl_logical_page::cl_logical_page() {
    profiles_.push_back(std::make_unique<cl_print_profile>());
    current_profile_ = profiles_.front().get();
}

cl_logical_page::~cl_logical_page() = default;

// Only the wanted name is lowered here, so the comparison relies on stored names being in lower
// case.
cl_print_profile* cl_logical_page::find_profile(const QString& name) const {
    const QString key = name.toLower();
    for (const auto& p : profiles_)
        if (p->name() == key)
            return p.get();
    return nullptr;
}

cl_print_profile* cl_logical_page::select_profile(const QString& name) {
    cl_print_profile* p = find_profile(name);
    if (p)
        current_profile_ = p;
    return p;
}

// The duplicate error is thrown and caught in here, so callers see only the message and a null
// result. The new profile does not become current; select_profile does that.
cl_print_profile* cl_logical_page::add_profile(const QString& name, const cl_print_profile* from) {
    try {
        if (find_profile(name))
            throw Error(QStringLiteral("Il profile <") + name + QStringLiteral(" esiste già"));
        auto copy = std::make_unique<cl_print_profile>(from ? *from : *current_profile_);
        copy->set_name(name);
        profiles_.push_back(std::move(copy));
        return profiles_.back().get();
    } catch (const Error&) {
        show_error(QStringLiteral("Errore durante la creazione del nuovo profilo"), job_caption(), 16);
        return nullptr;
    }
}

bool cl_logical_page::delete_profile(const QString& name) {
    if (profiles_.size() < 2)
        return false;
    const QString key = name.toLower();
    for (auto it = profiles_.begin(); it != profiles_.end(); ++it) {
        if ((*it)->name() != key)
            continue;
        // Must be read before the erase, which destroys the profile and would leave
        // current_profile_ dangling.
        const bool was_current = it->get() == current_profile_;
        profiles_.erase(it);
        if (was_current)
            current_profile_ = profiles_.front().get();
        return true;
    }
    return false;
}

QStringList cl_logical_page::profile_names() const {
    QStringList names;
    for (const auto& p : profiles_)
        names << p->name();
    return names;
}

void cl_logical_page::set_section(int i, std::unique_ptr<cl_sezione> section) {
    sections_[i] = std::move(section);
}

std::unique_ptr<cl_sezione> cl_logical_page::take_section(int i) { return std::move(sections_[i]); }

cl_sezione* cl_logical_page::section_or_null(int i) const {
    return i >= 1 && i <= max_sections ? sections_[i].get() : nullptr;
}

// Falls back to 28 cm when section 1 is absent.
double cl_logical_page::page_height() const {
    const cl_sezione* main = section(1);
    return main ? main->height : 28.0;
}

void cl_logical_page::set_page_height(double cm) {
    if (cl_sezione* main = section(1)) {
        main->height = cm;
        main->group_height = cm;
    }
}

// A missing section and section 1 always fit, but a section whose parent does not exist never
// does. Touching the edge is allowed: top 2 and height 5 fit a group height of 7.
bool cl_logical_page::fits_in_parent(int i) const {
    const cl_sezione* s = section(i);
    if (!s || i == 1)
        return true;
    const cl_sezione* parent = section_or_null(s->parent());
    if (!parent)
        return false;
    return s->top + s->height <= parent->group_height;
}

// The same test seen from the parent: it fails at the first direct child that reaches below the
// group height. Deeper descendants are not looked at.
bool cl_logical_page::children_fit(int i) const {
    const cl_sezione* s = section(i);
    if (!s)
        return true;
    for (int j = 1; j <= section_count; ++j) {
        const cl_sezione* child = section(j);
        if (child && j != i && child->parent() == i && child->top + child->height > s->group_height)
            return false;
    }
    return true;
}

int cl_logical_page::first_child(int i) const {
    for (int j = 1; j <= section_count; ++j)
        if (is_child(i, j))
            return j;
    return 0;
}

bool cl_logical_page::is_child(int parent, int i) const {
    const cl_sezione* s = section_or_null(i);
    return s && i != parent && s->parent() == parent;
}

// Climbs the parent links from i and compares after each step, so a section is not its own
// descendant in a sound tree.
bool cl_logical_page::is_descendant(int i, int ancestor) const {
    // The chain has at most four links; the bound also protects against a damaged tree.
    int current = i;
    for (int steps = 0; steps < max_sections; ++steps) {
        const cl_sezione* s = section_or_null(current);
        if (!s)
            return false;
        current = s->parent();
        if (current == ancestor)
            return true;
    }
    return false;
}

void cl_logical_page::set_object(int i, std::unique_ptr<page_object> object) {
    objects_[i] = std::move(object);
}

std::unique_ptr<page_object> cl_logical_page::take_object(int i) { return std::move(objects_[i]); }

// The limit is tested before anything changes, so a failed call leaves the table as it was. The
// selection mark is cleared so that the new object starts unselected.
int cl_logical_page::append_object(std::unique_ptr<page_object> object) {
    if (object_count >= max_objects)
        throw Error(QStringLiteral("Raggiunto il numero massimo di %1 oggetti").arg(max_objects));
    ++object_count;
    objects_[object_count] = std::move(object);
    selection_[object_count] = 0;
    return object_count;
}

// Objects after i move down by one together with their selection marks: deleting 2 of 5 turns 3, 4
// and 5 into 2, 3 and 4. Indexes kept from before the call must be adjusted.
void cl_logical_page::delete_object(int i) {
    if (i < 1 || i > object_count)
        throw Error(QStringLiteral("Oggetto %1 inesistente").arg(i));
    objects_[i].reset();
    for (int j = i; j < object_count; ++j) {
        objects_[j] = std::move(objects_[j + 1]);
        selection_[j] = selection_[j + 1];
    }
    selection_[object_count] = 0;
    --object_count;
}

void cl_logical_page::set_selected(int i, bool on) { selection_[i] = on ? 1 : 0; }

int cl_logical_page::selected_count() const {
    int n = 0;
    for (int i = 1; i <= object_count; ++i)
        n += selected(i) ? 1 : 0;
    return n;
}

// Counts n down at each selected object: with 2, 5 and 7 selected, n = 2 returns 5.
int cl_logical_page::nth_selected(int n) const {
    if (n == 0)
        n = 1;
    for (int i = 1; i <= object_count; ++i)
        if (selected(i) && --n == 0)
            return i;
    return 0;
}

// Until the next run counts pages again, this page adds nothing to cl_job::first_physical_page of
// the pages after it.
void cl_logical_page::reset_print_state() {
    physical_page_count = 0;
    for (auto& f : record_start_)
        f = 0;
    for (auto& f : record_end_)
        f = 0;
}

// Physical page 11 of a run that began at 10 is stored as entry 2. Pages outside the table are
// ignored.
void cl_logical_page::mark_record_start(int p, int first) {
    const int r = p - first + 1;
    if (r < 1 || r > max_physical_pages)
        return;
    // A start counts only on the first page or right after a page where a record ended, so the end
    // of a page must be marked before the start of the next. The first test also keeps r - 1 from
    // reaching 0.
    if (p == first || record_end_[r - 1])
        record_start_[r] = 1;
}

void cl_logical_page::mark_record_end(int p, int first) {
    const int r = p - first + 1;
    if (r >= 1 && r <= max_physical_pages)
        record_end_[r] = 1;
}

// With starts at 1 and 4, r = 3 gives 1. A larger r is cut to the table size, and 0 means that
// none was found.
int cl_logical_page::last_record_start_at_or_before(int r) const {
    if (r <= 0)
        return 0;
    for (int i = std::min(r, max_physical_pages); i >= 1; --i)
        if (record_start_[i])
            return i;
    return 0;
}

// Searches forward instead, and an r beyond the table finds nothing and gives 0.
int cl_logical_page::first_record_end_from(int r) const {
    if (r <= 0)
        return 0;
    for (int i = r; i <= max_physical_pages; ++i)
        if (record_end_[i])
            return i;
    return 0;
}

} // namespace morv
