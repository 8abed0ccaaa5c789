// mrvtool check FILE...: reads each report or logical-page file as the designer would and
// says, per file, OK with its version or the reader's message.

#include "verb_report_session.h"
#include "verbs.h"

#include "model/report_file.h"
#include "model/report_file_context.h"
#include "model/report_file_lines.h"
#include "model/report_file_pages.h"
#include "support/errors.h"

#include <QFile>

namespace morv::tool {

namespace {

// A logical-page file has no header line: it starts with three empty lines.
bool is_page_file(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return f.read(2) != QByteArray("Fi") &&
           path.endsWith(QStringLiteral(".vxp"), Qt::CaseInsensitive);
}

// The version line of a logical-page file: its fourth line.
int page_file_version(QFile& f) {
    f.seek(0);
    report_line_reader in(f);
    in.skip_lines(3);
    return int(read_real(in.read_line()));
}

// Reads a logical-page file into page 1 of the session's report.
bool check_page_file(report_session& session, const QString& path, int& version, QString& why) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("Impossibile aprire il file <") + path + QStringLiteral(">");
        return false;
    }
    Tglobale& g = session.globale();
    g.loading = true;
    QString detail;
    try {
        version = page_file_version(f);
        f.seek(0);
        report_line_reader in(f);
        report_read_context ctx(g);
        ctx.report_path = path;
        g.select_logical_page(1, false, true);
        read_page_file_block(in, ctx, 1, path);
        g.loading = false;
        return true;
    } catch (const Error& e) {
        detail = e.text();
    } catch (...) {
    }
    g.loading = false;
    why =
        session.shown().isEmpty() ? QStringLiteral("Lettura file fallita") : session.shown().back();
    if (!detail.isEmpty() && detail != why)
        why += QStringLiteral(" (") + detail + QStringLiteral(")");
    return false;
}

} // namespace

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
            ok = check_page_file(session, path, version, why);
        } else {
            ok = session.read(path, why);
            version = session.globale().report_version;
        }
        if (ok)
            out << path << ": OK, versione " << version << '\n';
        else
            out << path << ": " << QString(why).replace(QLatin1String("\r\n"), QLatin1String(" "))
                << '\n';
        out.flush();
        all_ok = all_ok && ok;
    }
    return all_ok ? 0 : 1;
}

} // namespace morv::tool
