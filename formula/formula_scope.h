#pragma once
// The objects a formula can name. The evaluator reaches variable and formula objects
// only through this interface; the objects layer provides the real one.

#include <QString>

#include <memory>

namespace morv {

// A variable or formula object as formulas see it.
class formula_operand {
public:
    virtual ~formula_operand() = default;
    virtual QString name() const = 0;
    // 0 number, 1 text.
    virtual int value_type() const = 0;
    // The value used in check mode; empty when the object has none.
    virtual QString example_value() const = 0;
    // Evaluation mode: the object's value, computed first when it is not yet.
    virtual QString value_text() = 0;
    // Evaluation mode: the value as a number (a notice when it is not yet computed).
    virtual double numeric_value() = 0;
    // How a numeric result computed for this object is rounded.
    virtual int rounding_position() const = 0;
    virtual int rounding_mode() const = 0;
};

class formula_scope {
public:
    virtual ~formula_scope() = default;
    // A variable or formula object with this name (case ignored), the current logical page
    // first, then the others; null when there is none.
    virtual std::unique_ptr<formula_operand> find_operand(const QString& name) = 0;
    // The object at a list position of the current logical page; null when there is none.
    virtual std::unique_ptr<formula_operand> object_at(int position) = 0;
    // The count of formula evaluations in progress (kept by the objects manager).
    virtual int& nesting_depth() = 0;
};

} // namespace morv
