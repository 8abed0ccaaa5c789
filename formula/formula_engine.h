#pragma once
// Puts the formula engine in place: the evaluator over the real objects, the objects'
// formula entry point, the currency table and the queries on the session's databases.
// Programs call it once at start-up.

namespace morv {

void install_formula_engine();

} // namespace morv
