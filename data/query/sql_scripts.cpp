/*
 * Runs SQL that returns no records, for the whole report and for single sections. Opening scripts
 * and section scripts are first offered to call_stored_proc: a negative answer is a failure with
 * its message in result, 0 means the text is no call and goes to exec_sql, and any other answer
 * means the work is done. The transaction started before the opening scripts stays open until
 * end_report_transaction. Failing scripts abandon the run, except the closing one, whose failure
 * is only shown.
 */
#include "data/query/sql_scripts.h"

#include "data/connection.h"
#include "data/key_snapshot.h"
#include "data/query/query.h"
#include "data/report_database.h"
#include "data/report_texts.h"
#include "data/run_hooks.h"
#include "data/query/section_query.h"
#include "data/query/sql_macros.h"
#include "data/query/sql_substitution.h"
#include "data/query/stored_procs.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "model/sezione.h"
#include "objects/formula_port.h"
#include "support/debug_log.h"
#include "support/error_messages.h"

namespace morv {

namespace {

// The report's scripts belong to no section, so section 1 stands in for them: their references are
// interpreted against it, and the opening scripts also take their database from it.
cl_sezione& first_section() {
    cl_sezione* s = current_page().section(1);
    if (!s)
        throw Error(QStringLiteral("La sezione principale non esiste"));
    return *s;
}

// The script's lines joined with spaces. Macro declarations are lines of their own, so
// they are expanded before the lines are joined (joined first, a script with macros would
// be one declaration and never run).
QString opening_script_text(const QStringList& lines) {
    if (detail::joined_with_spaces(lines).isEmpty())
        return {};
    // The lines "#T=items" and "delete from #T" give "delete from items".
    return detail::joined_with_spaces(
        expand_macros(lines.join(QStringLiteral("\r\n"))).split(QStringLiteral("\r\n")));
}

void run_opening_script(int number, const QStringList& lines) {
    QString text = detail::joined_with_spaces(lines);
    if (text.isEmpty())
        return;
    cl_sezione& main = first_section();
    try {
        // A malformed macro line throws before text is assigned, so the message below still shows
        // the script as it was written.
        text = opening_script_text(lines);
        if (text.isEmpty())
            return;
        interpreta_string(main, text, true, false);
        debug_log_entry(text, QStringLiteral("SQL script #") + QString::number(number), false);
        if (detail::ctrl_key_held())
            show_message(text, job_caption(), mb::icon_information);
        show_progress_text(QStringLiteral("elaborazione SQL scripts"));
        const QString database = section_database_name(main, true);
        QString call = text;
        QString result;
        const int answer = call_stored_proc(database, call, result, true, false);
        if (answer < 0)
            throw Error(result);
        if (answer == 0) {
            QString again = text;
            interpreta_string(main, again, true, false);
            // This query is never opened; it only carries the database name to exec_sql, which
            // builds a command of its own.
            Query on(database);
            exec_sql(&on, again);
        }
    } catch (const Abandon&) {
        throw;
    } catch (...) {
        show_error(QStringLiteral("Errore durante l'esecuzione dell'SQL script #") +
                       QString::number(number) + QStringLiteral("\r\n\r\n") + text,
                   detail::script_caption(), error_flags);
        abandon();
    }
}

void run_closing_script(const QStringList& lines) {
    QString text = detail::joined_with_spaces(lines);
    if (text.isEmpty())
        return;
    try {
        interpreta_string(first_section(), text, true, false);
        detail::trace_lazily(QStringLiteral("run_report_scripts()"),
                             [&] { return QStringLiteral("SQL script conclusivo\r\n") + text; });
        debug_log_entry(text, QStringLiteral("SQL script conclusivo #") + QStringLiteral("1"),
                        false);
        // With no query given, the command goes to db_report when there is one, the same database
        // on which the transaction was started.
        exec_sql(nullptr, text);
    } catch (const Abandon&) {
        throw;
    } catch (...) {
        show_error(QStringLiteral("Errore durante l'esecuzione d'uno script SQL conclusivo") +
                       QStringLiteral("\r\n\r\n") + text,
                   detail::script_caption(), error_flags);
    }
}

void start_report_transaction(const Tglobale& g) {
    detail::trace_text(QStringLiteral("Connessione al database"),
                       QStringLiteral("run_report_scripts()"));
    // Must succeed before the next step, which uses db_report() without testing it.
    if (!open_report_database())
        abandon();
    Database& db = db_report()->database();
    // Bounded before the cast, so that an isolation of 7 becomes 2 and -1 becomes 0. It is set
    // before the start because the level has to be known when the transaction begins.
    db.set_isolation(static_cast<isolation_level>(qBound(0, g.isolation, 2)));
    db.start_transaction();
}

} // namespace

// The query serves only to name the database; it need not be open and its own SQL is left alone.
// Without a query and without db_report, globale().db_morvane must exist.
void exec_sql(const Query* query, const QString& text) {
    QString database;
    if (query)
        database = query->database_name();
    else if (db_report())
        database = QStringLiteral("db_report");
    else
        database = globale().db_morvane->database_name;
    Query command(database);
    command.set_sql_text(text);
    command.execute();
}

void run_procedure_or_sql(const QString& database_name, const QString& text) {
    // The procedure call works on a copy, so exec_sql below gets the text exactly as it was passed
    // in.
    QString call = text;
    QString result;
    const int answer = call_stored_proc(database_name, call, result, true, false);
    if (answer < 0)
        throw Error(result);
    if (answer == 0) {
        Query on(database_name);
        exec_sql(&on, text);
    }
}

void run_start_record_sql(cl_sezione& section) {
    const QString script = detail::joined_with_spaces(section.start_record_sql);
    if (script.isEmpty())
        return;
    const QString caption = QStringLiteral("Generazione indice");
    // The script is a formula, and its value is the SQL that runs, not the script itself.
    // References are therefore the formula's business, and interpreta_string is not called here.
    const formula_result r =
        evaluate_formula(script, 0, formula_type::text, formula_mode::evaluation);
    if (!r.ok) {
        // An evaluation failure comes back as a result and not as an exception, so it is shown
        // here with its own message, before any database is chosen.
        show_message(r.message, caption, mb::icon_error);
        abandon();
    }
    const QString text = remove_escape_marks(r.value);
    const QString database = section_database_name(section, true);
    detail::trace_text(text, caption);
    debug_log_query(text, database, caption, false);
    // Covers only the run of the command; an Abandon raised inside passes through without a second
    // handling.
    try {
        Query on(database);
        exec_sql(&on, text);
    } catch (const Abandon&) {
        throw;
    } catch (...) {
        show_error(QString(), caption, error_flags);
        abandon();
    }
}

void run_report_scripts(report_scripts which) {
    Tglobale& g = globale();
    if (which == report_scripts::pre) {
        // The transaction has to be open before script 1, or that script's changes would escape a
        // later rollback. The scripts run in order, blank ones are skipped, and a failure in one
        // keeps the following ones from running.
        if (g.use_transaction)
            start_report_transaction(g);
        run_opening_script(1, g.sql_pre_01);
        run_opening_script(2, g.sql_pre_02);
        run_opening_script(3, g.sql_pre_03);
    } else {
        run_closing_script(g.sql_post_01);
    }
}

void end_report_transaction(bool commit) {
    connection* report = db_report();
    // Without db_report or an open transaction there is nothing to end, so a call for a report
    // that uses no transaction, or a second call, does nothing.
    if (!report)
        return;
    try {
        Database& db = report->database();
        if (!db.in_transaction())
            return;
        detail::trace_text(commit ? QStringLiteral("commit") : QStringLiteral("rollback"),
                           QStringLiteral("Close SQL transaction"));
        if (commit)
            db.commit();
        else
            db.rollback();
    } catch (...) {
        show_error(QStringLiteral("Errore durante la chiusura della connessione SQL"),
                   job_caption(), error_flags);
    }
}

} // namespace morv
