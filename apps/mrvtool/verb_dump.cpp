// mrvtool dump FILE: the whole model as JSON in a stable key order, so that two versions
// of a report can be compared with diff.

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
    QString why;
    if (!session.read(arguments[0], why)) {
        err << arguments[0] << ": "
            << QString(why).replace(QLatin1String("\r\n"), QLatin1String(" ")) << '\n';
        return 1;
    }
    out << QString::fromUtf8(dump_report_json(session.globale()));
    return 0;
}

} // namespace morv::tool
