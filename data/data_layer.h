#pragma once
// Puts the data layer in place before the global context is created: real connections
// for the global context, the substitution of image file names through section 1, and
// the parsing of the stored-procedure declarations when a report is read.

namespace morv {

void install_data_layer();

} // namespace morv
