/*
 * Connects the objects' formula port to the process-wide evaluator and installs the services it
 * works with. Requests from objects pass through a stateless adapter that turns modes into a check
 * flag and packs the answers into result structures. The evaluator is looked up on each request,
 * so a scope installed later takes effect at once.
 */
#include "formula_engine.h"

#include "database_queries.h"
#include "evaluator.h"
#include "objects_scope.h"
#include "valuta.h"

#include "data/query/sql_substitution.h"
#include "objects/formula_port.h"

namespace morv {

namespace {

class engine_port : public formula_port {
public:
    formula_result evaluate(const QString& formula, int own_position, int type,
                            formula_mode mode) override {
        formula_result r;
        // Carries the requested type in and the type actually used out.
        r.type = type;
        QString text;
        r.ok =
            evaluator().evaluate(formula, text, own_position, r.type, mode == formula_mode::check);
        (r.ok ? r.value : r.message) = text;
        return r;
    }

    condition_result evaluate_condition(const QString& expression, formula_mode mode) override {
        condition_result r;
        r.ok = evaluator().evaluate_logical(expression, mode == formula_mode::check, r.message,
                                            r.value);
        return r;
    }

    // Macros and the section's references are expanded before a formula is evaluated.
    QString prepare_formula(const QString& formula, int section) override {
        return prepare_formula_text(formula, section);
    }
};

} // namespace

void install_formula_engine() {
    set_formula_scope(std::make_unique<objects_scope>());
    set_formula_port(std::make_unique<engine_port>());
    set_currency_table(make_currency_table_port());
    // Built without an opener, so the report database falls back to print_database_name().
    set_formula_data_port(std::make_unique<database_queries>());
}

} // namespace morv
