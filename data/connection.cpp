/*
 * Carries plain setting fields over to an owned Database. The name is copied at each call of
 * database(), and the other settings are copied by a callback that Database runs just before it
 * opens the engine. synced_alias_ and synced_driver_ remember the last values handed over, which
 * is how a change of alias or driver is noticed.
 */
#include "connection.h"

#include "data/engines/odbc_log_file.h"
#include "report_database.h"

#include "support/errors.h"

namespace morv {

// Both names start empty. The callback captures this, which is sound because db_ is a member and
// cannot outlive it.
connection::connection() : db_(QString(), QString()) {
    detail::add_name_source(this);
    db_.set_before_connect([this](Database& db) { sync_settings(db); });
}

connection::~connection() {
    detail::remove_name_source(this);
    detail::connection_gone(this);
}

bool connection::connected() const {
    return db_.connected();
}

void connection::disconnect(bool delete_log) {
    db_.disconnect();
    if (delete_log)
        delete_morvane_log_file();
}

void connection::connect() {
    database().connect();
}

Database& connection::database() {
    sync_database_name();
    return db_;
}

void connection::sync_database_name() noexcept {
    // Database refuses to be renamed while connected, so a changed name waits until a later call
    // finds it disconnected.
    if (db_.database_name() == database_name || db_.connected())
        return;
    try {
        db_.set_database_name(database_name);
    } catch (const Error&) {
        // Another database holds the name: this one keeps its previous name until the
        // other lets it go.
    }
}

void connection::sync_settings(Database& db) {
    sync_database_name();
    const bool alias_changed = alias_name != synced_alias_;
    const bool driver_changed = driver_name != synced_driver_;
    // A blank alias leaves the driver, and a blank driver leaves the alias. With both filled in,
    // the driver wins only if it alone changed since the last sync: after connecting through alias
    // "A", setting driver_name to "SQLITE" selects SQLITE and clears the alias.
    const bool use_alias = alias_name.trimmed().isEmpty()     ? false
                           : driver_name.trimmed().isEmpty()  ? true
                           : driver_changed && !alias_changed ? false
                                                              : true;
    if (use_alias) {
        db.set_alias_name(alias_name);
        driver_name.clear();
    } else {
        db.set_driver_name(driver_name);
        alias_name.clear();
    }
    // Recorded after the losing field was cleared, so that this clearing is not taken for a change
    // next time.
    synced_alias_ = alias_name;
    synced_driver_ = driver_name;
    db.set_params(params);
    db.set_login_prompt(login_prompt);
    // Values outside the enum are clamped before the cast: -1 becomes 0 and 7 becomes 2.
    db.set_isolation(static_cast<isolation_level>(qBound(0, isolation, 2)));
}

void install_db_connections() {
    set_db_connection_factory([] { return std::make_unique<connection>(); });
}

} // namespace morv
