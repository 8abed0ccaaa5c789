/*
 * Shared front half of the verbs that take one report file: parse_listing turns the arguments into
 * a listing_request, then read_listed_file loads that file into the verb's session.
 */
#include "verb_listing.h"

#include "tool_text.h"
#include "verb_page_file.h"
#include "verbs.h"

namespace morv::tool {

std::optional<int> parse_listing(const char* verb, const QStringList& arguments,
                                 listing_request& request, QTextStream& out, QTextStream& err) {
    cli::command_line command = verb_command_line(verb);
    command.add_option({QStringLiteral("json")}, tool_text::tr("in JSON, per gli script"));
    if (const auto status = command.parse(arguments, out, err))
        return status;
    const QStringList files = command.positional();
    if (files.isEmpty())
        return command.wrong(err, tool_text::tr("manca il report"));
    // files[1] is the first extra name, so with the files a b c the message is about b.
    if (files.size() > 1)
        return command.wrong(err, tool_text::tr("argomento inatteso: %1").arg(files[1]));
    request.file = files[0];
    request.json = command.is_set(QStringLiteral("json"));
    return std::nullopt;
}

bool read_listed_file(report_session& session, const QString& path, QTextStream& err) {
    bool page_file = false;
    int version = 0;
    QString why;
    if (read_report_or_page_file(session, path, page_file, version, why))
        return true;
    // Each CRLF pair becomes one space, which keeps the report on one line; a blank line between
    // two paragraphs leaves two spaces.
    err << path << ": " << why.replace(QLatin1String("\r\n"), QLatin1String(" ")) << '\n';
    return false;
}

} // namespace morv::tool
