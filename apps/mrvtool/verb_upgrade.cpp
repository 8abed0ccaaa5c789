// mrvtool upgrade FILE [OUT]: reads any supported version and writes version 571, to OUT
// or in place. A report keeps its previous file as the ".~MR" backup; a logical-page file
// is written again as a logical-page file (they have no backup).

#include "tool_text.h"
#include "verb_page_file.h"
#include "verb_report_session.h"
#include "verbs.h"

#include "model/report_file/page_file.h"
#include "model/report_file/report_file_hooks.h"

namespace morv::tool {

namespace {

QString one_line(QString text) {
    return text.replace(QLatin1String("\r\n"), QLatin1String(" "));
}

// A report must not land in a file that every tool would take for a logical page, nor a
// logical page in a file that would be taken for a report.
QString wrong_target(bool page_file, const QString& target) {
    if (page_file && !has_page_file_extension(target))
        return tool_text::tr("una pagina logica si scrive solo su un file \".VXP\", non su <%1>")
            .arg(target);
    if (!page_file && has_page_file_extension(target))
        return tool_text::tr("un report non si scrive su un file \".VXP\", riservato alle "
                             "pagine logiche: <%1>")
            .arg(target);
    return {};
}

bool save_report(Tglobale& g, const QString& target) {
    // The upgrade signs the save history like any save; logical-page files stay as they are.
    g.operator_name = QStringLiteral("mrvtool");
    g.change_notes = tool_text::tr("aggiornamento dalla versione %1").arg(g.report_version);
    set_page_save_question([](const QString&) { return page_save_choice::skip; });
    const bool saved = g.save_report(target);
    set_page_save_question({});
    return saved;
}

// Page 1 holds the logical page read: it is exported to the target as a resident page.
bool save_page_file(Tglobale& g, const QString& target) {
    cl_logical_page_info& info = g.page_info[1];
    info.external = false;
    info.external_file = target;
    return export_logical_page(1, false);
}

} // namespace

int upgrade_verb(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    cli::command_line line = verb_command_line("upgrade");
    if (const auto status = line.parse(arguments, out, err))
        return *status;
    const QStringList files = line.positional();
    if (files.isEmpty() || files.size() > 2)
        return line.wrong(err, files.isEmpty()
                                   ? tool_text::tr("manca il file da aggiornare")
                                   : tool_text::tr("argomento inatteso: %1").arg(files[2]));
    const QString source = files[0];
    const QString target = files.size() > 1 ? files[1] : source;
    const bool page_file = is_page_file(source);
    if (const QString wrong = wrong_target(page_file, target); !wrong.isEmpty())
        return line.wrong(err, wrong);
    report_session session(err);
    if (!session.ready())
        return 1;
    QString why;
    int from = 0;
    const bool read =
        page_file ? read_page_file(session, source, from, why) : session.read(source, why);
    if (!read) {
        out << source << ": " << one_line(why) << '\n';
        return 1;
    }
    Tglobale& g = session.globale();
    if (!page_file)
        from = g.report_version;
    session.hold_messages();
    const bool saved = page_file ? save_page_file(g, target) : save_report(g, target);
    why = session.release_messages(!saved, QStringLiteral("Salvataggio fallito"), QString());
    if (!saved) {
        // "Salvataggio fallito" and its reason on one line.
        why.replace(QLatin1String("\r\n\r\n"), QLatin1String(": "));
        out << target << ": " << one_line(why) << '\n';
        return 1;
    }
    out << target << ": "
        << tool_text::tr("versione %1 -> %2").arg(from).arg(Tglobale::report_file_version) << '\n';
    return 0;
}

} // namespace morv::tool
