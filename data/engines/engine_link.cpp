/*
 * Owns one named Qt SQL connection and what hangs on it. Handles are looked up by name, statements
 * run through execute, and errors leave as exceptions whose text has passed through clean.
 * Attached datasets are released before the connection closes and its name is removed.
 */
#include "data/engines/engine_link.h"

#include "data/connection_params.h"
#include "data/engines/sqlite_native.h"

#include "support/errors.h"
#include "support/secrets.h"

#include <QSqlQuery>

#include <vector>

namespace morv::detail {

QString raw_error_text(const QSqlError& error) {
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    return text;
}

engine_link::engine_link(QString qt_name, engine_settings settings)
    : qt_name_(std::move(qt_name)), settings_(std::move(settings)) {
}

engine_link::~engine_link() {
    release_datasets();
    {
        // The inner scope ends this handle before removeDatabase, which expects no copy of the
        // connection to remain in use.
        QSqlDatabase handle = db();
        if (handle.isValid())
            handle.close();
    }
    QSqlDatabase::removeDatabase(qt_name_);
}

QString engine_link::clean(const QString& message) const {
    return masked_text(message, settings_.params);
}

QString engine_link::error_text(const QSqlError& error) const {
    return clean(raw_error_text(error));
}

void engine_link::fail(const QSqlError& error) const {
    throw Error(error_text(error));
}

qint64 engine_link::execute(const QString& sql) const {
    if (settings_.kind == engine_kind::sqlite) {
        QString error;
        const qint64 changed = sqlite_execute_script(db(), sql, error);
        // The script helper signals failure with a negative count and leaves the reason in error.
        if (changed < 0)
            throw Error(clean(error));
        return changed;
    }
    QSqlQuery query(db());
    if (!query.exec(sql))
        fail(query.lastError());
    // Qt gives -1 when the number cannot be determined, so here a negative result is not a
    // failure.
    return query.numRowsAffected();
}

void engine_link::release_datasets() {
    // Releasing detaches, so work on a copy.
    const std::vector<dataset_link*> open(datasets_.begin(), datasets_.end());
    for (dataset_link* dataset : open)
        dataset->release();
    datasets_.clear();
}

} // namespace morv::detail
