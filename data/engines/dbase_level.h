#pragma once
// The level of the dBASE tables the engine creates, an engine setting of ours: key
// "LEVEL" of section "DBASE TABLE CREATE" in MORVANE.INI. Our writer makes dBASE III+
// tables, level 3, which is also what an unset key means.

namespace morv {

inline constexpr int dbase_level_written = 3;

// An error when the value is not a number or the file cannot be read.
int dbase_table_level();
void set_dbase_table_level(int level);

} // namespace morv
