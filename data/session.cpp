/*
 * Resolves database names to Database objects for the whole process. A lookup trims and
 * upper-cases the name, asks the name sources to bring registrations up to date, then tries the
 * registered databases and after them the temporary ones, which are made on first request.
 * Registered databases are held as plain pointers and must unregister before they die; temporary
 * ones are owned by the session, so references to them end with close_temporary_databases.
 */
#include "session.h"

#include "aliases.h"

#include "support/errors.h"

#include <QHash>
#include <QSqlDatabase>

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

namespace morv {

namespace {

struct Session {
    Session() {
        // Qt keeps its connections in a global of its own; creating it now makes it
        // outlive this session, which may still close connections at exit.
        QSqlDatabase::connectionNames();
    }
    QHash<QString, Database*> named;                        // by upper-cased database name
    std::map<QString, std::unique_ptr<Database>> temporary; // by upper-cased alias, "" = local
    std::vector<detail::database_name_source*> sources;
};

Session& session() {
    static Session s;
    return s;
}

QString key_of(const QString& name) {
    return name.trimmed().toUpper();
}

} // namespace

Database* find_database(const QString& database_name) {
    // A sync may change registrations but must not add or remove a source, which would invalidate
    // this loop over the vector.
    for (detail::database_name_source* source : session().sources)
        source->sync_database_name();
    return session().named.value(key_of(database_name), nullptr);
}

Database& database_named(const QString& database_name) {
    const QString key = key_of(database_name);
    if (!key.isEmpty())
        if (Database* db = find_database(key))
            return *db;
    auto& temporary = session().temporary;
    if (auto it = temporary.find(key); it != temporary.end())
        return *it->second;
    auto db = std::make_unique<Database>(
        key.isEmpty() ? QStringLiteral("local") : database_name.trimmed(), QString());
    if (key.isEmpty()) {
        db->set_driver_name(QStringLiteral("SQLITE"));
        db->set_params({QStringLiteral("DATABASE NAME=:memory:")});
    } else if (find_alias(key)) {
        db->set_alias_name(database_name.trimmed());
    } else {
        throw Error(QStringLiteral("Database <") + database_name.trimmed() +
                    QStringLiteral("> sconosciuto"));
    }
    // Stored only once fully configured, so an unknown name throws without leaving an entry
    // behind, and a later call tries it afresh.
    return *temporary.emplace(key, std::move(db)).first->second;
}

void close_temporary_databases() {
    session().temporary.clear();
}

namespace detail {

void add_name_source(database_name_source* source) {
    session().sources.push_back(source);
}

void remove_name_source(database_name_source* source) {
    auto& sources = session().sources;
    sources.erase(std::remove(sources.begin(), sources.end(), source), sources.end());
}

void register_database(Database& database) {
    const QString key = key_of(database.database_name());
    if (key.isEmpty())
        return;
    auto& named = session().named;
    if (named.contains(key) && named.value(key) != &database)
        throw Error(QStringLiteral("Nome di database duplicato: ") + database.database_name());
    named.insert(key, &database);
}

void unregister_database(Database& database) {
    auto& named = session().named;
    const QString key = key_of(database.database_name());
    // A database refused as a duplicate has no entry of its own, and the pointer test keeps it
    // from removing the other one's.
    if (named.value(key) == &database)
        named.remove(key);
}

} // namespace detail

} // namespace morv
