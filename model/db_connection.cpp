/*
 * Makes connections through the installed factory, or plain db_connection objects that only hold
 * settings while the factory is empty.
 */
#include "db_connection.h"

namespace morv {

namespace {
db_connection_factory& factory() {
    static db_connection_factory f;
    return f;
}
} // namespace

void set_db_connection_factory(db_connection_factory f) { factory() = std::move(f); }

std::unique_ptr<db_connection> make_db_connection() {
    if (factory())
        return factory()();
    return std::make_unique<db_connection>();
}

} // namespace morv
