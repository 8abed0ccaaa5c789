#pragma once
// The formula evaluator: text formulas, numeric formulas, logical expressions, IF and
// function calls. Every result travels as text. Formula errors come back as false with
// the message in the result; only the recursion stop and the functions that stop a print
// (MESSAGEBOX, ABORT) raise, and conversion errors of functions in evaluation mode.

#include "formula_scope.h"
#include "formula_types.h"

#include <QString>
#include <QStringView>

#include <array>

namespace morv {

class formula_evaluator {
public:
    static constexpr int max_nesting = 12;

    explicit formula_evaluator(formula_scope& scope) : scope_(scope) {}

    // The single entry point. own_position is the list position of the object that owns
    // the formula on the current logical page, or 0; type is 0, 1 or 3 (infer) and on
    // return the type used.
    bool evaluate(const QString& formula, QString& result, int own_position, int& type,
                  bool check_mode);

    // A logical expression: comparisons joined by "&&" and "||". True when it could be
    // evaluated; its truth in value, otherwise the message.
    bool evaluate_logical(QStringView expression, bool check_mode, QString& message, bool& value);

    // Compares two values of a type with one of "!=", "<>", ">=", "<=", "<", ">", "=";
    // raises morv::Error on values that do not read as the type.
    static bool compare(const QString& left, const QString& right, QStringView op, int type);

    // A call (IF, a stored procedure or a built-in function) at the head of a formula: on
    // success it is removed from the formula and its text appended to result; type is
    // the expected type (0, 1 or 3) and becomes the call's result type.
    call_answer call_at_head(QStringView& formula, QString& result, int& type, bool check_mode);

    // IF( expression ; value if true ; value if false ) at the head of a formula.
    call_answer evaluate_if(QStringView& formula, QString& result, int& type, bool check_mode);

    // The type of a prepared formula without owning object: 0, 1, or 3 when unknown.
    // Nothing of the formula is evaluated to find it.
    int infer_type(QStringView formula);

    // The number of the last built-in function evaluated (0 before any).
    int last_function() const { return last_function_; }
    void set_last_function(int number) { last_function_ = number; }

    formula_scope& scope() { return scope_; }

private:
    bool evaluate_text(const QString& formula, QString& result, bool check_mode);
    bool evaluate_numeric(QStringView formula, QString& result, const formula_operand* owner,
                          bool check_mode);
    bool logical_term(QStringView expression, bool check_mode, QString& message, bool& value,
                      int depth);
    bool comparison(QStringView expression, bool check_mode, QString& message, bool& value);
    call_answer call_function(int number, QStringView& formula, QString& result, int& type,
                              bool check_mode);
    int infer_type(QStringView formula, int depth);
    bool call_type(QStringView& rest, int& type, int depth);
    // A numeric object's stand-in value in check mode.
    static QString random_sample();

    formula_scope& scope_;
    int last_function_ = 0;
};

// The process-wide evaluator over the installed scope; raises morv::Error when no scope
// is installed.
formula_evaluator& evaluator();
// Installs the scope the process-wide evaluator uses; returns the previous one.
std::unique_ptr<formula_scope> set_formula_scope(std::unique_ptr<formula_scope> scope);

// The messages of the evaluator that more than one part builds.
QString empty_formula_message();
QString recursion_message();

} // namespace morv
