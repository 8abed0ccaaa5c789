#pragma once
// The values a label run remembers between runs: section "last values" of MORVANE.INI,
// key "filename" for the report last used and one key per variable with its last value.
// The values of another report are forgotten when a run opens.

#include "label_values.h"

#include <QString>

#include <vector>

namespace morv {

// Erases the remembered values when they belong to another report (or there is no report
// path); then fills each variable's field with its remembered value.
void recall_label_values(const QString& report_path, std::vector<label_field>& fields);

// Writes every variable's value, and "filename" = the report path. A settings file that
// cannot be written is reported and the run goes on.
void remember_label_values(const QString& report_path, const std::vector<label_field>& fields);

} // namespace morv
