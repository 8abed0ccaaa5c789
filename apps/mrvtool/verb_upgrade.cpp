// mrvtool upgrade FILE [OUT]: reads any supported version and writes version 571, to OUT
// or in place (the previous file becomes the ".~MR" backup).

#include "verb_report_session.h"
#include "verbs.h"

#include "model/report_file_hooks.h"

namespace morv::tool {

int upgrade_verb(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    if (arguments.isEmpty() || arguments.size() > 2) {
        err << "uso: mrvtool upgrade FILE [OUT]\n";
        return 2;
    }
    report_session session(err);
    if (!session.ready())
        return 1;
    const QString source = arguments[0];
    const QString target = arguments.size() > 1 ? arguments[1] : source;
    QString why;
    if (!session.read(source, why)) {
        out << source << ": " << QString(why).replace(QLatin1String("\r\n"), QLatin1String(" "))
            << '\n';
        return 1;
    }
    Tglobale& g = session.globale();
    const int from = g.report_version;
    // The upgrade signs the save history like any save; logical-page files stay as they are.
    g.operator_name = QStringLiteral("mrvtool");
    g.change_notes = QStringLiteral("aggiornamento dalla versione %1").arg(from);
    set_page_save_question([](const QString&) { return page_save_choice::skip; });
    const bool saved = g.save_report(target);
    set_page_save_question({});
    if (!saved) {
        QString why = session.shown().isEmpty() ? QStringLiteral("Salvataggio fallito")
                                                : session.shown().back();
        out << target << ": " << why.replace(QLatin1String("\r\n"), QLatin1String(" ")) << '\n';
        return 1;
    }
    out << target << ": versione " << from << " -> " << Tglobale::report_file_version << '\n';
    return 0;
}

} // namespace morv::tool
