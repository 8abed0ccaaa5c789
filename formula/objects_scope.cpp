/*
 * Lets formulas read label objects as operands. Lookups by name or by position both end in
 * operand_of, which wraps a label in a label_operand and gives null for a missing record or one
 * that is not a label.
 */
#include "objects_scope.h"

#include "objects/label_obj.h"
#include "objects/objects_manager.h"

namespace morv {

namespace {

// Holds a reference, not a copy: the label must outlive the operand, and each call reads the
// label's current state.
class label_operand : public formula_operand {
public:
    explicit label_operand(label_obj& label) : label_(label) {}
    QString name() const override { return label_.caption; }
    int value_type() const override { return label_.value_type; }
    QString example_value() const override { return label_.example_value; }
    QString value_text() override { return label_.compute_value(); }
    double numeric_value() override { return label_.numeric_value(); }
    int rounding_position() const override { return label_.rounding_position; }
    int rounding_mode() const override { return label_.rounding_mode; }

private:
    label_obj& label_;
};

std::unique_ptr<formula_operand> operand_of(objs_type* record) {
    label_obj* label = record ? record->as_label() : nullptr;
    if (!label)
        return nullptr;
    return std::make_unique<label_operand>(*label);
}

} // namespace

std::unique_ptr<formula_operand> objects_scope::find_operand(const QString& name) {
    if (name.isEmpty())
        return nullptr;
    return operand_of(objects_manager().find_by_name(name, variables_and_formulas, true));
}

std::unique_ptr<formula_operand> objects_scope::object_at(int position) {
    return operand_of(record_at(position));
}

// Returned by reference, so a change made by the caller changes the manager's own counter.
int& objects_scope::nesting_depth() {
    return objects_manager().nesting_depth;
}

} // namespace morv
