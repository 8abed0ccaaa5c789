#pragma once
// The window that answers report_browse_request (print/report_browse_port.h).

namespace morv {

void install_report_browser();

} // namespace morv
