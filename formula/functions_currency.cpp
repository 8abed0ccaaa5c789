// VALUTA: an amount converted between two currencies of the table valute.

#include "conversions.h"
#include "function_library.h"
#include "valuta.h"

#include "support/errors.h"

namespace morv::functions {

// The second parameter names the source currency, the third the target. The result is formatted by
// the target currency. An unreadable amount, a table that does not load and an unknown currency
// each end in an Error, not in an empty text.
QString valuta(const function_arguments& a) {
    const double amount = number_of(a.p[0]);
    valute_table& table = currencies();
    if (!table.load_from_report_database())
        throw Error(QStringLiteral("Impossibile caricare la tabella valute"));
    const cl_valuta* from = table.find(a.p[1]);
    const cl_valuta* to = table.find(a.p[2]);
    if (!from || !to)
        throw Error(QStringLiteral("Valuta non riconosciuta"));
    return to->format_for_editing(convert(*from, *to, decimals_code::maximum, amount));
}

} // namespace morv::functions
