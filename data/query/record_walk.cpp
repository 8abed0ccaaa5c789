/*
 * Walks a section's records depth first and leaves a print section in the chain for each pass that
 * counts. walk_records opens the query and loops; one_pass appends the print section, fills its
 * values, runs the section's script and calls walk_records for the direct children, whose print
 * sections therefore follow their parent's. All levels share the chain and the page's queries, so
 * an exception in the loop closes every query of the page before it goes on.
 */
#include "data/query/record_walk.h"

#include "data/key_snapshot.h"
#include "data/query/query_open.h"
#include "data/query/record_chain.h"
#include "data/report_texts.h"
#include "data/query/section_query.h"
#include "data/query/sql_scripts.h"
#include "data/query/sql_substitution.h"
#include "data/query/variable_reading.h"

#include "model/jobs.h"
#include "model/sezione.h"
#include "objects/label_obj.h"
#include "objects/objects_manager.h"
#include "data/run_hooks.h"
#include "support/debug_log.h"
#include "support/error_messages.h"

#include <vector>

namespace morv {

namespace {

// The section's objects in object order, and its variables by kind.
struct section_objects {
    std::vector<std::pair<int, objs_type*>> all; // table index, record
    // Indexed by variable_kind, so it has room for kinds 0 to 4 only; objects_of checks the range
    // before it indexes.
    std::vector<std::pair<int, label_obj*>> by_kind[5];
    std::vector<label_obj*> formulas;
};

// The result holds plain pointers and owns nothing, so the page's objects must outlive it. A label
// of another text_kind, or with a variable_kind out of range, is still listed in all: it gets its
// slot in the print section, but no value is read for it here.
section_objects objects_of(const cl_sezione& section) {
    section_objects found;
    const cl_logical_page& page = current_page();
    for (int i = 1; i <= page.object_count; ++i) {
        objs_type* record = record_at(page, i);
        if (!record || record->section != section.number)
            continue;
        found.all.emplace_back(i, record);
        label_obj* label = record->as_label();
        if (!label)
            continue;
        if (label->text_kind == kind::formula)
            found.formulas.push_back(label);
        else if (label->text_kind == kind::variabile && label->variable_kind >= 0 &&
                 label->variable_kind <= 4)
            found.by_kind[label->variable_kind].emplace_back(i, label);
    }
    return found;
}

// Starts again from the section's own lines at each pass, so the references are replaced anew for
// each record. Blank lines are dropped, and a script with nothing else does nothing.
void run_section_script(cl_sezione& section, const QString& name) {
    QStringList lines;
    for (const QString& line : section.sql_scripts)
        if (!line.trimmed().isEmpty())
            lines.append(line);
    QString text = lines.join(QStringLiteral("\r\n")).trimmed();
    if (text.isEmpty())
        return;
    try {
        interpreta_string(section, text, true, false);
        detail::trace_lazily(QStringLiteral("sezione ") + name,
                             [&] { return QStringLiteral("SQL section script\r\n\r\n") + text; });
        // The section's query is normally open here, and then its own database is used, so the
        // script runs where the records come from.
        const QString database = section_database_name(section, true);
        debug_log_query(text, database,
                        QStringLiteral("SQL section script(") + name + QLatin1Char(')'), false);
        run_procedure_or_sql(database, text);
    } catch (const Abandon&) {
        throw;
    } catch (...) {
        show_error(QStringLiteral("Errore durante l'esecuzione dell'SQL section script\r\n\r\n") +
                       text,
                   detail::script_caption(), error_flags);
        abandon();
    }
}

// The print section's record code: the stored value of the section's first object whose
// name is the section's codice_record.
void set_record_code(const cl_sezione& section, const section_objects& objects, record_chain& chain,
                     int position) {
    // Both names are upper-cased, so the match ignores case. The code is taken from the chain,
    // which is why this must come after the variables are read; an object with nothing stored
    // gives an empty code.
    const QString code = section.codice_record.trimmed().toUpper();
    if (code.isEmpty())
        return;
    for (const auto& [index, record] : objects.all) {
        if (record->caption.toUpper() != code)
            continue;
        chain.set_record_code(position, chain.stored(position, index).value_or(QString()));
        return;
    }
}

// Pass 7 is written as 0007; numbers above 9999 are written in full.
QString record_marker(const QString& name, int pass) {
    return QStringLiteral("***next record*** [") + name + QStringLiteral("] ") +
           QStringLiteral("%1").arg(pass, 4, 10, QLatin1Char('0')) + QLatin1Char(' ') +
           QString(110, QLatin1Char('|'));
}

// A walk that stops leaves no query open on the page: the next one must read afresh.
void close_page_queries() {
    const cl_logical_page& page = current_page();
    for (int i = 1; i <= page.section_count; ++i)
        if (cl_sezione* s = page.section(i))
            s->close_query();
}

// A query that is not open counts as ended, so eof() is asked only of an open one and a section
// without SQL brings the loop no records.
bool at_end(const section_query& part) {
    return !part.query.is_open() || part.query.eof();
}

// One record pass: the print section, its values, the script and the children. Returns
// false when the pass does not count (its children gave nothing and it asked for them).
bool one_pass(cl_sezione& section, const section_objects& objects, record_chain& chain,
              bool empty) {
    const QString name = section.name();
    if (section.conta_records)
        chain.count_record(section.record_name);
    const int position = chain.append(section.number);

    // Reset before this record's values are read, so that no formula carries over a result from
    // the previous record.
    for (label_obj* formula : objects.formulas)
        formula->reset_value();
    // Every object has its slot, in object order; the variables fill theirs below.
    for (const auto& [index, record] : objects.all)
        chain.store(position, index, QString(), 0, true);
    for (const auto& [index, variable] : objects.by_kind[variable_kinds::parameter])
        detail::read_parameter_variable(*variable, index, chain, position);
    for (const auto& [index, variable] : objects.by_kind[variable_kinds::sql_preprocessed])
        detail::read_parameter_variable(*variable, index, chain, position);
    for (const auto& [index, variable] : objects.by_kind[variable_kinds::database_column])
        detail::read_column_variable(*variable, index, chain, position, empty);
    for (const auto& [index, variable] : objects.by_kind[variable_kinds::sql_group])
        if (!get_SQL_group_expression(*variable, index, chain, position, empty))
            abandon();

    // The place of the script matters: the variables above are already read when it runs, while
    // the sql variables below are read after it and can see what it changed.
    run_section_script(section, name);

    for (const auto& [index, variable] : objects.by_kind[variable_kinds::sql])
        if (!get_SQL_isolato(*variable, index, chain, position, empty))
            abandon();

    set_record_code(section, objects, chain, position);

    const cl_logical_page& page = current_page();
    bool has_children = false;
    int child_records = 0;
    // Only sections numbered above this one are looked at, and only direct children are taken;
    // grandchildren are reached through their own parent's walk.
    for (int c = section.number + 1; c <= page.section_count; ++c) {
        cl_sezione* child = page.section(c);
        if (!child || child->parent() != section.number)
            continue;
        has_children = true;
        child_records += walk_records(*child, chain);
    }
    if (has_children && section.print_only_if_subsection_has_records && child_records == 0) {
        // Child passes that did not count have already cut their own print sections, so what goes
        // here is this pass's own. Its script has run by now and is not undone.
        chain.truncate(position);
        return false;
    }
    return true;
}

} // namespace

int walk_records(cl_sezione& section, record_chain& chain) {
    // Only section 1 starts afresh. If a child section did this, it would close its parent's query
    // in the middle of the parent's records.
    if (section.number == 1) {
        detail::reset_running_totals();
        close_page_queries();
    }
    section_query& part = section_query_of(section);
    // Judged on the lines as written. SQL that becomes empty only after substitution does not
    // count as missing here, and query_open stops the run for it unless the section is number 1.
    const bool no_sql = section_sql_text(section).trimmed().isEmpty();
    const QString name = section.name();
    int passes = 0;
    int not_counted = 0;
    try {
        query_open(section, true, section.number == 1, true);
        if (!section.dont_print) {
            const section_objects objects = objects_of(section);
            // These sections get one pass even without a record. A query with 0 records and
            // stampa_anche_se_vuota set gives a single pass with empty true; with none of the
            // three conditions there is no pass and the result is 0.
            const bool once_anyway = section.stampa_anche_se_vuota || no_sql || section.senza_dati;
            bool first = true;
            while (!at_end(part) || (first && once_anyway)) {
                detail::key_snapshot keys;
                if (chain.cancel_requested())
                    abandon();
                abandon_if_cancelled();
                // A senza_dati section stops after its first pass, however many records its query
                // holds.
                if (section.senza_dati && !first)
                    break;
                first = false;
                ++passes;
                // A section without SQL is not passed as empty, although at_end is true for it, so
                // its variables are still read normally.
                const bool empty = !no_sql && (section.senza_dati || at_end(part));
                if (!one_pass(section, objects, chain, empty))
                    ++not_counted;
                // Moves on only after one_pass has walked the children, because their SQL takes
                // values from the record this query stands on.
                if (part.query.is_open()) {
                    debug_log_entry(record_marker(name, passes), QString(), true);
                    part.query.next();
                }
            }
        }
    } catch (...) {
        close_page_queries();
        throw;
    }
    // Must be closed here: query_open does nothing on an open query, so for the parent's next
    // record this section would otherwise keep the old record's results.
    part.query.close();
    return passes - not_counted;
}

} // namespace morv
