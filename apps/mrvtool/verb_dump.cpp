// mrvtool dump FILE [--show-secrets]: the whole model as JSON in a stable key order, so
// that two versions of a report can be compared with diff. A logical-page file shows its
// one page. Passwords show as "***" unless --show-secrets asks for them.

#include "tool_text.h"
#include "verb_page_file.h"
#include "verb_report_session.h"
#include "verbs.h"

#include "model/report_file/report_file_dump.h"

namespace morv::tool {

int dump_verb(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    cli::command_line line = verb_command_line("dump");
    // The option's name without its dashes, as the parser knows it.
    const QString show_secrets = QString::fromLatin1(show_secrets_option).mid(2);
    line.add_option({show_secrets}, tool_text::tr("mostra le password in chiaro invece di ***"));
    if (const auto status = line.parse(arguments, out, err))
        return *status;
    if (line.positional().size() != 1)
        return line.wrong(err, line.positional().isEmpty()
                                   ? tool_text::tr("manca il file")
                                   : tool_text::tr("un file solo, per cortesia"));
    report_session session(err);
    if (!session.ready())
        return 1;
    const QString path = line.positional()[0];
    const dump_secrets secrets =
        line.is_set(show_secrets) ? dump_secrets::shown : dump_secrets::masked;
    bool page_file = false;
    QString why;
    int version = 0;
    if (!read_report_or_page_file(session, path, page_file, version, why)) {
        err << path << ": " << QString(why).replace(QLatin1String("\r\n"), QLatin1String(" "))
            << '\n';
        return 1;
    }
    out << QString::fromUtf8(page_file ? dump_page_file_json(session.globale(), version, secrets)
                                       : dump_report_json(session.globale(), secrets));
    return 0;
}

} // namespace morv::tool
