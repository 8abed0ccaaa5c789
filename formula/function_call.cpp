// Calls at the head of a formula: IF, stored procedures and the built-in functions, with
// their parameters split, typed and evaluated.

#include "evaluator.h"
#include "formula_context.h"
#include "formula_heads.h"
#include "function_library.h"
#include "function_table.h"
#include "support/formula_text.h"

#include "objects/objects_manager.h"
#include "support/errors.h"
#include "support/interaction.h"

#include <vector>

namespace morv {

// Tries IF, then a declared procedure, then a built-in function, so a procedure hides a built-in
// of the same name. The formula moves forward only on success; with none it is untouched and the
// caller can read the head as something else.
call_answer formula_evaluator::call_at_head(QStringView& formula, QString& result, int& type,
                                            bool check_mode) {
    const call_answer if_answer = evaluate_if(formula, result, type, check_mode);
    if (if_answer != call_answer::none)
        return if_answer;
    const qsizetype open = call_open_parenthesis(formula);
    if (open < 0)
        return call_answer::none;
    // Upper case makes calls case-insensitive and is the form the procedure port expects.
    const QString name = formula.left(open).toString().toUpper();

    stored_procedure_port* procedures = installed_stored_procedure_port();
    if (procedures && procedures->declared(name)) {
        QString value;
        bool text_result = false;
        const QString database =
            formula_data_available() ? formula_data().section_database_name() : QString();
        // The port works on a copy of the view, so a failed or declined call leaves the formula in
        // place.
        QStringView call = formula;
        switch (procedures->call(database, call, value, check_mode, text_result)) {
        // A declined call goes on to the built-in functions below.
        case stored_procedure_port::answer::not_a_procedure:
            break;
        case stored_procedure_port::answer::failed:
            result = value;
            return call_answer::failed;
        case stored_procedure_port::answer::done:
            formula = call;
            result += value;
            type = text_result ? ftype::text : ftype::number;
            return call_answer::done;
        }
    }
    const int number = find_function(name);
    if (number == 0)
        return call_answer::none;
    // Same care as above: only rest moves while the parameters are split, and formula follows once
    // the call is done.
    QStringView rest = formula.mid(open + 1);
    const call_answer answer = call_function(number, rest, result, type, check_mode);
    if (answer == call_answer::done)
        formula = rest;
    return answer;
}

// Checks the parameter count and the result type before evaluating anything, then evaluates the
// parameters from left to right and runs the function. On failure result holds only the message,
// replacing text gathered earlier.
call_answer formula_evaluator::call_function(int number, QStringView& formula, QString& result,
                                             int& type, bool check_mode) {
    const function_type& f = function_entry(number);
    const QString name = QString::fromLatin1(f.name);
    std::vector<QString> texts;
    try {
        texts = split_parameters(formula);
    } catch (const Error& e) {
        result = e.text();
        return call_answer::failed;
    }
    if (int(texts.size()) != f.parameter_count) {
        result = QStringLiteral("Funzione <") + name +
                 QStringLiteral(">: numero di parametri scorretto");
        return call_answer::failed;
    }
    // An expected type of "any" skips this test, which is how text formulas accept functions that
    // give numbers.
    if ((type == ftype::number || type == ftype::text) && type != f.result_type) {
        result = QStringLiteral("Funzione <") + name +
                 QStringLiteral(">: il risultato non è del tipo necessario al contesto");
        ui().message_box(result, application_title(), mb::icon_information);
        return call_answer::failed;
    }
    function_arguments arguments{*this, check_mode, {}};
    for (int i = 0; i < f.parameter_count; ++i) {
        // A local copy, because evaluate writes the resolved type back and the function table must
        // not change.
        int parameter_type = f.parameter_types[std::size_t(i)];
        QString value;
        // Each parameter is a whole formula and may contain calls of its own, each level adding
        // one to the nesting count. It has no owning object, hence position 0.
        if (!evaluate(texts[std::size_t(i)], value, 0, parameter_type, check_mode)) {
            ui().message_box(value, name, mb::icon_error);
            result = value;
            return call_answer::failed;
        }
        arguments.p[std::size_t(i)] = value;
    }
    QString value;
    try {
        // A function_failure becomes a failed call in both modes, unlike the conversion errors
        // below.
        value = run_function(number, arguments);
    } catch (const function_failure& failure) {
        result = failure.text();
        return call_answer::failed;
    } catch (const Error& e) {
        // A value that does not convert stops a print; while checking it is a failure.
        if (!check_mode)
            throw;
        result = e.text();
        return call_answer::failed;
    }
    // Appended, because the caller may already have gathered text before this call.
    result += value;
    last_function_ = number;
    type = f.result_type;
    return call_answer::done;
}

} // namespace morv
