#pragma once
// Puts the formula engine in place for the objects: the evaluator over the real objects,
// the objects' formula entry point and the currency table. Programs call it once at
// start-up, after the objects layer exists.

namespace morv {

void install_formula_engine();

} // namespace morv
