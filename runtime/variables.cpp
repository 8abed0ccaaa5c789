// The variable setters and the existence questions.

#include "job_settings.h"
#include "parameter_log.h"
#include "runtime_job.h"
#include "runtime_session.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "objects/label_obj.h"
#include "objects/number_format.h"
#include "objects/objects_manager.h"
#include "support/cp1252.h"
#include "support/debug_log.h"
#include "support/error_messages.h"

namespace morv::rt {

namespace {

// Looks among objects of kind variabile only, so another object with the same name is not
// returned.
label_obj* find_variable(const QString& name) {
    objs_type* found = objects_manager().find_by_name(name, make_kind_set({kind::variabile}), true);
    return found ? found->as_label() : nullptr;
}

// Not finding a variable is a failure only when the host says it must exist.
bool missing_variable(int job, const QString& name, bool must_exist) {
    if (!must_exist)
        return true;
    // Recorded only here: when the variable may be missing, the setters return true and leave no
    // error.
    set_last_error(job, QStringLiteral("Variabile <") + name + QStringLiteral("> non trovata"));
    return false;
}

// Returns the first match in index order. An empty name is compared like any other and does not
// stand for all sections.
cl_sezione* section_named(const cl_logical_page& page, const QString& name) {
    for (int s = 1; s <= cl_logical_page::max_sections; ++s)
        if (cl_sezione* section = page.section(s))
            if (section->name().compare(name, Qt::CaseInsensitive) == 0)
                return section;
    return nullptr;
}

} // namespace

bool set_text_variable(int job, const QString& name, const QString& value, bool must_exist) {
    try {
        runtime_job& open = job_for_call(job);
        trace(QStringLiteral("set parm: ") + name + QStringLiteral(" = ") + value,
              QStringLiteral("set parm"));
        // Written before the lookup, so the log also shows names that the report does not have.
        write_parameter_entry(open, name, value);
        label_obj* variable = find_variable(name);
        if (!variable)
            return missing_variable(job, name, must_exist);
        variable->example_value = value;
        variable->set_value(value);
        return true;
    } catch (...) {
        set_last_error(job, current_exception_text());
        return false;
    }
}

bool set_number_variable(int job, const QString& name, double value, bool must_exist) {
    try {
        runtime_job& open = job_for_call(job);
        // One text serves the log, the example value, the printable text and the numeric source,
        // so they all agree.
        const QString text = general_number_text(value);
        trace(QStringLiteral("*set parm*: ") + name + QStringLiteral(" = ") + text,
              QStringLiteral("set parm"));
        write_parameter_entry(open, name, text);
        label_obj* variable = find_variable(name);
        if (!variable)
            return missing_variable(job, name, must_exist);
        variable->example_value = text;
        variable->printable = text;
        variable->numeric = value;
        variable->numeric_source = text;
        variable->computed = true;
        // Called after the value fields are filled, so that it finds the new number and text in
        // place.
        variable->format();
        // Tested after the assignment: a variable of type text has already received the number's
        // text when false is returned. must_exist has no influence on this.
        if (variable->value_type == value_types::text) {
            set_last_error(job, QStringLiteral("La variabile <") + name +
                                    QStringLiteral("> non è di tipo numerico"));
            return false;
        }
        return true;
    } catch (...) {
        set_last_error(job, current_exception_text());
        return false;
    }
}

// Items "A", "B" and "C" give "A,B,C", with no quoting and no limit on length. A missing or empty
// list gives the first 30 characters of the fallback; a list with one empty item is not empty and
// gives an empty text.
QString list_value(const std::optional<QStringList>& items, const QString& fallback) {
    if (items && !items->isEmpty())
        return items->join(QLatin1Char(','));
    return fallback.left(30);
}

bool exists_parm(int job, const QString& name) {
    try {
        // Checks the handle and makes the job current before the objects are searched. False can
        // thus mean an absent variable or a job that is not open; only the second records an
        // error.
        job_for_call(job);
        return find_variable(name) != nullptr;
    } catch (...) {
        set_last_error(job, current_exception_text());
        return false;
    }
}

bool exists_obj(int job, const QString& name) {
    try {
        job_for_call(job);
        return objects_manager().find_by_name(name, any_kind, true) != nullptr;
    } catch (...) {
        set_last_error(job, current_exception_text());
        return false;
    }
}

// page is read and written: on entry it names the page to search, and null, 0 or a number out of
// range means all pages. It is written only when a search over all pages succeeds. With three
// pages, a 7 on entry and the section on page 2, it becomes 2; if nothing is found it stays 7.
bool exists_section(int job, const QString& name, int* page) {
    try {
        runtime_job& open = job_for_call(job);
        const int pages = open.g->logical_page_count;
        int asked = page ? *page : 0;
        if (asked < 0 || asked > pages)
            asked = 0;
        if (asked != 0)
            return section_named(logical_page(asked), name) != nullptr;
        for (int p = 1; p <= pages; ++p)
            if (section_named(logical_page(p), name)) {
                if (page)
                    *page = p;
                return true;
            }
        return false;
    } catch (...) {
        set_last_error(job, current_exception_text());
        return false;
    }
}

// Takes the value as the address of a zero-terminated string, with 0 for no text. Any other value
// is dereferenced, so call it only for options that carry text.
QString text_at(std::intptr_t value) {
    if (value == 0)
        return {};
    return from_cp1252(QByteArrayView(reinterpret_cast<const char*>(value)));
}

} // namespace morv::rt
