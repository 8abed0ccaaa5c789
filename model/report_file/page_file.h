#pragma once
// Logical-page files (".VXP"): a logical page kept in a file of its own, shared by several
// reports. A resident page may be exported to its file; an external page is read from it
// every time the report is read, possibly under another name given by the host.

#include "model/report_file/report_file_context.h"

#include <QString>

namespace morv {

struct cl_logical_page_info;

// The file an external page is read from: its external_file, unless a line of the
// substitution text ("page ID=file name") names another one for its page ID.
QString external_page_file_name(const cl_logical_page_info& info, const QString& substitutions);

// The places tried for a logical-page file: the name, its file-name part in the current
// folder, the file-name part beside the report. Empty when none exists.
QString find_page_file(const QString& name, const QString& report_path);

// Reads external page p (the current page) from its logical-page file.
void read_external_page(report_read_context& ctx, int p);

// Writes page (-1 = the current one) to its logical-page file; with ask the user
// confirms first. Reports its own failures; true on success.
bool export_logical_page(int page, bool ask);

// The external-page dialog's confirmation, as typed by the user.
struct external_page_settings {
    bool external = false;
    QString file_name;
    QString description;
    QString page_id;
    bool message_if_not_printed = true;
};

// Applies the dialog's values to the current page's descriptor with the dialog's rules.
// False (after the message) when the dialog must stay open. was_external is the choice
// when the dialog opened.
bool apply_external_page_settings(const external_page_settings& settings, bool was_external);

} // namespace morv
