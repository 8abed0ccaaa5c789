#pragma once
// The real connection behind the global context's connections (db_morvane, db_common,
// db_report): the settings of db_connection over a Database of the session. The settings
// are plain fields that anybody may change; they reach the engine each time it connects,
// and the database name reaches the session before each lookup. As with the classic
// component, the last of alias and driver to be set is the one that counts.

#include "database.h"
#include "session.h"

#include "model/db_connection.h"

namespace morv {

class connection final : public db_connection, private detail::database_name_source {
public:
    connection();
    ~connection() override;

    bool connected() const override;
    // With delete_log the transaction log of the "MORVANE" data source goes too.
    void disconnect(bool delete_log) override;

    // Connects with the current settings; an error with the engine's message.
    void connect();
    // The engine connection, its name brought up to date.
    Database& database();

private:
    void sync_database_name() noexcept override;
    void sync_settings(Database& db);

    Database db_;
    QString synced_alias_;
    QString synced_driver_;
};

// Makes every connection of the global context a real one (installs the factory).
void install_db_connections();

} // namespace morv
