/*
 * Keeps a section's query in its query slot and decides which database the section's SQL goes to.
 * Only section_query_of changes the section, by filling the slot; the other functions just look.
 * An open query's own database comes before the general choice.
 */
#include "data/query/section_query.h"

#include "data/report_database.h"

#include "model/globale.h"
#include "model/sezione.h"

namespace morv {

section_query& section_query_of(cl_sezione& section) {
    // A slot that is empty or holds another kind of part gets a new section_query. The slot owns
    // it, so the reference lasts only until the slot is refilled.
    if (auto* part = dynamic_cast<section_query*>(section.query.get()))
        return *part;
    auto part = std::make_unique<section_query>();
    section_query& made = *part;
    section.query = std::move(part);
    return made;
}

Query* open_section_query(const cl_sezione& section) {
    auto* part = dynamic_cast<section_query*>(section.query.get());
    return part && part->query.is_open() ? &part->query : nullptr;
}

QString section_database_name(bool runtime) {
    if (runtime)
        return print_database_name();
    const Tglobale* g = globale_if_any();
    return g && !g->db_alias_or_driver.trimmed().isEmpty() ? QStringLiteral("db_morvane")
                                                           : QString();
}

QString section_database_name(const cl_sezione& section, bool runtime) {
    if (const Query* q = open_section_query(section))
        return q->database_name();
    return section_database_name(runtime);
}

QString section_sql_text(const cl_sezione& section) {
    return section.sql_select.join(QStringLiteral("\r\n"));
}

} // namespace morv
