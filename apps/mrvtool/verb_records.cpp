// mrvtool records FILE [-a ALIAS] [-c "NAME=VALUE;..."] [-s VARIABLE=VALUE]...: runs the
// report's opening scripts and walks the records of every logical page as a print would,
// without composing pages. One line per print section: logical page, section name, then
// name=value for each variable of the section in object order, tab-separated.

#include "tool_text.h"
#include "verb_report_session.h"
#include "verbs.h"

#include "apps/cli/report_options.h"

#include "data/connection_params.h"
#include "data/data_layer.h"
#include "data/query/record_walk.h"
#include "data/query/section_query.h"
#include "data/query/sql_scripts.h"
#include "data/query/sql_substitution.h"
#include "data/query/stored_procs_port.h"
#include "data/report_database.h"
#include "data/session.h"
#include "formula/formula_context.h"
#include "formula/formula_engine.h"
#include "model/jobs.h"
#include "model/sezione.h"
#include "objects/label_obj.h"
#include "objects/objects_manager.h"
#include "objects/value_by_name.h"
#include "print/print_chain.h"
#include "print/report_connection.h"
#include "support/error_messages.h"

namespace morv::tool {

namespace {

struct records_options {
    QString file;
    cli::report_values report;
};

// The options, or the exit status of a command line that asks for something else.
std::optional<int> parse(const QStringList& arguments, records_options& o, QTextStream& out,
                         QTextStream& err) {
    cli::command_line line = verb_command_line("records");
    cli::add_report_options(line);
    if (const auto status = line.parse(arguments, out, err))
        return status;
    const QStringList files = line.positional();
    if (files.isEmpty())
        return line.wrong(err, tool_text::tr("manca il report"));
    if (files.size() > 1)
        return line.wrong(err, tool_text::tr("argomento inatteso: %1").arg(files[1]));
    QString problem;
    auto report = cli::read_report_options(line, problem);
    if (!report)
        return line.wrong(err, problem);
    o.file = files[0];
    o.report = std::move(*report);
    return std::nullopt;
}

// A value on one line: its tabs and line breaks written as \t, \r and \n.
QString one_line(QString value) {
    value.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    value.replace(QLatin1Char('\t'), QStringLiteral("\\t"));
    value.replace(QLatin1Char('\r'), QStringLiteral("\\r"));
    value.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
    return value;
}

// Kind-3 variables are run once before the records are read; their first value becomes
// their example value.
void prepare_preprocessed_variables(Tglobale& g) {
    for (int n = 1; n <= g.logical_page_count; ++n) {
        g.select_logical_page(n, false, true);
        cl_logical_page& page = current_page();
        cl_sezione& main = *page.section(1);
        for (int i = 1; i <= page.object_count; ++i) {
            objs_type* o = record_at(page, i);
            label_obj* l = o ? o->as_label() : nullptr;
            if (!l || l->text_kind != kind::variabile ||
                l->variable_kind != variable_kinds::sql_preprocessed)
                continue;
            QString sql = l->column_text;
            interpreta_string(main, sql, true, false);
            Query q(section_database_name(main, true));
            try {
                q.set_sql_text(sql);
                q.open();
                l->example_value =
                    q.eof() || q.field_count() == 0 ? QString() : q.field(0).as_text();
            } catch (const Error&) {
                show_message(QStringLiteral("Errore durante l'esecuzione dell'istruzione SQL:") +
                                 QStringLiteral("\r\n\r\n") + sql,
                             QStringLiteral("[pre-sql-sintax] ") + l->caption, mb::icon_error);
            }
        }
    }
}

void print_chain(int page_number, const cl_print_chain& chain, QTextStream& out) {
    const cl_logical_page& page = current_page();
    for (const cl_print_section& s : chain.list) {
        QStringList fields{QString::number(page_number), page.section(s.section)->name()};
        for (const cl_print_campo& v : s.values()) {
            objs_type* o = record_at(page, v.object);
            const label_obj* l = o ? o->as_label() : nullptr;
            if (!l || l->text_kind != kind::variabile)
                continue;
            const bool example = l->variable_kind == variable_kinds::parameter ||
                                 l->variable_kind == variable_kinds::sql_preprocessed;
            fields << l->caption + QLatin1Char('=') +
                          one_line(example ? l->example_value : v.value);
        }
        out << fields.join(QLatin1Char('\t')) << '\n';
    }
}

int walk_report(Tglobale& g, QTextStream& out) {
    // The report's own database as a print opens it: one that cannot be opened stops the
    // run before anything is read (a report that names none reads the local one).
    report_connection connection(g);
    prepare_preprocessed_variables(g);
    g.select_logical_page(1, false, true);
    run_report_scripts(report_scripts::pre);
    for (int n = 1; n <= g.logical_page_count; ++n) {
        g.select_logical_page(n, false, true);
        cl_sezione& main = *current_page().section(1);
        if (main.dont_print)
            continue;
        cl_print_chain chain;
        walk_records(main, chain);
        print_chain(n, chain, out);
    }
    g.select_logical_page(1, false, true);
    run_report_scripts(report_scripts::post);
    connection.close(g.commit_transaction);
    return 0;
}

// The first failure to connect that the run showed, on one line; empty when none.
QString connection_failure(const QStringList& shown) {
    for (const QString& text : shown)
        if (text.startsWith(QLatin1String("Errore durante la connessione a")))
            return QString(text)
                .replace(QLatin1String("\r\n\r\n"), QLatin1String(": "))
                .replace(QLatin1String("\r\n"), QLatin1String(" "));
    return {};
}

} // namespace

int records_verb(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    records_options options;
    if (const auto status = parse(arguments, options, out, err))
        return *status;
    // The global context's connections are real ones only when the data layer is in place
    // before the context is made.
    install_data_layer();
    report_session session(err);
    if (!session.ready())
        return 1;
    install_formula_engine();
    set_stored_procedure_port(std::make_unique<stored_procs_port<stored_procedure_port>>());
    QString why;
    if (!session.read(options.file, why)) {
        err << options.file << ": "
            << QString(why).replace(QLatin1String("\r\n"), QLatin1String(" ")) << '\n';
        return 1;
    }
    Tglobale& g = session.globale();
    if (!options.report.alias.isEmpty()) {
        g.db_use_alias = true;
        g.db_alias_or_driver = options.report.alias;
    }
    if (!options.report.connection_params.isEmpty())
        g.db_params = merged_params(g.db_params, options.report.connection_params);
    for (const auto& [name, value] : options.report.values)
        if (!set_value_by_name(name, value, value_targets::variables, why)) {
            err << "mrvtool records: " << why << '\n';
            return 1;
        }
    int code = 1;
    try {
        code = walk_report(g, out);
    } catch (const Abandon&) {
        const QString failure = connection_failure(session.shown());
        err << "mrvtool records: "
            << (failure.isEmpty() ? tool_text::tr("lettura dei record interrotta") : failure)
            << '\n';
    } catch (const Error& e) {
        err << "mrvtool records: " << e.text() << '\n';
    }
    out.flush();
    close_report_database();
    close_temporary_databases();
    set_stored_procedure_port(nullptr);
    return code;
}

} // namespace morv::tool
