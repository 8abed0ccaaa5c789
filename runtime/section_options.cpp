// The section and report options of MRV_set_option and MRV_get_option.

#include "job_settings.h"
#include "runtime_job.h"
#include "runtime_session.h"
#include "status_stack.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "platform/printer_port.h"
#include "support/debug_log.h"
#include "support/error_messages.h"
#include "support/errors.h"

#include <cmath>
#include <vector>

namespace morv::rt {

namespace {

namespace option {
// The four section options must stay consecutive, as is_section_option tests them as one range;
// the codes from 101 on concern the report or its page.
inline constexpr int print_if_empty = 1;
inline constexpr int without_data = 2;
inline constexpr int dont_print = 3;
inline constexpr int page_width = 4;
inline constexpr int image_folder = 101;
inline constexpr int email_addresses = 102;
inline constexpr int printer = 103;
inline constexpr int print_profile = 104;
} // namespace option

const QString invalid_parameter = QStringLiteral("Parametro non valido");

bool is_section_option(int code) {
    return code >= option::print_if_empty && code <= option::page_width;
}

// An empty name selects every section of the page. Indexes start at 1 and may have gaps, hence the
// null test. Several sections can share a name, and all of them are returned in index order; the
// pointers still belong to the page.
std::vector<cl_sezione*> sections_named(cl_logical_page& page, const QString& name) {
    std::vector<cl_sezione*> found;
    for (int s = 1; s <= cl_logical_page::max_sections; ++s)
        if (cl_sezione* section = page.section(s))
            if (name.isEmpty() || section->name().compare(name, Qt::CaseInsensitive) == 0)
                found.push_back(section);
    return found;
}

void set_section_option(cl_logical_page& page, cl_sezione& section, int code, std::intptr_t value) {
    const bool on = value != 0;
    switch (code) {
    case option::print_if_empty:
        section.stampa_anche_se_vuota = on;
        break;
    case option::without_data:
        section.senza_dati = on;
        // Switching this on also switches on printing when empty, but switching it off does not
        // undo that: after 1 and then 0, senza_dati is false and stampa_anche_se_vuota is still
        // true.
        if (on)
            section.stampa_anche_se_vuota = true;
        break;
    case option::dont_print:
        section.dont_print = on;
        break;
    case option::page_width:
        // The value counts tenths: 2105 becomes 210.5. It belongs to the page and not to the
        // section, so with several matching sections the same width is simply written again.
        page.page_width = static_cast<double>(value) / 10.0;
        break;
    }
}

// The report's printer, unless the report ignores printers set at run time or the one
// named is not installed.
void set_report_printer(Tglobale& g, const QString& name) {
    // The force flag counts only when the report names a printer; with an empty printer_main the
    // host's choice is still taken.
    if (g.forza_printer_report && !g.printer_main.isEmpty())
        return;
    // A printer that is not installed is passed over silently, and set_option still returns true.
    if (!printer_port().printers().contains(name, Qt::CaseInsensitive))
        return;
    g.printer_main = name;
}

// One logical page; false when a section option names a section the page has not.
bool set_on_page(Tglobale& g, int p, const QString& section, int code, std::intptr_t value) {
    cl_logical_page& page = logical_page(p);
    switch (code) {
    case option::image_folder:
        // For the text options the value is not a number but the address of a zero-terminated
        // string, which text_at reads.
        g.default_export_filepath = text_at(value);
        return true;
    case option::email_addresses: {
        QString text = text_at(value);
        // Both kinds of line break end up as one, and empty lines are dropped: "a\r\n\r\nb" gives
        // the two entries "a" and "b".
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        g.email_addresses = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        return true;
    }
    case option::print_profile: {
        const QString name = text_at(value);
        // A name that find_profile does not find leaves the selected profile unchanged and counts
        // as success.
        if (page.find_profile(name))
            page.select_profile(name);
        return true;
    }
    default:
        break;
    }
    // Codes handled above have returned by now, so anything outside 1 to 4 is unknown. The
    // exception ends a walk over all pages at its first page.
    if (!is_section_option(code))
        throw Error(QStringLiteral("Opzione ") + QString::number(code) +
                    QStringLiteral(" sconosciuta"));
    const std::vector<cl_sezione*> sections = sections_named(page, section);
    if (sections.empty())
        return false;
    for (cl_sezione* s : sections)
        set_section_option(page, *s, code, value);
    return true;
}

} // namespace

// The inner try turns an Error or Abandon from the setting itself into one general text. The outer
// one records the exception's own text, for example when the handle names no open job.
bool set_option(int job, int page, const QString& section, int code, std::intptr_t value) {
    const QString caption = QStringLiteral("set option");
    trace(QStringLiteral("i_page:") + QString::number(page), caption);
    trace(QStringLiteral("sezione:") + section, caption);
    trace(QStringLiteral("opzione:") + QString::number(code), caption);
    try {
        runtime_job& open = job_for_call(job);
        Tglobale& g = *open.g;
        // Declared outside the inner try, so the logical page is restored on every way out,
        // including the early returns.
        const logical_page_kept kept(g);
        try {
            // Treated before the page is looked at, so the printer can be set with any page
            // number.
            if (code == option::printer) {
                set_report_printer(g, text_at(value));
                return true;
            }
            if (page == -1) {
                // The result of each page is ignored: with three pages and the section only on
                // page 2, pages 1 and 3 return false and the call still succeeds. It also succeeds
                // when no page has the section.
                for (int p = 1; p <= g.logical_page_count; ++p)
                    set_on_page(g, p, section, code, value); // pages without it are skipped
                // A page of 0, or one above the count, falls through to the general error below,
                // as does a section missing from the one page asked.
                return true;
            } else if (page >= 1 && page <= g.logical_page_count &&
                       set_on_page(g, page, section, code, value)) {
                return true;
            }
        } catch (const Abandon&) {
        } catch (const Error&) {
        }
        set_last_error(job,
                       QStringLiteral("Errore durante l'impostazione delle sezioni di stampa"));
        return false;
    } catch (...) {
        set_last_error(job, current_exception_text());
        return false;
    }
}

// Reads from one page and one named section; -1 for all pages is not accepted here. Even the page
// width, which belongs to the page, needs a section that exists.
bool get_option(int job, int page, const QString& section, int code, int* value) {
    const QString caption = QStringLiteral("get option");
    trace(QStringLiteral("i_page:") + QString::number(page), caption);
    trace(QStringLiteral("sezione:") + section, caption);
    trace(QStringLiteral("opzione:") + QString::number(code), caption);
    try {
        runtime_job& open = job_for_call(job);
        const logical_page_kept kept(*open.g);
        cl_sezione* found = nullptr;
        // An empty name is refused because sections_named would take it as all sections, and the
        // first of them would answer for the rest.
        if (page >= 1 && page <= open.g->logical_page_count && !section.isEmpty()) {
            const std::vector<cl_sezione*> sections = sections_named(logical_page(page), section);
            found = sections.empty() ? nullptr : sections.front();
        }
        if (!found)
            throw Error(QStringLiteral("Sezione <") + section +
                        QStringLiteral("> non riconosciuta"));
        int result = 0;
        switch (code) {
        case option::print_if_empty:
            result = found->stampa_anche_se_vuota;
            break;
        case option::without_data:
            result = found->senza_dati;
            break;
        case option::dont_print:
            result = found->dont_print;
            break;
        case option::page_width:
            // Back to tenths, rounded to the nearest: 210.46 gives 2105, where a plain cast would
            // give 2104.
            result = static_cast<int>(std::lround(logical_page(page).page_width * 10.0));
            break;
        default:
            throw Error(invalid_parameter);
        }
        // A null pointer is allowed and leaves only the check that the option can be read. On
        // failure *value is not written.
        if (value)
            *value = result;
        return true;
    } catch (...) {
        set_last_error(job, current_exception_text());
        return false;
    }
}

} // namespace morv::rt
