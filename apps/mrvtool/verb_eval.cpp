// mrvtool eval FILE FORMULA [-a ALIAS] [-c "NAME=VALUE;..."] [-s NAME=VALUE]... [--check]:
// reads the report, gives the named variables (or formulas) their values and evaluates the
// formula on logical page 1 against the report's own database, which -a and -c may point
// elsewhere; prints the value, or the formula's message with exit status 1. The database
// is opened only when the formula reaches it.

#include "tool_text.h"
#include "verb_report_session.h"
#include "verbs.h"

#include "apps/cli/report_options.h"

#include "data/connection_params.h"
#include "data/data_layer.h"
#include "data/query/stored_procs_port.h"
#include "data/report_database.h"
#include "data/session.h"
#include "formula/formula_context.h"
#include "formula/formula_engine.h"
#include "model/jobs.h"
#include "objects/formula_port.h"
#include "objects/value_by_name.h"
#include "support/errors.h"

#include <utility>
#include <vector>

namespace morv::tool {

namespace {

struct eval_request {
    QString file;
    QString formula;
    cli::report_values report;
    bool check = false;
};

// The request, or the exit status of a command line that asks for something else.
std::optional<int> parse(const QStringList& arguments, eval_request& request, QTextStream& out,
                         QTextStream& err) {
    cli::command_line line = verb_command_line("eval");
    cli::add_report_options(line);
    line.add_option({QStringLiteral("check")},
                    tool_text::tr("la verifica del designer: senza dati, con i valori d'esempio "
                                  "degli oggetti e senza gli effetti delle funzioni"));
    line.add_section(tool_text::tr("Una formula che comincia con \"-\":"),
                     {{QStringLiteral("mrvtool eval FILE -- -1+2"), QString()}});
    if (const auto status = line.parse(arguments, out, err))
        return status;
    const QStringList positional = line.positional();
    if (positional.size() < 2)
        return line.wrong(err, positional.isEmpty() ? tool_text::tr("manca il report")
                                                    : tool_text::tr("manca la formula"));
    if (positional.size() > 2)
        return line.wrong(err, tool_text::tr("argomento inatteso: %1").arg(positional[2]));
    QString problem;
    auto report = cli::read_report_options(line, problem);
    if (!report)
        return line.wrong(err, problem);
    request.file = positional[0];
    request.formula = positional[1];
    request.report = std::move(*report);
    request.check = line.is_set(QStringLiteral("check"));
    return std::nullopt;
}

QString one_line(QString text) {
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

// The report's connection, with -a and -c in place of its own, as a print applies it.
void apply_report_connection(Tglobale& g, const eval_request& request) {
    if (!request.report.alias.isEmpty()) {
        g.db_use_alias = true;
        g.db_alias_or_driver = request.report.alias;
    }
    if (!request.report.connection_params.isEmpty())
        g.db_params = merged_params(g.db_params, request.report.connection_params);
    apply_connection(g.login_prompt, g.db_alias_or_driver, g.db_use_alias, g.db_params);
}

int evaluate(const eval_request& request, QTextStream& out, QTextStream& err) {
    try {
        const formula_result r =
            evaluate_formula(request.formula, 0, formula_type::any,
                             request.check ? formula_mode::check : formula_mode::evaluation);
        if (!r.ok) {
            err << one_line(r.message) << '\n';
            return 1;
        }
        out << remove_escape_marks(r.value) << '\n';
        return 0;
    } catch (const Abandon&) {
        // The message has been written already.
        return 1;
    } catch (const Error& e) {
        err << one_line(e.text()) << '\n';
        return 1;
    }
}

// What the evaluation opened closes, however it ended.
struct database_guard {
    ~database_guard() {
        close_report_database();
        close_temporary_databases();
        set_stored_procedure_port(nullptr);
    }
};

} // namespace

int eval_verb(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    eval_request request;
    if (const auto status = parse(arguments, request, out, err))
        return *status;
    // The global context's connections are real ones only when the data layer is in place
    // before the context is made.
    install_data_layer();
    report_session session(err);
    if (!session.ready())
        return 1;
    install_formula_engine();
    set_stored_procedure_port(std::make_unique<stored_procs_port<stored_procedure_port>>());
    const database_guard databases;
    QString why;
    if (!session.read(request.file, why)) {
        err << request.file << ": " << one_line(why) << '\n';
        return 1;
    }
    Tglobale& g = session.globale();
    g.select_logical_page(1, false, true);
    the_job().set_current_physical_page(1);
    for (const auto& [name, value] : request.report.values)
        if (!set_value_by_name(name, value, value_targets::variables_and_formulas, why)) {
            err << "mrvtool eval: " << why << '\n';
            return 1;
        }
    try {
        apply_report_connection(g, request);
    } catch (const Error& e) {
        err << "mrvtool eval: " << one_line(e.text()) << '\n';
        return 1;
    }
    return evaluate(request, out, err);
}

} // namespace morv::tool
