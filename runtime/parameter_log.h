#pragma once
// The parameter log of a job (report setting "log parametri"): the report file with the
// extension ".PARM", appended to. Each entry: the job's entry counter in 8 digits, a
// blank, a timestamp and a tab, then "name=value", or a marker followed by
// " =====================" (an empty line before "start"). A write that fails is ignored.

#include <QString>

namespace morv::rt {

struct runtime_job;

void write_parameter_entry(runtime_job& job, const QString& name, const QString& value);
void write_parameter_marker(runtime_job& job, const QString& marker);
// A free line with its own prefix (the answers of runtime questions).
void write_parameter_line(runtime_job& job, const QString& text);

} // namespace morv::rt
