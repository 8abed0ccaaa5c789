#include "verb_page_file.h"

#include "model/globale.h"
#include "model/report_file/report_file_context.h"
#include "model/report_file/report_file_lines.h"
#include "model/report_file/report_file_pages.h"
#include "support/errors.h"

#include <QFile>

namespace morv::tool {

namespace {

// The version line of a logical-page file: its fourth line.
int page_file_version(QFile& f) {
    f.seek(0);
    report_line_reader in(f);
    in.skip_lines(3);
    return int(read_real(in.read_line()));
}

// Fills page 1 from the file; fails by exception with the reader's words.
void read_into_page_1(Tglobale& g, QFile& f, const QString& path, int& version) {
    version = page_file_version(f);
    f.seek(0);
    report_line_reader in(f);
    report_read_context ctx(g);
    ctx.report_path = path;
    // Logical-page files belong to reports, whose section 1 carries objects.
    g.report_mode = true;
    g.select_logical_page(1, false, true);
    read_page_file_block(in, ctx, 1, path);
}

} // namespace

bool has_page_file_extension(const QString& path) {
    return path.endsWith(QStringLiteral(".vxp"), Qt::CaseInsensitive);
}

bool is_page_file(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    // A logical-page file has no header line: it starts with three empty lines.
    return f.read(2) != QByteArray("Fi") && has_page_file_extension(path);
}

bool read_page_file(report_session& session, const QString& path, int& version, QString& why) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("Impossibile aprire il file <") + path + QStringLiteral(">");
        return false;
    }
    Tglobale& g = session.globale();
    session.hold_messages();
    g.loading = true;
    QString detail;
    bool read = false;
    try {
        read_into_page_1(g, f, path, version);
        read = true;
    } catch (const Error& e) {
        detail = e.text();
    } catch (const Abandon&) {
        // Its message was shown.
    }
    g.loading = false;
    why = session.release_messages(!read, QStringLiteral("Lettura file fallita"), detail);
    return read;
}

bool read_report_or_page_file(report_session& session, const QString& path, bool& page_file,
                              int& version, QString& why) {
    page_file = is_page_file(path);
    if (page_file)
        return read_page_file(session, path, version, why);
    const bool read = session.read(path, why);
    version = session.globale().report_version;
    return read;
}

} // namespace morv::tool
