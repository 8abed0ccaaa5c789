#pragma once
// The objects' way into the formula engine. The engine lives in a higher layer and
// installs itself here; until it does, every evaluation fails with a clear message.

#include <QString>

#include <memory>

namespace morv {

enum class formula_mode { check, evaluation };

// Formula types: 0 number, 1 text, 3 to infer (or "any").
namespace formula_type {
inline constexpr int number = 0;
inline constexpr int text = 1;
inline constexpr int any = 3;
} // namespace formula_type

struct formula_result {
    bool ok = false;
    // The value on success.
    QString value;
    // The error text on failure.
    QString message;
    // The type the formula was evaluated with.
    int type = formula_type::any;
};

struct condition_result {
    bool ok = false;
    bool value = false;
    QString message;
};

class formula_port {
public:
    virtual ~formula_port() = default;

    // Evaluates a formula. own_position is the list position, on the current logical page,
    // of the object that owns the formula (0 for none); a numeric result is rounded with
    // that object's rounding.
    virtual formula_result evaluate(const QString& formula, int own_position, int type,
                                    formula_mode mode) = 0;
    // Evaluates a logical expression (print-if and ask-if conditions).
    virtual condition_result evaluate_condition(const QString& expression, formula_mode mode) = 0;
    // What a formula object's text goes through before evaluation: macro expansion, then
    // its section's "$" substitution with the runtime flag off and error reporting on.
    virtual QString prepare_formula(const QString& formula, int section) { return formula; }
};

// Installs the engine (null removes it) and returns the previous one.
std::unique_ptr<formula_port> set_formula_port(std::unique_ptr<formula_port> port);
formula_port* installed_formula_port();

// The entry points the objects use; without an engine they fail with no_formula_engine().
formula_result evaluate_formula(const QString& formula, int own_position, int type,
                                formula_mode mode);
condition_result evaluate_condition(const QString& expression, formula_mode mode);
QString prepare_formula(const QString& formula, int section);
QString no_formula_engine();

// Removes the verbatim marks "\#" from a formula result.
QString remove_escape_marks(const QString& value);

} // namespace morv
