// The type of a formula without owning object, read from the whole expression without
// evaluating any part of it: a call's type comes from its declaration, so that functions
// with side effects (LIST, stored procedures, counters) run only when the formula does.

#include "evaluator.h"
#include "formula_context.h"
#include "formula_heads.h"
#include "function_table.h"

#include "support/errors.h"
#include "support/formula_text.h"

namespace morv {

namespace {

// Nested IFs deeper than this are not looked into: the evaluation will say what is wrong.
constexpr int max_inference_depth = 64;

bool ends_operand(QChar c) {
    return c == QLatin1Char('+') || c == QLatin1Char('-') || c == QLatin1Char('*') ||
           c == QLatin1Char('/') || c == QLatin1Char('(') || c == QLatin1Char(')');
}

// The type two values of an IF agree on: the known one when the other is unknown.
int common_type(int a, int b) {
    if (a == ftype::any)
        return b;
    if (b == ftype::any || a == b)
        return a;
    return ftype::any;
}

// What the operands of a formula said about its type.
struct type_votes {
    bool text = false;
    bool number = false;
    void add(int type) {
        text = text || type == ftype::text;
        number = number || type == ftype::number;
    }
    int type() const { return text ? ftype::text : number ? ftype::number : ftype::any; }
};

} // namespace

int formula_evaluator::infer_type(QStringView formula) {
    return infer_type(formula, 0);
}

// A quoted word at top level makes a text formula. Otherwise the operands are read one by
// one: a number, a sign, a parenthesised group or an operator other than "+" exists only
// in numeric formulas; operands joined by "+" alone make a text formula as soon as one of
// them is a text (a text formula takes numbers too), else a numeric one.
int formula_evaluator::infer_type(QStringView formula, int depth) {
    if (find_top_level(formula, u'"') >= 0)
        return ftype::text;
    type_votes votes;
    bool operand_expected = true;
    QStringView rest = trim_blanks(formula);
    while (!rest.isEmpty()) {
        const QChar c = rest[0];
        if (!operand_expected) {
            if (c != QLatin1Char('+'))
                return c == QLatin1Char('-') || c == QLatin1Char('*') || c == QLatin1Char('/')
                           ? ftype::number
                           : votes.type();
            operand_expected = true;
            rest = trim_blanks(rest.mid(1));
            continue;
        }
        if (c == QLatin1Char('-') || c == QLatin1Char('(') || c.isDigit())
            return ftype::number;
        if (c == QLatin1Char('+')) {
            rest = trim_blanks(rest.mid(1));
            continue;
        }
        operand_expected = false;
        int type = ftype::any;
        if (call_type(rest, type, depth)) {
            votes.add(type);
            continue;
        }
        qsizetype end = 0;
        while (end < rest.size() && !ends_operand(rest[end]) && !is_blank(rest[end]))
            ++end;
        if (const auto operand = scope_.find_operand(rest.left(end).toString()))
            votes.add(operand->value_type());
        rest = trim_blanks(rest.mid(end));
    }
    return votes.type();
}

// When the head of rest is a call (IF, a declared procedure or a function), its declared
// type and rest after it; an IF's type is the one its two values agree on.
bool formula_evaluator::call_type(QStringView& rest, int& type, int depth) {
    if_parts parts;
    switch (split_if(rest, parts)) {
    case if_split::not_an_if:
        break;
    case if_split::done:
        type = depth < max_inference_depth ? common_type(infer_type(parts.if_true, depth + 1),
                                                         infer_type(parts.if_false, depth + 1))
                                           : ftype::any;
        rest = trim_blanks(parts.rest);
        return true;
    default:
        type = ftype::any;
        rest = QStringView();
        return true;
    }
    const qsizetype open = call_open_parenthesis(rest);
    if (open < 0)
        return false;
    const QString name = rest.left(open).toString().toUpper();
    const stored_procedure_port* procedures = installed_stored_procedure_port();
    if (procedures && procedures->declared(name)) {
        type = procedures->gives_text(name) ? ftype::text : ftype::number;
    } else if (const int number = find_function(name); number > 0) {
        type = function_entry(number).result_type;
    } else {
        return false;
    }
    QStringView after = rest.mid(open + 1);
    try {
        split_parameters(after);
    } catch (const Error&) {
        after = QStringView();
    }
    rest = trim_blanks(after);
    return true;
}

} // namespace morv
