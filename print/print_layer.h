#pragma once

namespace morv {

// Makes the process-wide Printer the printer layer of the report model: the printer port,
// the remembered default printer and the selection of a report's printer.
void install_print_layer();

} // namespace morv
