#pragma once
// The session: every named database of the process, as queries and tables find them.

#include "database.h"

namespace morv {

// The database registered under this database name (case ignored); nullptr when none.
Database* find_database(const QString& database_name);

// The database queries, tables and procedures with this database name go through:
//  - a registered database;
//  - else, when an alias of that name exists, a temporary database for it, kept until
//    close_temporary_databases;
//  - an empty name: the embedded local database (SQLite in memory).
// An error naming the database when there is none.
Database& database_named(const QString& database_name);

// Disconnects and forgets the temporary and local databases.
void close_temporary_databases();

namespace detail {
// A holder of a database whose name is a plain setting that may change at any time (the
// global context's connections): the session asks it to bring the registered name up to
// date before each lookup.
class database_name_source {
public:
    virtual ~database_name_source() = default;
    virtual void sync_database_name() noexcept = 0;
};
void add_name_source(database_name_source* source);
void remove_name_source(database_name_source* source);

// Called by Database itself.
void register_database(Database& database);
void unregister_database(Database& database);
} // namespace detail

} // namespace morv
