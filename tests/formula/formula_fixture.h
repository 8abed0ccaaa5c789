#pragma once
// A designer process with a small report open and the formula engine installed over the
// real objects: variables and formula objects are made on logical page 1 and formulas are
// evaluated through the objects' entry point.

#include "formula/evaluator.h"
#include "formula/formula_context.h"
#include "formula/formula_engine.h"
#include "formula/valuta.h"

#include "objects/currency_port.h"
#include "objects/formula_port.h"
#include "objects/label_obj.h"
#include "objects/number_format.h"
#include "objects/objects_manager.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "model/misure.h"
#include "platform/builtin_printer_port.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <memory>

namespace morv::test {

// What a formula gave: the value or the message, and the type used.
struct outcome {
    bool ok = false;
    QString text;
    int type = formula_type::any;
};

inline std::ostream& operator<<(std::ostream& os, const outcome& o) {
    return os << (o.ok ? "ok: " : "failed: ") << o.text.toStdString() << " (type " << o.type << ")";
}

class FormulaTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_printer_port(std::make_unique<BuiltinPrinterPort>());
        designer_process_startup();
        g = std::make_unique<Tglobale>(globale_host::designer);
        objects_manager().creation_counter = 0;
        objects_manager().nesting_depth = 0;
        install_formula_engine();
        set_print_status_source([this] { return print_status_of_code(print_status); });
        evaluator().set_last_function(0);
    }
    void TearDown() override {
        EXPECT_EQ(objects_manager().nesting_depth, 0);
        set_print_status_source(nullptr);
        set_formula_data_port(nullptr);
        set_formula_port(nullptr);
        set_currency_table(nullptr);
        set_formula_scope(nullptr);
        currencies().clear();
        g.reset();
        jobs().free(1);
        set_printer_port(nullptr);
    }

    // A variable whose value the page composition has placed (no example value).
    label_obj& variable(const QString& name, const QString& value, int type = value_types::text) {
        label_obj& v = make(kind::variabile, name, type);
        v.example_value.clear();
        v.set_value(value);
        return v;
    }
    // A variable without a value yet, with an example value for check mode.
    label_obj& example(const QString& name, const QString& example_value,
                       int type = value_types::text) {
        label_obj& v = make(kind::variabile, name, type);
        v.example_value = example_value;
        return v;
    }
    label_obj& formula_object(const QString& name, const QString& formula,
                              int type = value_types::text) {
        label_obj& f = make(kind::formula, name, type);
        f.formula = formula;
        f.example_value.clear();
        return f;
    }

    label_obj& fixed_text(const QString& caption) {
        return make(kind::testo, caption, value_types::text);
    }

    // Evaluates a formula without owning object.
    outcome eval(const QString& formula, int type = formula_type::any, bool check = false) {
        const formula_result r = evaluate_formula(
            formula, 0, type, check ? formula_mode::check : formula_mode::evaluation);
        return {r.ok, r.ok ? r.value : r.message, r.type};
    }
    outcome check(const QString& formula, int type = formula_type::any) {
        return eval(formula, type, true);
    }
    // The value of a formula that must succeed.
    QString value(const QString& formula, int type = formula_type::any) {
        const outcome o = eval(formula, type);
        EXPECT_TRUE(o.ok) << formula.toStdString() << ": " << o.text.toStdString();
        return o.text;
    }
    // The message of a formula that must fail.
    QString failure(const QString& formula, int type = formula_type::any, bool check = false) {
        const outcome o = eval(formula, type, check);
        EXPECT_FALSE(o.ok) << formula.toStdString() << " gave " << o.text.toStdString();
        return o.text;
    }
    condition_result condition(const QString& expression, bool check = false) {
        return evaluate_condition(expression,
                                  check ? formula_mode::check : formula_mode::evaluation);
    }
    int position_of(const label_obj& object) { return objects_manager().index_of_record(&object); }

    int print_status = 1;
    std::unique_ptr<Tglobale> g;

private:
    label_obj& make(int kind, const QString& name, int type) {
        const int position = objects_manager().create(kind, 1, 10, 10);
        EXPECT_NE(position, 0);
        label_obj& o = record_at(position)->label();
        o.caption = name;
        o.value_type = type;
        o.rounding_position = rounding::none;
        return o;
    }
};

} // namespace morv::test
