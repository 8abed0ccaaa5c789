// mrvtool check FILE...: reads each report or logical-page file as the designer would and
// says, per file, OK with its version or the reader's message.

#include "check_grouping.h"
#include "tool_text.h"
#include "verb_page_file.h"
#include "verb_report_session.h"
#include "verbs.h"

#include "objects/objects_manager.h"

namespace morv::tool {

int check_verb(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    cli::command_line command = verb_command_line("check");
    if (const auto status = command.parse(arguments, out, err))
        return *status;
    const QStringList files = command.positional();
    if (files.isEmpty())
        return command.wrong(err, tool_text::tr("manca il file da controllare"));
    report_session session(err);
    if (!session.ready())
        return 1;
    bool all_ok = true;
    for (const QString& path : files) {
        QString why;
        int version = 0;
        bool page_file = false;
        const bool ok = read_report_or_page_file(session, path, page_file, version, why);
        if (ok)
            out << path << ": " << tool_text::tr("OK, versione %1").arg(version) << '\n';
        else
            out << path << ": " << QString(why).replace(QLatin1String("\r\n"), QLatin1String(" "))
                << '\n';
        if (ok)
            warn_regrouped_formulas(session.globale(), path, out);
        // Objects the reader had to correct keep their names; say which they are.
        for (const QString& line : ok ? objects_manager().load_correction_lines() : QStringList())
            out << path << ": " << line << '\n';
        out.flush();
        all_ok = all_ok && ok;
    }
    return all_ok ? 0 : 1;
}

} // namespace morv::tool
