/*
 * Runs a built-in function from its number through an array of function pointers. The position in
 * the array is the only link between number and code, so its order must follow the function table.
 * Two neighbouring numbers share the quotedstr implementation.
 */
#include "function_library.h"

#include "function_table.h"

#include "support/errors.h"

namespace morv {

namespace {

using implementation = QString (*)(const function_arguments&);

// In the order of the function table.
constexpr std::array<implementation, function_count> implementations{
    functions::pagina,
    functions::tot_pagine,
    functions::pagina_sezione,
    functions::tot_pagine_sezione,
    functions::pagina_record,
    functions::tot_pagine_record,
    functions::pagina_logica_numero,
    functions::pagina_logica_descrizione,
    functions::ora,
    functions::data,
    functions::acapo,
    functions::len,
    functions::copy,
    functions::sostituisci,
    functions::maiuscolo,
    functions::minuscolo,
    functions::togliblanks,
    functions::quotedstr,
    functions::quotedstr,
    functions::coalesce,
    functions::puntato,
    functions::zeri,
    functions::numero,
    functions::string,
    functions::formatta_numero,
    functions::l2e,
    functions::e2l,
    functions::valuta,
    functions::codifica_numero,
    functions::data_in_lettere,
    functions::mese,
    functions::num2str,
    functions::num2strd,
    functions::cf_to_datanascita,
    functions::min_2_hours,
    functions::min_2_days,
    functions::secondi_2_string,
    functions::mod,
    functions::round,
    functions::bit_and,
    functions::bit_or,
    functions::bit_xor,
    functions::abs,
    functions::messagebox,
    functions::abort,
    functions::ean13,
    functions::code39,
    functions::fileexists,
    functions::findfullfilename,
    functions::report_filename,
    functions::report_datetime,
    functions::valuta_formula,
    functions::list,
};

// Stops the build when the last function number and the table size drift apart. It does not check
// the order of the array: the entries share one signature, so two swapped ones would still
// compile.
static_assert(fn::list == function_count);

} // namespace

QString run_function(int number, const function_arguments& a) {
    // Numbers start at 1, and 0 is what find_function gives for an unknown name.
    if (number < 1 || number > function_count)
        throw Error(QStringLiteral("Funzione numero %1 inesistente").arg(number));
    // Number 12 reads index 11, which is len.
    return implementations[std::size_t(number - 1)](a);
}

} // namespace morv
