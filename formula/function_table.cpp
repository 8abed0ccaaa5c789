/*
 * Looks up the built-in functions by number or by name. One constant array holds an entry per
 * function, and the entry's place in it, counted from 1, is the function's number. A name goes
 * through a hash built from that array on the first lookup and comes back as a number, which in
 * turn gives the entry with its parameter and result types. The help list is read from the same
 * array, so all three agree while the array keeps the order of the fn enumeration.
 */
#include "function_table.h"

#include "formula_types.h"

#include "support/errors.h"

#include <QHash>

namespace morv {

namespace {

constexpr int N = ftype::number;
constexpr int T = ftype::text;

// Row order is the numbering: the first row is fn::pagina = 1, the last fn::list = 53, so a new
// function needs its row and its enumerator at the same place and a higher function_count. A row
// too many does not compile; a row too few does, and leaves a zeroed last entry with a null name.
// Parameter types not listed are zero too, so parameter_count tells how many of the three slots
// matter.
constexpr std::array<function_type, function_count> table{{
    {"PAGINA", 0, N, u"pagina()", {}},
    {"TOT_PAGINE", 0, N, u"tot_pagine()", {}},
    {"PAGINA_SEZIONE", 0, N, u"pagina_sezione()", {}},
    {"TOT_PAGINE_SEZIONE", 0, N, u"tot_pagine_sezione()", {}},
    {"PAGINA_RECORD", 0, N, u"pagina_record()", {}},
    {"TOT_PAGINE_RECORD", 0, N, u"tot_pagine_record()", {}},
    {"PAGINA_LOGICA_NUMERO", 0, N, u"pagina_logica_numero()", {}},
    // Declared number although it yields a text: reports rely on the declared type.
    {"PAGINA_LOGICA_DESCRIZIONE", 0, N, u"pagina_logica_descrizione()", {}},
    {"ORA", 0, T, u"ora()", {}},
    {"DATA", 0, T, u"data()", {}},
    {"ACAPO", 0, T, u"ACAPO()", {}},
    {"LEN", 1, N, u"len(stringa)", {T}},
    {"COPY", 3, T, u"copy(stringa,i_start,i_len)", {T, N, N}},
    {"SOSTITUISCI", 3, T, u"sostituisci(stringa,vecchio,nuovo) case insensitive", {T, T, T}},
    {"MAIUSCOLO", 1, T, u"maiuscolo(stringa)", {T}},
    {"MINUSCOLO", 1, T, u"minuscolo(stringa)", {T}},
    {"TOGLIBLANKS", 1, T, u"togliblanks(stringa)", {T}},
    {"QUOTEDSTR", 1, T, u"quotedstr(stringa)", {T}},
    {"STR2SQL", 1, T, u"str2SQL(stringa)", {T}},
    {"COALESCE", 2, T, u"COALESCE(str1,str2)", {T, T}},
    {"PUNTATO", 1, T, u"puntato(numero)", {N}},
    {"ZERI", 2, T, u"zeri(numero,#cifre)", {N, N}},
    {"NUMERO", 1, N, u"numero(stringa)", {T}},
    {"STRING", 1, T, u"string(numero)", {N}},
    {"FORMATTA_NUMERO", 3, T, u"formatta_numero(stringa,campo,decimali)", {N, N, N}},
    {"L2E", 1, N, u"L2E(importo)  da £ a euro", {N}},
    {"E2L", 1, N, u"E2L(importo)  da euro a £", {N}},
    {"VALUTA", 3, N, u"VALUTA(importo,valuta_from,valuta_to)", {N, T, T}},
    {"CODIFICA_NUMERO", 2, T, u"CODIFICA_NUMERO(num,codifica)", {T, T}},
    {"DATA_IN_LETTERE", 1, T, u"data_in_lettere(data)", {T}},
    {"MESE", 1, T, u"mese(numero)", {N}},
    {"NUM2STR", 1, T, u"num2str(numero) (in lettere)", {N}},
    {"NUM2STRD", 2, T, u"num2strd(numero,decimali)", {N, N}},
    {"CF_TO_DATANASCITA", 2, T, u"CF_to_datanascita(codice_fiscale,0/1 = anno 2/4 cifre)", {T, N}},
    {"MIN_2_HOURS", 1, T, u"min_2_hours(minuti)", {N}},
    {"MIN_2_DAYS", 2, N, u"min_2_days(minuti,ore_per_giorno)", {N, N}},
    // Declared number although it yields a text, like PAGINA_LOGICA_DESCRIZIONE.
    {"SECONDI_2_STRING", 1, N, u"secondi_2_string(secondi)", {N}},
    {"MOD", 2, N, u"mod(numero,divisore)", {N, N}},
    {"ROUND", 2, N, u"round(numero,decimali)", {N, N}},
    {"AND", 2, N, u"AND(numero,numero)", {N, N}},
    {"OR", 2, N, u"OR(numero,numero)", {N, N}},
    {"XOR", 2, N, u"XOR(numero,numero)", {N, N}},
    {"ABS", 1, N, u"ABS(numero)", {N}},
    {"MESSAGEBOX", 3, T, u"messagebox(testo,tipo_icona,1 se stop 0 se continua)", {T, N, N}},
    {"ABORT", 1, T, u"abort(causa errore)", {T}},
    {"EAN13", 1, T, u"EAN13(codice)", {N}},
    {"CODE39", 1, T, u"CODE39(codice)", {T}},
    {"FILEEXISTS", 1, T, u"FileExists(nomefile)", {T}},
    {"FINDFULLFILENAME", 2, T, u"FindFullFilename(nomefile,path)", {T, T}},
    {"REPORT_FILENAME", 1, T, u"report_filename(0=senza path, 1=con path)", {N}},
    {"REPORT_DATETIME", 1, T, u"report_datetime(0=data, 1=data e ora)", {N}},
    {"VALUTA_FORMULA", 1, T, u"valuta_formula(funzione)", {T}},
    {"LIST", 2, T, u"list(query SQL,delimitatore)", {T, T}},
}};

const QHash<QString, int>& index_by_name() {
    // A function-local static: filled once, at the first call, and only read afterwards.
    static const QHash<QString, int> index = [] {
        QHash<QString, int> h;
        // Stores i + 1, so PAGINA gives 1 and LIST gives 53, and 0 stays free to mean "no such
        // function".
        for (int i = 0; i < function_count; ++i)
            h.insert(QString::fromLatin1(table[std::size_t(i)].name), i + 1);
        return h;
    }();
    return index;
}

} // namespace

const function_type& function_entry(int number) {
    // Also refuses the 0 that find_function returns for an unknown name, before it could become
    // index -1.
    if (number < 1 || number > function_count)
        throw Error(QStringLiteral("Funzione numero %1 inesistente").arg(number));
    return table[std::size_t(number - 1)];
}

int find_function(QStringView upper_name) {
    // The match is exact, so a name not yet in upper case is not found.
    return index_by_name().value(upper_name.toString(), 0);
}

QStringList function_help_texts() {
    QStringList texts;
    for (const function_type& f : table)
        texts << QString::fromUtf16(f.help);
    return texts;
}

} // namespace morv
