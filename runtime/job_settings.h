#pragma once
// What a host sets and asks inside its callback: variables, the existence of variables,
// objects and sections, and the section, report and object options. Each makes the job
// current first; a failure returns false with its reason as the job's last error.
// Text values of options are the address of a zero-terminated Windows-1252 string (set),
// or the address of a pointer-sized variable holding the address of the host's buffer (get).

#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

namespace morv::rt {

bool set_text_variable(int job, const QString& name, const QString& value, bool must_exist);
bool set_number_variable(int job, const QString& name, double value, bool must_exist);
// The value of the list setter: the items joined with ",", or the default's first 30
// characters when there is no list or it is empty.
QString list_value(const std::optional<QStringList>& items, const QString& fallback);

bool exists_parm(int job, const QString& name);
bool exists_obj(int job, const QString& name);
// page: in (0 or out of range: every page) and out (the page found, when searched for).
bool exists_section(int job, const QString& name, int* page);

bool set_option(int job, int page, const QString& section, int option, std::intptr_t value);
bool get_option(int job, int page, const QString& section, int option, int* value);
bool set_obj_option(int job, const QString& name, int option, std::intptr_t value, bool must_exist);
bool get_obj_option(int job, const QString& name, int option, std::intptr_t* value,
                    bool must_exist);

// The text at the address a value holds (empty for 0).
QString text_at(std::intptr_t value);

} // namespace morv::rt
