// mrvtool dump FILE [--show-secrets]: the whole model as JSON in a stable key order, so
// that two versions of a report can be compared with diff. A logical-page file shows its
// one page. Passwords show as "***" unless --show-secrets asks for them.

#include "verb_page_file.h"
#include "verb_report_session.h"
#include "verbs.h"

#include "model/report_file_dump.h"

namespace morv::tool {

int dump_verb(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    QStringList files = arguments;
    const bool show_secrets = files.removeAll(QLatin1String(show_secrets_option)) > 0;
    if (files.size() != 1) {
        err << "uso: mrvtool dump FILE [" << show_secrets_option << "]\n";
        return 2;
    }
    report_session session(err);
    if (!session.ready())
        return 1;
    const QString& path = files[0];
    const dump_secrets secrets = show_secrets ? dump_secrets::shown : dump_secrets::masked;
    const bool page_file = is_page_file(path);
    QString why;
    int version = 0;
    const bool read =
        page_file ? read_page_file(session, path, version, why) : session.read(path, why);
    if (!read) {
        err << path << ": " << QString(why).replace(QLatin1String("\r\n"), QLatin1String(" "))
            << '\n';
        return 1;
    }
    out << QString::fromUtf8(page_file ? dump_page_file_json(session.globale(), version, secrets)
                                       : dump_report_json(session.globale(), secrets));
    return 0;
}

} // namespace morv::tool
