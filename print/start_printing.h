#pragma once
// Starting a print from the global context ("Report" mode): the report's printer, its
// database, and the print window in a mode (0 preview, 1 print with the dialog, 2 print
// at once). Returns the job's print status (0 when nothing was started).

namespace morv {

class Tglobale;

int start_printing(Tglobale* g, bool without_selection, int mode);

} // namespace morv
