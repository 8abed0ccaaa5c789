#pragma once
// The table of the 53 built-in functions: name, parameters and their types, result type
// and the help text the designer lists.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

namespace morv {

struct function_type {
    const char* name;
    int parameter_count;
    int result_type; // 0 number, 1 text
    const char16_t* help;
    std::array<int, 3> parameter_types;
};

inline constexpr int function_count = 53;

// Functions by number, 1 to 53.
namespace fn {
enum : int {
    pagina = 1,
    tot_pagine,
    pagina_sezione,
    tot_pagine_sezione,
    pagina_record,
    tot_pagine_record,
    pagina_logica_numero,
    pagina_logica_descrizione,
    ora,
    data,
    acapo,
    len,
    copy,
    sostituisci,
    maiuscolo,
    minuscolo,
    togliblanks,
    quotedstr,
    str2sql,
    coalesce,
    puntato,
    zeri,
    numero,
    string,
    formatta_numero,
    l2e,
    e2l,
    valuta,
    codifica_numero,
    data_in_lettere,
    mese,
    num2str,
    num2strd,
    cf_to_datanascita,
    min_2_hours,
    min_2_days,
    secondi_2_string,
    mod,
    round,
    and_,
    or_,
    xor_,
    abs,
    messagebox,
    abort,
    ean13,
    code39,
    fileexists,
    findfullfilename,
    report_filename,
    report_datetime,
    valuta_formula,
    list
};
}

// The entry of a function number (1..53).
const function_type& function_entry(int number);
// The number of the function with this upper-case name, 0 when there is none.
int find_function(QStringView upper_name);
// The help texts in table order.
QStringList function_help_texts();

} // namespace morv
