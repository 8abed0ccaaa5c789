// mrvtool sections FILE [--json]: the tree of logical pages and their sections. Each section
// shows its number, its name, which is how SQL texts refer to it (SECTION.FIELD), and its
// query; children are indented under their parent.

#include "tool_text.h"
#include "verb_listing.h"
#include "verbs.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "model/sezione.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <vector>

namespace morv::tool {

namespace {

// SQL texts refer to a section by its name (SECTION.FIELD), compared without case.
QString sql_alias(const cl_sezione& s) {
    return s.name();
}

// Joins the statement's lines and collapses each run of white space: "select a," and "   b from t"
// give "select a, b from t". The JSON form keeps the lines apart instead.
QString one_line(const QStringList& sql) {
    return sql.join(QLatin1Char(' ')).simplified();
}

// The sections whose parent is s, in number order.
std::vector<const cl_sezione*> children_of(const cl_logical_page& page, const cl_sezione& s) {
    std::vector<const cl_sezione*> children;
    // Section numbers start at 1, and the null test skips a number that has no section. A section
    // that names itself as parent is left out: as its own child it would make section_json() and
    // write_section() recurse without end.
    for (int n = 1; n <= page.section_count; ++n)
        if (const cl_sezione* child = page.section(n);
            child && n != s.number && child->parent() == s.number)
            children.push_back(child);
    return children;
}

// Builds the children first, so each object nests its whole subtree; a section without children
// gets an empty array.
QJsonObject section_json(const cl_logical_page& page, const cl_sezione& s) {
    QJsonArray children;
    for (const cl_sezione* child : children_of(page, s))
        children.append(section_json(page, *child));
    return QJsonObject{{QStringLiteral("number"), s.number},
                       {QStringLiteral("name"), s.name()},
                       {QStringLiteral("sql_alias"), sql_alias(s)},
                       {QStringLiteral("parent"), s.parent()},
                       {QStringLiteral("sql_select"), QJsonArray::fromStringList(s.sql_select)},
                       {QStringLiteral("dont_print"), s.dont_print},
                       {QStringLiteral("sections"), children}};
}

// Writes the parent before its children, in number order. The main section starts at depth 1, so
// it is indented by 2 spaces under the page heading, its children by 4 and theirs by 6.
void write_section(const cl_logical_page& page, const cl_sezione& s, int depth, QTextStream& out) {
    out << QString(2 * depth, QLatin1Char(' ')) << s.number << ' ' << s.name() << "  "
        << tool_text::tr("(nell'SQL %1.CAMPO)").arg(sql_alias(s));
    if (s.dont_print)
        out << "  " << tool_text::tr("[non stampata]");
    out << "  " << (s.sql_select.isEmpty() ? tool_text::tr("(senza SQL)") : one_line(s.sql_select))
        << '\n';
    for (const cl_sezione* child : children_of(page, s))
        write_section(page, *child, depth + 1, out);
}

// p counts from 1, and page_info is indexed by the same number.
QString page_heading(const Tglobale& g, int p) {
    QString heading = tool_text::tr("pagina logica %1: %2").arg(p).arg(g.logical_page_title(p));
    if (g.page_info[p].external)
        heading +=
            QLatin1String("  ") + tool_text::tr("(dal file %1)").arg(g.page_info[p].external_file);
    return heading;
}

} // namespace

int sections_verb(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    listing_request request;
    if (const auto status = parse_listing("sections", arguments, request, out, err))
        return *status;
    report_session session(err);
    // The order of the two tests matters: the reading uses the session's Tglobale, which does not
    // exist when ready() is false.
    if (!session.ready() || !read_listed_file(session, request.file, err))
        return 1;
    const Tglobale& g = session.globale();
    QJsonArray pages;
    for (int p = 1; p <= g.logical_page_count; ++p) {
        const cl_logical_page& page = logical_page(p);
        // Section 1 is the root of the tree; the others are reached through their parent numbers.
        const cl_sezione& main = *page.section(1);
        // Text is written page by page, while JSON pages wait in the array until the single
        // document is written after the loop.
        if (!request.json) {
            out << page_heading(g, p) << '\n';
            write_section(page, main, 1, out);
            continue;
        }
        pages.append(
            QJsonObject{{QStringLiteral("number"), p},
                        {QStringLiteral("title"), g.logical_page_title(p)},
                        {QStringLiteral("external"), g.page_info[p].external},
                        {QStringLiteral("external_file"), g.page_info[p].external_file},
                        {QStringLiteral("sections"), QJsonArray{section_json(page, main)}}});
    }
    if (request.json)
        out << QJsonDocument(QJsonObject{{QStringLiteral("file"), request.file},
                                         {QStringLiteral("pages"), pages}})
                   .toJson(QJsonDocument::Indented);
    return 0;
}

} // namespace morv::tool
