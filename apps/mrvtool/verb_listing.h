#pragma once
// The verbs that describe one report file, "mrvtool VERB FILE [--json]": their command line
// and the reading of the file.

#include "verb_report_session.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

namespace morv::tool {

struct listing_request {
    QString file;
    bool json = false;
};

// The request, or the exit status of a command line that asks for something else.
std::optional<int> parse_listing(const char* verb, const QStringList& arguments,
                                 listing_request& request, QTextStream& out, QTextStream& err);

// Reads the report (or logical-page file); on failure writes the reason to err.
bool read_listed_file(report_session& session, const QString& path, QTextStream& err);

} // namespace morv::tool
