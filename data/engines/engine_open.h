#pragma once
// Opening a Qt SQL connection for a driver name and its NAME=value parameters.

#include "data/engines/engine_link.h"

#include <memory>

namespace morv::detail {

// The kind of a driver name ("SQLITE", "POSTGRESQL", "ODBC_<dsn>", any case); an error
// naming the driver when it is none of them.
engine_kind kind_of_driver(const QString& driver);
// The data source of an "ODBC_" driver name, checked against the characters ODBC
// forbids in data source names.
QString odbc_data_source(const QString& driver);

// Opens the connection; an error with the engine's message (cleaned of secrets).
std::unique_ptr<engine_link> open_engine(const QString& driver, const QStringList& params);

} // namespace morv::detail
