/*
 * Checks and evaluates a formula, and its text branch joins quoted pieces, calls and object values
 * with "+". Each evaluation settles the type first, from the caller, then the owning object, then
 * inference, and branches on it. Calls evaluate their parameters through the same entry point, so
 * evaluations nest, and a counter held by the scope bounds the depth. One scope and one evaluator
 * are installed for the process. The evaluator keeps a reference to the scope, so the two are
 * replaced together.
 */
#include "evaluator.h"

#include "support/formula_text.h"

#include "objects/number_format.h"
#include "support/errors.h"
#include "support/interaction.h"

#include <QRandomGenerator>

namespace morv {

namespace {

// Counts one evaluation in progress for as long as it lives, whatever way it ends.
class nesting_guard {
public:
    explicit nesting_guard(int& depth) : depth_(depth) { ++depth_; }
    ~nesting_guard() { --depth_; }
    // A copy would decrement the counter a second time when it is destroyed.
    nesting_guard(const nesting_guard&) = delete;
    nesting_guard& operator=(const nesting_guard&) = delete;
    int depth() const { return depth_; }

private:
    // Refers to the scope's own counter, so evaluations started anywhere over the same scope add
    // up.
    int& depth_;
};

QString not_a_text_variable(QStringView name) {
    return QStringLiteral("Il simbolo <") + name.toString() +
           QStringLiteral("> non è una variabile.") + crlf + crlf +
           QStringLiteral("Una formula di testo può essere composta da VARIABILI, FORMULE, ") +
           QStringLiteral("PAROLE (contenute entro coppie di virgolette) e il segno di "
                          "concatenazione '+'.");
}

QString unclosed_quote_message() {
    return QStringLiteral("Nella formula c'è una virgoletta (carattere ") + QLatin1Char('"') +
           QStringLiteral(" ) che non è stata chiusa.");
}

// The static is built on first call, so installing a scope does not depend on the initialisation
// order of other source files.
std::unique_ptr<formula_scope>& installed_scope() {
    static std::unique_ptr<formula_scope> scope;
    return scope;
}

std::unique_ptr<formula_evaluator>& installed_evaluator() {
    static std::unique_ptr<formula_evaluator> e;
    return e;
}

} // namespace

QString empty_formula_message() {
    return QStringLiteral("Le formule vuote, come le vuote formule, non sono ammesse.") + crlf +
           QStringLiteral("Ci vuole sostanza, nelle cose; sostanza, ci vuole!");
}

QString recursion_message() {
    return QStringLiteral("E' stata caricata un formula (anche indirettamente) ricorsiva, oppure "
                          "sono presenti funzioni che presentano un eccessivo livello di Niagara "
                          "calls (chiamate a cascata)");
}

bool formula_evaluator::evaluate(const QString& formula, QString& result, int own_position,
                                 int& type, bool check_mode) {
    QString text = formula;
    // A line break inside a formula counts as one space; a lone "\r" or "\n" is not replaced here.
    if (text.contains(QLatin1Char('\r')))
        text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    const QString prepared = remove_blanks(text);
    if (prepared.isEmpty()) {
        result = empty_formula_message();
        return false;
    }
    // Counting starts after the empty check and ends on each way out, exceptions included. Twelve
    // evaluations may be open at once; the thirteenth shows the recursion message and stops, which
    // also ends a formula that names itself.
    nesting_guard nesting(scope_.nesting_depth());
    if (nesting.depth() > max_nesting) {
        ui().message_box(recursion_message(), QStringLiteral("Formula"), mb::icon_error);
        abandon();
    }
    // Position 0 means no owner, as for the parameters of a call. A position without an object
    // also gives null, and the type is then inferred.
    const std::unique_ptr<formula_operand> owner =
        own_position > 0 ? scope_.object_at(own_position) : nullptr;
    // The resolved type is written back through the reference, so the caller learns which one was
    // used.
    if (type == ftype::any)
        type = owner ? owner->value_type() : infer_type(prepared);
    result.clear();
    if (type == ftype::number)
        return evaluate_numeric(prepared, result, owner.get(), check_mode);
    if (type == ftype::text)
        return evaluate_text(prepared, result, check_mode);
    // Reached when the type is still neither number nor text, for example when inference could not
    // tell.
    result = QStringLiteral("errore durante la valutazione della formula");
    if (owner)
        result.prepend(owner->name() + QStringLiteral(" - "));
    return false;
}

QString formula_evaluator::random_sample() {
    // The upper bound is exclusive: samples run from 250 to 50249.
    return QString::number(QRandomGenerator::global()->bounded(250, 50250));
}

// Reads one item per round from the head of rest: a call, a "+", a quoted piece or an object name.
// Text gathers in out and reaches result only at the end, so a failure leaves just the message
// there.
bool formula_evaluator::evaluate_text(const QString& formula, QString& result, bool check_mode) {
    // Escaped quotes are masked first, otherwise the search for a closing quote would stop at
    // them. They are put back in the result and in messages.
    const QString protected_text =
        formula.contains(u"\\\"") ? protect_escaped_quotes(formula) : formula;
    // rest is a view into protected_text, which must stay alive and unchanged during the loop.
    QStringView rest = protected_text;
    QString out;
    out.reserve(formula.size());
    bool operand_expected = true;
    const auto fail = [&](const QString& message) {
        result = restore_escaped_quotes(message);
        return false;
    };
    while (!rest.isEmpty()) {
        // The type is left open for each call, so a function that gives a number can also be
        // joined into a text.
        int type = ftype::any;
        const call_answer answer = call_at_head(rest, out, type, check_mode);
        // A failed function or procedure has replaced the text gathered in out with its message.
        if (answer == call_answer::failed)
            return fail(out);
        if (answer == call_answer::done) {
            operand_expected = false;
            rest = trim_blanks(rest);
            continue;
        }
        const QChar c = rest[0];
        if (c == QLatin1Char('+')) {
            operand_expected = true;
            rest = rest.mid(1);
        } else if (!operand_expected) {
            return fail(QStringLiteral("Errore nella formula"));
        } else if (c == QLatin1Char('"')) {
            // The search starts at 1 to pass the opening quote. With "ab"+X, close is 3, the two
            // characters ab are added and rest becomes +X.
            const qsizetype close = rest.indexOf(QLatin1Char('"'), 1);
            if (close < 0)
                return fail(unclosed_quote_message());
            out += rest.mid(1, close - 1);
            rest = rest.mid(close + 1);
            operand_expected = false;
        } else {
            qsizetype end = 0;
            // Only a blank or "+" ends a name here, so A-B is looked up as one name.
            while (end < rest.size() && !is_blank(rest[end]) && rest[end] != QLatin1Char('+'))
                ++end;
            const QStringView name = rest.left(end);
            const auto operand = scope_.find_operand(name.toString());
            if (!operand)
                return fail(not_a_text_variable(name));
            // Check mode does not ask for the object's value: it takes the example, else a random
            // number for a numeric object, else the object's name.
            if (!check_mode)
                out += operand->value_text();
            else if (!operand->example_value().isEmpty())
                out += operand->example_value();
            else if (operand->value_type() == ftype::number)
                out += random_sample();
            else
                out += operand->name();
            rest = rest.mid(end);
            operand_expected = false;
        }
        rest = trim_blanks(rest);
    }
    result = restore_escaped_quotes(out);
    return true;
}

formula_evaluator& evaluator() {
    if (!installed_evaluator())
        throw Error(QStringLiteral("Il valutatore delle formule non è disponibile"));
    return *installed_evaluator();
}

std::unique_ptr<formula_scope> set_formula_scope(std::unique_ptr<formula_scope> scope) {
    // The evaluator goes first because it refers to the scope about to be handed back. A null
    // scope leaves no evaluator, and evaluator() then raises.
    installed_evaluator().reset();
    std::swap(scope, installed_scope());
    if (installed_scope())
        installed_evaluator() = std::make_unique<formula_evaluator>(*installed_scope());
    return scope;
}

} // namespace morv
