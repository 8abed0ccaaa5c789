// mrvtool check FILE...: reads each report or logical-page file as the designer would and
// says, per file, OK with its version or the reader's message.

#include "check_grouping.h"
#include "verb_page_file.h"
#include "verb_report_session.h"
#include "verbs.h"

#include "objects/objects_manager.h"

namespace morv::tool {

int check_verb(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    if (arguments.isEmpty()) {
        err << "uso: mrvtool check FILE...\n";
        return 2;
    }
    report_session session(err);
    if (!session.ready())
        return 1;
    bool all_ok = true;
    for (const QString& path : arguments) {
        QString why;
        int version = 0;
        bool ok = false;
        if (is_page_file(path)) {
            ok = read_page_file(session, path, version, why);
        } else {
            ok = session.read(path, why);
            version = session.globale().report_version;
        }
        if (ok)
            out << path << ": OK, versione " << version << '\n';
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
