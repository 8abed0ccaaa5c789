#pragma once
// The built-in functions. Each receives its evaluated parameter texts and returns its
// text. A function that fails the call throws function_failure with the message; a
// conversion that fails raises morv::Error (in check mode the call then fails with it).

#include <QString>

#include <array>

namespace morv {

class formula_evaluator;

struct function_arguments {
    formula_evaluator& evaluator;
    bool check_mode;
    std::array<QString, 3> p;
};

// The call fails with this message (it is not an error of the print).
class function_failure {
public:
    explicit function_failure(QString text) : text_(std::move(text)) {}
    const QString& text() const { return text_; }

private:
    QString text_;
};

// Runs built-in function `number` (1..53).
QString run_function(int number, const function_arguments& a);

// The groups of functions, by what they work on.
namespace functions {
// Physical and logical pages of the print run, print date and time.
QString pagina(const function_arguments&);
QString tot_pagine(const function_arguments&);
QString pagina_sezione(const function_arguments&);
QString tot_pagine_sezione(const function_arguments&);
QString pagina_record(const function_arguments&);
QString tot_pagine_record(const function_arguments&);
QString pagina_logica_numero(const function_arguments&);
QString pagina_logica_descrizione(const function_arguments&);
QString ora(const function_arguments&);
QString data(const function_arguments&);
// Texts.
QString acapo(const function_arguments&);
QString len(const function_arguments&);
QString copy(const function_arguments&);
QString sostituisci(const function_arguments&);
QString maiuscolo(const function_arguments&);
QString minuscolo(const function_arguments&);
QString togliblanks(const function_arguments&);
QString quotedstr(const function_arguments&);
QString coalesce(const function_arguments&);
QString codifica_numero(const function_arguments&);
QString data_in_lettere(const function_arguments&);
QString mese(const function_arguments&);
QString cf_to_datanascita(const function_arguments&);
// Numbers.
QString puntato(const function_arguments&);
QString zeri(const function_arguments&);
QString numero(const function_arguments&);
QString string(const function_arguments&);
QString formatta_numero(const function_arguments&);
QString l2e(const function_arguments&);
QString e2l(const function_arguments&);
QString num2str(const function_arguments&);
QString num2strd(const function_arguments&);
QString min_2_hours(const function_arguments&);
QString min_2_days(const function_arguments&);
QString secondi_2_string(const function_arguments&);
QString mod(const function_arguments&);
QString round(const function_arguments&);
QString bit_and(const function_arguments&);
QString bit_or(const function_arguments&);
QString bit_xor(const function_arguments&);
QString abs(const function_arguments&);
// Currencies and bar codes.
QString valuta(const function_arguments&);
QString ean13(const function_arguments&);
QString code39(const function_arguments&);
// The print run, files, the report and the database.
QString messagebox(const function_arguments&);
QString abort(const function_arguments&);
QString fileexists(const function_arguments&);
QString findfullfilename(const function_arguments&);
QString report_filename(const function_arguments&);
QString report_datetime(const function_arguments&);
QString valuta_formula(const function_arguments&);
QString list(const function_arguments&);
} // namespace functions

} // namespace morv
