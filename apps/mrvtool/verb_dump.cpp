// mrvtool dump FILE: the whole model as JSON in a stable key order, so that two versions
// of a report can be compared with diff. A logical-page file shows its one page.

#include "verb_page_file.h"
#include "verb_report_session.h"
#include "verbs.h"

#include "model/report_file_dump.h"

namespace morv::tool {

int dump_verb(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    if (arguments.size() != 1) {
        err << "uso: mrvtool dump FILE\n";
        return 2;
    }
    report_session session(err);
    if (!session.ready())
        return 1;
    const QString& path = arguments[0];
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
    out << QString::fromUtf8(page_file ? dump_page_file_json(session.globale(), version)
                                       : dump_report_json(session.globale()));
    return 0;
}

} // namespace morv::tool
