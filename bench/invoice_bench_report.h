#pragma once
// The report of the invoice benchmark: A4, 1 cm margins, Liberation Sans 10 pt; per
// invoice a 10 mm header, 5 mm rows (importo computed by the report), a 6 mm total row
// (the sum, computed by the report) and a 4 mm gap; "Pagina X di Y" at the foot.

#include <QString>

namespace morv {

class Tglobale;

void build_invoice_bench_report(Tglobale& g, const QString& database_file);

} // namespace morv
