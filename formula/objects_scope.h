#pragma once
// The formula scope over the real objects: variable and formula objects found through the
// objects manager, the nesting depth it keeps.

#include "formula_scope.h"

namespace morv {

class objects_scope : public formula_scope {
public:
    std::unique_ptr<formula_operand> find_operand(const QString& name) override;
    std::unique_ptr<formula_operand> object_at(int position) override;
    int& nesting_depth() override;
};

} // namespace morv
