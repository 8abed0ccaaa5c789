#pragma once
// The report's stored procedures: up to twelve declarations "NAME(P1:TYPE,...):TYPE",
// parsed into a process-wide table, and the call of a declared procedure from a formula
// or a script: parameters split and evaluated like a function's, typed, and passed to
// the engine's stored procedure.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

namespace morv {

// Type codes of declarations: the engine's field type positions.
namespace sp_types {
inline constexpr int void_type = 0;
inline constexpr int string_type = 1;
inline constexpr int smallint_type = 2;
inline constexpr int integer_type = 3;
inline constexpr int double_type = 6;
inline constexpr int currency_type = 7;
} // namespace sp_types

struct sp_entry {
    QString name;
    int direction = 0; // entry 0: the number of parameters; parameters: 1 (input)
    int type = 0;
};

// Entry 0 is the procedure (upper-cased name, parameter count, result type); entries 1
// to 13 its parameters in declaration order; the last one holds the result while calling.
struct sp_type {
    static constexpr int max_parameters = 13;
    std::array<sp_entry, max_parameters + 2> entry;

    const QString& name() const { return entry[0].name; }
    int parameter_count() const { return entry[0].direction; }
    int result_type() const { return entry[0].type; }
};

inline constexpr int max_stored_procs = 12;

// Parses the declarations (blank lines and "//" comments skipped). A failing line is
// shown (with show_errors) titled "Stored procedures" and leaves no procedure declared;
// a thirteenth declaration is refused the same way, keeping the first twelve. True when
// every line was accepted.
bool parse_stored_procs(const QStringList& lines, bool show_errors);
// The failure text of one declaration line, empty when it is good (fills out).
QString parse_stored_proc_line(const QString& line, sp_type& out);
void clear_stored_procs();
int stored_proc_count();
// 1-based.
const sp_type& stored_proc(int index);
// The index (1..count) of the procedure with this name, searching from the last declared;
// 0 when none.
int find_stored_proc(const QString& name);

// Calls the declared procedure at the head of call_text, which is left with the text
// after the call. Answers -1 on failure (result = the message), 0 when the text is not a
// call of a declared procedure, otherwise the procedure's index (result = its value; in
// check mode a sample: "ABC" for a text, "10" for a number). With substitute the
// parameters go through the substitution of section 1 of the current logical page before
// and after their evaluation.
int call_stored_proc(const QString& database_name, QString& call_text, QString& result,
                     bool substitute, bool check_mode);
// The same for a formula's view of its text; text_result tells whether the procedure
// gives a text.
int call_stored_proc(const QString& database_name, QStringView& call_text, QString& result,
                     bool check_mode, bool& text_result);

} // namespace morv
