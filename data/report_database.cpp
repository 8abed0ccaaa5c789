/*
 * Manages a second connection, db_report, made from the settings in the global context and opened
 * on demand. The state holds it together with the address of the main connection it was made
 * under; forget_foreign compares that address and closes db_report when the context has changed or
 * gone. Opening, lookup and apply_connection all go through this test, so a report does not pick
 * up a connection left by another context.
 */
#include "report_database.h"

#include "connection.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "support/error_messages.h"

#include <memory>

namespace morv {

namespace {

struct report_database_state {
    std::unique_ptr<connection> db_report;
    const db_connection* owner = nullptr; // the db_morvane of its global context
};

report_database_state& state() {
    static report_database_state s;
    return s;
}

// db_report of another global context (one that has gone) is not this report's.
void forget_foreign() {
    const Tglobale* g = globale_if_any();
    if (state().db_report && (!g || g->db_morvane.get() != state().owner))
        close_report_database();
}

std::unique_ptr<connection> made_for_report(const Tglobale& g, bool login_prompt) {
    auto c = std::make_unique<connection>();
    c->name = QStringLiteral("db_report");
    c->database_name = QStringLiteral("db_report");
    if (g.db_use_alias)
        c->alias_name = g.db_alias_or_driver.trimmed();
    else
        c->driver_name = g.db_alias_or_driver.trimmed();
    c->params = g.db_params;
    c->login_prompt = login_prompt;
    return c;
}

// With a non-blank name, comparing only the field in use is enough to notice a switch between
// alias and driver, since made_for_report leaves the other one unset.
bool same_settings(const connection& c, const QString& name, bool use_alias,
                   const QStringList& params) {
    const QString& current = use_alias ? c.alias_name : c.driver_name;
    return current.compare(name.trimmed(), Qt::CaseInsensitive) == 0 && c.params == params;
}

} // namespace

connection& db_morvane_connection() {
    auto* c = dynamic_cast<connection*>(globale().db_morvane.get());
    if (!c)
        throw Error(QStringLiteral("Connessioni al database non disponibili"));
    return *c;
}

void apply_connection(bool login_prompt, const QString& name, bool use_alias,
                      const QStringList& params) {
    Tglobale& g = globale();
    db_connection& c = *g.db_morvane;
    // Whether it was connected must be read before disconnecting; the reconnect comes last, once
    // both the global settings and the connection hold the new values.
    const bool was_connected = c.connected();
    c.disconnect(false);
    g.db_use_alias = use_alias;
    g.db_alias_or_driver = name;
    if (use_alias) {
        c.alias_name = name.trimmed();
        c.driver_name.clear();
    } else {
        c.driver_name = name.trimmed();
        c.alias_name.clear();
    }
    c.login_prompt = login_prompt;
    c.params = params;
    g.db_params = params;
    forget_foreign();
    // An open db_report survives when name, kind and parameters are unchanged.
    if (connection* report = db_report();
        report && !same_settings(*report, name, use_alias, params))
        close_report_database();
    if (was_connected)
        db_morvane_connection().connect();
}

bool open_report_database() {
    forget_foreign();
    // A connection the server has closed is made again rather than kept as it is.
    if (state().db_report && !state().db_report->connected())
        close_report_database();
    if (state().db_report)
        return true;
    const Tglobale* g = globale_if_any();
    if (!g || g->db_alias_or_driver.trimmed().isEmpty())
        return false;
    bool prompt = g->login_prompt;
    // At most two attempts: if the first ran without a login prompt and failed, a second asks for
    // the login; a failure with the prompt ends it. The connection enters the state only after
    // connect() succeeds.
    for (;;) {
        auto c = made_for_report(*g, prompt);
        try {
            c->connect();
            state().db_report = std::move(c);
            state().owner = g->db_morvane.get();
            return true;
        } catch (...) {
            show_error(QStringLiteral("Errore durante la connessione a ") + g->db_alias_or_driver,
                       job_caption(), error_flags);
        }
        if (prompt)
            return false;
        prompt = true;
    }
}

QString report_database_name() {
    return open_report_database() ? QStringLiteral("db_report") : QString();
}

QString print_database_name() {
    if (open_report_database())
        return QStringLiteral("db_report");
    const Tglobale* g = globale_if_any();
    // A configured database that could not be opened abandons, while no configured database gives
    // an empty name.
    if (g && !g->db_alias_or_driver.trimmed().isEmpty())
        abandon();
    return {};
}

connection* db_report() {
    forget_foreign();
    return state().db_report.get();
}

void close_report_database() {
    // The state is emptied before the connection is destroyed, so code reached from its destructor
    // finds no db_report.
    auto gone = std::move(state().db_report);
    state().owner = nullptr;
    gone.reset();
}

void check_report_database() {
    connection* report = db_report();
    if (!report)
        return;
    try {
        report->database().execute(QStringLiteral("SELECT 1"));
    } catch (const Error&) {
        // The probe's failure is the answer: the connection is broken and is made again
        // when next needed (that attempt reports its own failure).
        close_report_database();
    }
}

namespace detail {

void connection_gone(const connection* gone) {
    // gone is only compared, not dereferenced. The null test matters because owner is null while
    // nothing is open.
    if (gone && gone == state().owner)
        close_report_database();
}

} // namespace detail

} // namespace morv
