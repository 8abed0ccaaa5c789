// mrvtool vars FILE [--json]: the report's variables, what a host or a script gives values
// with -s: name, logical page and section, where the value comes from, its type, whether
// the print asks for it, and the example value, which is the value of a parameter nobody
// sets.

#include "tool_text.h"
#include "verb_listing.h"
#include "verbs.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "model/sezione.h"
#include "objects/label_obj.h"
#include "objects/objects_manager.h"
#include "objects/variable_names.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <vector>

namespace morv::tool {

namespace {

// One line of the listing. The section is kept by name, so a row can be printed without looking up
// the page again.
struct variable_row {
    int page = 0;
    QString section;
    // Borrowed from the report, so a row is usable only while that report stays loaded. It is
    // filled only with labels already checked for null, and the writers dereference it without a
    // test.
    const label_obj* object = nullptr;
};

// Collects the variables of the whole report, ordered by logical page and then by object position.
// Pages and objects are both counted from 1, hence the loops that include their upper bound.
std::vector<variable_row> variables_of(const Tglobale& g) {
    std::vector<variable_row> rows;
    for (int p = 1; p <= g.logical_page_count; ++p) {
        const cl_logical_page& page = logical_page(p);
        for (int i = 1; i <= page.object_count; ++i) {
            objs_type* o = record_at(page, i);
            const label_obj* l = o ? o->as_label() : nullptr;
            // Fixed texts and formulas are label objects too, so the cast alone is not enough and
            // the kind has to be compared as well.
            if (!l || l->text_kind != kind::variabile)
                continue;
            const cl_sezione* s = page.section(l->section);
            // A label whose section is not found still gets its row, with an empty section name.
            rows.push_back({p, s ? s->name() : QString(), l});
        }
    }
    return rows;
}

// Kind and value type are given both as number and as name, so a reader can match on the code and
// show the text. The example value goes out unaltered here, while the table rewrites its line
// breaks.
QJsonObject to_json(const variable_row& row) {
    const label_obj& l = *row.object;
    return QJsonObject{
        {QStringLiteral("name"), l.caption},
        {QStringLiteral("page"), row.page},
        {QStringLiteral("section"), row.section},
        {QStringLiteral("kind"), l.variable_kind},
        {QStringLiteral("kind_name"), variable_kind_name(l.variable_kind)},
        {QStringLiteral("type"), l.value_type},
        {QStringLiteral("type_name"), value_type_name(l.value_type)},
        {QStringLiteral("runtime_question"), l.runtime_question},
        {QStringLiteral("question_title"), l.question_title},
        {QStringLiteral("question_text"), l.question_text},
        {QStringLiteral("ask_if"), l.ask_if},
        {QStringLiteral("default"), l.example_value},
        {QStringLiteral("assign_example_at_runtime"), l.assign_example_at_runtime},
        {QStringLiteral("parameter_is_sql"), l.parameter_is_sql},
        {QStringLiteral("column_text"), l.column_text},
    };
}

// One line per variable under a header, in columns as wide as their longest entry.
void write_table(const std::vector<variable_row>& rows, QTextStream& out) {
    // The headings are the first row of the table itself, so they count in the column widths and
    // front() below has a row to measure.
    std::vector<QStringList> table{{tool_text::tr("NOME"), tool_text::tr("PAGINA"),
                                    tool_text::tr("SEZIONE"), tool_text::tr("TIPO"),
                                    tool_text::tr("VALORE"), tool_text::tr("DOMANDA"),
                                    tool_text::tr("PREDEFINITO")}};
    for (const variable_row& row : rows) {
        const label_obj& l = *row.object;
        // The cells follow the order of the headings above. A CR LF inside an example value
        // becomes the two characters \n, which keeps each variable on one line; the value is
        // copied first because replace() changes the string in place.
        table.push_back(
            {l.caption, QString::number(row.page), row.section, variable_kind_name(l.variable_kind),
             value_type_name(l.value_type),
             l.runtime_question ? tool_text::tr("sì") : tool_text::tr("no"),
             QString(l.example_value).replace(QLatin1String("\r\n"), QLatin1String("\\n"))});
    }
    std::vector<qsizetype> widths(table.front().size(), 0);
    for (const QStringList& line : table)
        for (qsizetype c = 0; c < line.size(); ++c)
            widths[c] = std::max(widths[c], line[c].size());
    for (const QStringList& line : table) {
        QString text;
        // The last column is left out of the padding, so lines do not end in blanks. A column
        // whose longest entry has 6 characters is padded to 8, which leaves two spaces before the
        // next one.
        for (qsizetype c = 0; c + 1 < line.size(); ++c)
            text += line[c].leftJustified(widths[c] + 2);
        out << text + line.back() << '\n';
    }
}

} // namespace

int vars_verb(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    listing_request request;
    // A status here means that the command line has already settled the outcome, so the verb ends
    // with it and loads no report.
    if (const auto status = parse_listing("vars", arguments, request, out, err))
        return *status;
    report_session session(err);
    if (!session.ready() || !read_listed_file(session, request.file, err))
        return 1;
    // The rows point into the session's report, so the session has to stay alive until the output
    // is written.
    const std::vector<variable_row> rows = variables_of(session.globale());
    if (request.json) {
        QJsonArray list;
        for (const variable_row& row : rows)
            list.append(to_json(row));
        out << QJsonDocument(QJsonObject{{QStringLiteral("file"), request.file},
                                         {QStringLiteral("variables"), list}})
                   .toJson(QJsonDocument::Indented);
    } else if (rows.empty()) {
        // Only the text form says that there are no variables; with JSON the same report gives an
        // empty array, so a script finds the same keys either way.
        out << tool_text::tr("%1: nessuna variabile").arg(request.file) << '\n';
    } else {
        write_table(rows, out);
    }
    return 0;
}

} // namespace morv::tool
