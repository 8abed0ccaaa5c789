/*
 * Passes the objects' formula requests to the installed engine, which is held in a function-local
 * static. Without an engine, evaluations come back with ok false and a message, so callers handle
 * that like any formula error, while prepare_formula returns its text unchanged.
 */
#include "formula_port.h"

namespace morv {

namespace {
std::unique_ptr<formula_port>& the_port() {
    static std::unique_ptr<formula_port> port;
    return port;
}
} // namespace

// After the swap the parameter holds the previous engine, which the caller now owns; ignoring the
// result destroys it.
std::unique_ptr<formula_port> set_formula_port(std::unique_ptr<formula_port> port) {
    std::swap(the_port(), port);
    return port;
}

formula_port* installed_formula_port() {
    return the_port().get();
}

QString no_formula_engine() {
    return QStringLiteral("Il motore delle formule non è disponibile in questo programma");
}

formula_result evaluate_formula(const QString& formula, int own_position, int type,
                                formula_mode mode) {
    if (formula_port* port = installed_formula_port())
        return port->evaluate(formula, own_position, type, mode);
    formula_result result;
    result.message = no_formula_engine();
    // The requested type is reported back even on failure.
    result.type = type;
    return result;
}

condition_result evaluate_condition(const QString& expression, formula_mode mode) {
    if (formula_port* port = installed_formula_port())
        return port->evaluate_condition(expression, mode);
    condition_result result;
    result.message = no_formula_engine();
    return result;
}

QString prepare_formula(const QString& formula, int section) {
    if (formula_port* port = installed_formula_port())
        return port->prepare_formula(formula, section);
    return formula;
}

// The mark is the two characters backslash and #, removed wherever it occurs: "a\#b" becomes "ab".
QString remove_escape_marks(const QString& value) {
    QString v = value;
    v.remove(QStringLiteral("\\#"));
    return v;
}

} // namespace morv
