#pragma once
// The windows that answer the label run's ports (print/labels/label_ports.h).

namespace morv {

void install_label_windows();

} // namespace morv
