/*
 * Turns a section of a logical page into an export: it offers the choices, works out the file
 * name, expands the SQL and hands everything to export_query. export_from_print_window is the
 * interactive way in; export_section can also be called directly with a section and a format. Both
 * work on the job's current page, so the page index has to be set before either the choices or the
 * section are read.
 */
#include "section_export.h"

#include "query_export.h"

#include "print/runtime_questions.h"

#include "data/query/query.h"
#include "data/query/section_query.h"
#include "data/query/sql_macros.h"
#include "data/query/sql_substitution.h"
#include "data/report_database.h"
#include "data/session.h"
#include "model/globale.h"
#include "model/jobs.h"
#include "model/logical_page.h"
#include "model/sezione.h"
#include "support/error_messages.h"
#include "support/interaction.h"

#include <QFileInfo>

namespace morv {

namespace {

// Accepts a null section, which lets the caller pass one for a page with fewer sections. SQL made
// only of blanks counts as none.
bool exportable(const cl_sezione* s) {
    return s && s->export_ &&
           (!s->export_sql.trimmed().isEmpty() || !section_sql_text(*s).trimmed().isEmpty());
}

QString format_extension(export_format format) {
    switch (format) {
    case export_format::csv:
        return QStringLiteral("csv");
    case export_format::xlsx:
        return QStringLiteral("xlsx");
    case export_format::dbf:
        break;
    }
    return QStringLiteral("dbf");
}

} // namespace

// A page with two exportable sections gives six choices: both as dBASE tables, then both in CSV,
// then both in XLSX. With none the list is empty, which the caller reports.
std::vector<section_export_choice> section_export_choices(const cl_logical_page& page) {
    std::vector<section_export_choice> sections;
    for (int n : {1, 2}) {
        const cl_sezione* s = n <= page.section_count ? page.section(n) : nullptr;
        if (exportable(s))
            sections.push_back({n, export_format::dbf,
                                s->name() + (n == 1 ? QStringLiteral(" (principale)")
                                                    : QStringLiteral(" (dettaglio)"))});
    }
    // A copy, because the loop below reads sections while it appends to the result; appending to
    // the vector being walked would invalidate its iterators.
    std::vector<section_export_choice> all = sections;
    for (const auto& [format, label] : {std::pair{export_format::csv, QStringLiteral(" in CSV")},
                                        std::pair{export_format::xlsx, QStringLiteral(" in XLSX")}})
        for (const section_export_choice& c : sections)
            all.push_back({c.section, format, c.caption + label});
    return all;
}

QString section_export_file(const Tglobale& g, cl_sezione& section, export_format format) {
    QString name = section.export_filename.trimmed();
    if (!name.isEmpty()) {
        interpreta_string(section, name, true, false, substitution_target::text);
    } else {
        QString folder =
            QString(g.default_export_filepath).replace(QLatin1Char('\\'), QLatin1Char('/'));
        // The slash is added only to a folder that is given. An empty one leaves the bare
        // "export.dbf", which export_file_path later resolves against the current directory.
        if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        name = folder + QStringLiteral("export.dbf");
    }
    // Replaces the last extension or adds one: for CSV "vendite.dbf" and "vendite" both become
    // "vendite.csv", and "a.b.dbf" becomes "a.b.csv". A dBASE name is left alone here, since
    // export_file_path completes it.
    if (format != export_format::dbf) {
        const QFileInfo info(name);
        const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
        const QString base = info.suffix().isEmpty() ? info.fileName() : info.completeBaseName();
        name = name.left(slash + 1) + base + QLatin1Char('.') + format_extension(format);
    }
    return name;
}

bool export_section(const Tglobale& g, section_export_args& args) {
    cl_sezione* section = current_page().section(args.section);
    if (!section)
        return false;
    QString text;
    // The section's own export SQL wins over its query. In both branches macros are expanded
    // first, so variables in the text a macro brings in are substituted too. The last argument of
    // interpreta_string differs between the branches and must stay so when one is changed.
    if (!section->export_sql.trimmed().isEmpty()) {
        text = expand_macros(section->export_sql);
        interpreta_string(*section, text, true, false);
    } else {
        text = expand_macros(section_sql_text(*section));
        interpreta_string(*section, text, true, true);
    }
    const QString database = report_database_name();
    Query query(database);
    query.set_sql_text(text);
    query_export_args e;
    e.query = &query;
    e.ask_overwrite = args.ask_overwrite;
    e.use_transaction = false;
    // With no database name the pointer stays null, which makes export_query check the dBASE level
    // before a dBASE export.
    e.database = database.isEmpty() ? nullptr : find_database(database);
    e.show_completion = args.show_completion;
    e.file_name = args.file.isEmpty() ? section_export_file(g, *section, args.format) : args.file;
    e.format = args.format;
    e.options = args.options;
    const bool done = export_query(e);
    // Copied back whatever the outcome: after a failure the count can be that of the rows handled
    // until then.
    args.written = e.written;
    args.rows = e.rows;
    return done;
}

bool export_from_print_window(const Tglobale& g, int logical_page) {
    // Values below 1 keep the current page. The index is set first because both the choices here
    // and export_section read the current page.
    if (logical_page >= 1)
        the_job().current_page_index = logical_page;
    const std::vector<section_export_choice> choices = section_export_choices(current_page());
    if (choices.empty()) {
        show_message(QStringLiteral("Non vi sono dati exportabili"), job_caption(),
                     mb::icon_information);
        return false;
    }
    runtime_question q;
    q.title = QStringLiteral("Esportazione dati");
    q.text = QStringLiteral("Vuoi esportare i dati su file .DBF ?");
    for (const section_export_choice& c : choices)
        q.suggested_answers << c.caption;
    q.answer = choices.front().caption;
    if (question_dialogs().ask_choice(q) != question_result::ok)
        return false;
    // The answer comes back as text, so it is matched by caption. Captions stay distinct even when
    // both sections have the same name, thanks to the suffixes. A text that matches none ends
    // without exporting.
    const auto chosen =
        std::find_if(choices.begin(), choices.end(),
                     [&q](const section_export_choice& c) { return c.caption == q.answer; });
    if (chosen == choices.end())
        return false;
    // The file is left empty, so export_section derives its name, and the overwrite question and
    // the completion message keep their defaults of true.
    section_export_args args;
    args.section = chosen->section;
    args.format = chosen->format;
    return export_section(g, args);
}

} // namespace morv
