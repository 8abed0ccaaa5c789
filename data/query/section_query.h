#pragma once
// The query of a section, kept in the section's query slot: the query its SQL text
// becomes once substituted, and the substituted text of its export SQL.

#include "data/query/query.h"

#include "model/section_part.h"

namespace morv {

class cl_sezione;

class section_query final : public section_part {
public:
    Query query;
    // The section's export_sql after substitution, for the DBF export.
    QString export_sql;

    void close() override { query.close(); }
};

// The section's query part, made on first use.
section_query& section_query_of(cl_sezione& section);
// The query when the section has one and it is open; null otherwise.
Query* open_section_query(const cl_sezione& section);

// The database a section's query goes to: when printing the report database
// (print_database_name: a report's database that cannot be opened stops the run), in the
// designer "db_morvane" when the report names a database, else the local one.
QString section_database_name(bool runtime);
// The database of this section: that of its open query, else as above.
QString section_database_name(const cl_sezione& section, bool runtime);

// A section's SQL lines as one text.
QString section_sql_text(const cl_sezione& section);

} // namespace morv
