#pragma once
// Logical-page files (".VXP") as the tool's verbs meet them: told apart from reports,
// read into logical page 1 of the session's report.

#include "verb_report_session.h"

#include <QString>

namespace morv::tool {

// A ".VXP" file that does not start with a report's header line.
bool is_page_file(const QString& path);
// A name a logical page may be written to (extension ".VXP", any case).
bool has_page_file_extension(const QString& path);

// Reads a logical-page file into page 1 of the session's report; version is the file's.
// On failure `why` holds the reader's message and its detail.
bool read_page_file(report_session& session, const QString& path, int& version, QString& why);

// Reads a report, or a logical-page file into page 1; page_file says which it was, version
// is the file's. On failure `why` holds the reader's message and its detail.
bool read_report_or_page_file(report_session& session, const QString& path, bool& page_file,
                              int& version, QString& why);

} // namespace morv::tool
