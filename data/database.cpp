/*
 * Implements a named connection that opens its engine on demand and tracks one explicit
 * transaction. connect gathers settings in layers, with alias parameters at the bottom, the
 * connection's own above them and the login on top, and hands the result to open_engine. The
 * engine_link it gets back is the mark of being connected: link() creates it when missing and
 * disconnect destroys it. Names are registered with the session for the object's whole life, and
 * every rename goes through that registry.
 */
#include "database.h"

#include "aliases.h"
#include "connection_params.h"
#include "data/engines/engine_open.h"
#include "data/engines/odbc_native.h"
#include "session.h"

#include "support/errors.h"
#include "support/interaction.h"
#include "support/secrets.h"

#include <QSqlQuery>

#include <vector>

namespace morv {

// At most one of alias_name and driver_name is filled, which the two setters ensure.
// in_transaction covers only transactions begun through start_transaction, not a BEGIN sent
// through execute.
struct Database::impl {
    QString component_name;
    QString database_name;
    QString alias_name;
    QString driver_name;
    QStringList params;
    bool login_prompt = false;
    isolation_level isolation = isolation_level::dirty_read;
    login_handler on_login;
    std::function<void(Database&)> before_connect;
    std::unique_ptr<detail::engine_link> link;
    bool in_transaction = false;
};

namespace {

// The login prompt of the interaction seam: user name and password for this connection.
void ask_login(Database& db, QStringList& login) {
    // The user name is offered as already known, while the password always starts empty, even if
    // the parameters hold one.
    std::vector<FormField> fields = {
        {QStringLiteral("Nome utente"), param_text(login, QStringLiteral("USER NAME")), 0},
        {QStringLiteral("Password"), QString(), 0, true},
    };
    const QString title = QStringLiteral("Connessione al database ") +
                          (db.database_name().isEmpty() ? db.component_name() : db.database_name());
    if (!ui().edit_form(title, fields))
        throw Error(QStringLiteral("Connessione annullata dall'utente"));
    // The indexes follow the order of the fields above. The login list is only changed once the
    // form is accepted.
    set_param(login, QStringLiteral("USER NAME"), fields[0].value);
    set_param(login, QStringLiteral("PASSWORD"), fields[1].value);
}

const char* isolation_sql(isolation_level level) {
    // PostgreSQL reads uncommitted data as read committed: that is its nearest level.
    return level == isolation_level::repeatable_read
               ? "SET TRANSACTION ISOLATION LEVEL REPEATABLE READ"
               : "SET TRANSACTION ISOLATION LEVEL READ COMMITTED";
}

} // namespace

Database::Database(QString component_name, QString database_name) : d_(std::make_unique<impl>()) {
    d_->component_name = std::move(component_name);
    d_->database_name = std::move(database_name);
    // Registered last, when both names are in place. If this throws, construction fails and the
    // destructor does not run, so there is nothing to unregister.
    detail::register_database(*this);
}

Database::~Database() {
    // disconnect may throw while it rolls back or closes, and an exception leaving a destructor
    // would end the program.
    try {
        disconnect();
    } catch (...) {
        // Closing is best effort at destruction.
    }
    detail::unregister_database(*this);
}

const QString& Database::component_name() const {
    return d_->component_name;
}
const QString& Database::database_name() const {
    return d_->database_name;
}

void Database::set_database_name(const QString& name) {
    if (connected())
        throw Error(QStringLiteral("Impossibile cambiare il nome di un database connesso"));
    // The old name is released first and the new one claimed afterwards. If the claim fails, the
    // old name is restored and registered again before the error goes on, so the object does not
    // end up with a name it does not hold.
    detail::unregister_database(*this);
    const QString previous = d_->database_name;
    d_->database_name = name;
    try {
        detail::register_database(*this);
    } catch (...) {
        d_->database_name = previous;
        detail::register_database(*this);
        throw;
    }
}

const QString& Database::alias_name() const {
    return d_->alias_name;
}
void Database::set_alias_name(const QString& alias) {
    d_->alias_name = alias.trimmed();
    // Setting an empty alias leaves the driver alone, so clearing one setting cannot wipe out the
    // other. set_driver_name mirrors this.
    if (!d_->alias_name.isEmpty())
        d_->driver_name.clear();
}

const QString& Database::driver_name() const {
    return d_->driver_name;
}
void Database::set_driver_name(const QString& driver) {
    d_->driver_name = driver.trimmed();
    if (!d_->driver_name.isEmpty())
        d_->alias_name.clear();
}

const QStringList& Database::params() const {
    return d_->params;
}
void Database::set_params(const QStringList& lines) {
    // Secrets are remembered before the lines are stored, so they are known by the time anything
    // could show them.
    remember_secrets_of(lines);
    d_->params = lines;
}
QStringList Database::params_for_display() const {
    return masked_params(d_->params);
}

bool Database::login_prompt() const {
    return d_->login_prompt;
}
void Database::set_login_prompt(bool prompt) {
    d_->login_prompt = prompt;
}
void Database::set_login_handler(login_handler handler) {
    d_->on_login = std::move(handler);
}

isolation_level Database::isolation() const {
    return d_->isolation;
}
void Database::set_isolation(isolation_level level) {
    d_->isolation = level;
}

// Works from the settings as they stand and does not run before_connect, so a carrier's newer
// values do not show here until they are synced.
QString Database::resolved_driver() const {
    if (!d_->alias_name.isEmpty()) {
        const auto alias = find_alias(d_->alias_name);
        return alias ? alias->driver.trimmed().toUpper() : QString();
    }
    return d_->driver_name.toUpper();
}

void Database::set_before_connect(std::function<void(Database&)> handler) {
    d_->before_connect = std::move(handler);
}

void Database::connect() {
    // Repeated calls do nothing, which lets link() call this before each use. Settings changed
    // while connected therefore wait for the next connection.
    if (d_->link)
        return;
    // Must come before the alias and driver are read, because the handler may change both.
    if (d_->before_connect)
        d_->before_connect(*this);
    QString driver;
    QStringList params;
    if (!d_->alias_name.isEmpty()) {
        const auto alias = find_alias(d_->alias_name);
        if (!alias)
            throw Error(QStringLiteral("Alias <") + d_->alias_name +
                        QStringLiteral("> non definito"));
        if (alias->driver.isEmpty())
            throw Error(QStringLiteral("L'alias <") + d_->alias_name +
                        QStringLiteral("> non indica il DRIVER"));
        driver = alias->driver;
        // The connection's own lines win over the alias: PORT=5432 in the alias and PORT=5433 here
        // connect to 5433.
        params = merged_params(alias->params, d_->params);
    } else {
        driver = d_->driver_name;
        params = d_->params;
    }
    if (driver.isEmpty())
        throw Error(QStringLiteral("Nessun driver o alias indicato per il database <") +
                    (d_->database_name.isEmpty() ? d_->component_name : d_->database_name) +
                    QLatin1Char('>'));
    // The login works on a separate list that is merged into the local params, so the typed
    // password does not reach d_->params. The password line starts empty and overrides a stored
    // one unless the handler or the user fills it in.
    if (d_->login_prompt) {
        QStringList login = {QStringLiteral("USER NAME=") +
                                 param_text(params, QStringLiteral("USER NAME")),
                             QStringLiteral("PASSWORD=")};
        if (d_->on_login)
            d_->on_login(*this, login);
        else
            ask_login(*this, login);
        params = merged_params(params, login);
    }
    // An alias's password and the one typed at the login join the report's own.
    remember_secrets_of(params);
    // If opening throws, link stays null and the object remains disconnected, ready for another
    // try.
    d_->link = detail::open_engine(driver, params);
    d_->in_transaction = false;
}

void Database::disconnect() {
    if (!d_->link)
        return;
    if (d_->in_transaction) {
        // The rollback has to happen while the link still exists. This handle is a local of the
        // block, so it is gone before the link is destroyed below.
        QSqlDatabase db = d_->link->db();
        db.rollback();
        d_->in_transaction = false;
    }
    d_->link.reset();
}

bool Database::connected() const {
    return d_->link && d_->link->db().isOpen();
}

// The reference is valid until disconnect, which destroys the object behind it.
detail::engine_link& Database::link() {
    connect();
    return *d_->link;
}

void Database::start_transaction() {
    detail::engine_link& l = link();
    if (d_->in_transaction)
        throw Error(QStringLiteral("Una transazione è già attiva sul database ") +
                    d_->database_name);
    QSqlDatabase db = l.db();
    // ODBC takes the isolation level as a connection attribute, which has to be set before the
    // transaction begins.
    if (l.kind() == detail::engine_kind::odbc)
        detail::odbc_set_isolation(db, d_->isolation);
    if (!db.transaction())
        l.fail(db.lastError());
    // PostgreSQL is the reverse: SET TRANSACTION acts on the current transaction and must come
    // before its first query.
    if (l.kind() == detail::engine_kind::postgresql) {
        QSqlQuery set(db);
        if (!set.exec(QLatin1String(isolation_sql(d_->isolation)))) {
            // The text is taken before the rollback, which could replace the error held by the
            // driver. The flag is still false here, so the failed start leaves no transaction
            // behind.
            const QString text = l.error_text(set.lastError());
            db.rollback();
            throw Error(text);
        }
    }
    // SQLite transactions are always serializable: every level is served by it.
    d_->in_transaction = true;
}

void Database::commit() {
    if (!d_->in_transaction || !d_->link)
        throw Error(QStringLiteral("Nessuna transazione attiva sul database ") + d_->database_name);
    QSqlDatabase db = d_->link->db();
    // Cleared before the attempt, because a failed commit is rolled back below and the transaction
    // is over either way.
    d_->in_transaction = false;
    if (!db.commit()) {
        const QString text = d_->link->error_text(db.lastError());
        db.rollback();
        throw Error(text);
    }
}

void Database::rollback() {
    if (!d_->in_transaction || !d_->link)
        throw Error(QStringLiteral("Nessuna transazione attiva sul database ") + d_->database_name);
    QSqlDatabase db = d_->link->db();
    // Cleared first, so that a failing rollback does not leave the object believing a transaction
    // is still open.
    d_->in_transaction = false;
    if (!db.rollback())
        d_->link->fail(db.lastError());
}

bool Database::in_transaction() const {
    return d_->in_transaction;
}

// Goes through link(), so the first statement opens the connection and may raise a connection
// error instead of an SQL one.
void Database::execute(const QString& sql) {
    link().execute(sql);
}

} // namespace morv
