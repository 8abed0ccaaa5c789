#pragma once
// The windows that answer the engine's ports (print/print_ports.h). A program or test
// that shows windows installs them once at start-up, beside the Qt or scripted
// interaction; a host without windows installs none and prints without asking.

namespace morv {

void install_print_windows();

} // namespace morv
