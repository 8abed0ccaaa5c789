#pragma once
// The demo invoice report: a page with a letterhead, a logo and "Pagina X di Y"; the
// invoices with their customer, totals, VAT and the amount in words; the invoice lines.
// It reads the tables customers, invoices and lines of an SQLite database.

#include <QString>

namespace morv {

class Tglobale;

// Builds the report into the global context (logical page 1) for a database file.
void build_demo_report(Tglobale& g, const QString& database_file);

} // namespace morv
