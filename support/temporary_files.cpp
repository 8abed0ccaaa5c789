/*
 * Keeps one process-wide state: a private folder made on first use and a list of files to delete.
 * Free names are probed inside that folder, and registered files are removed on request or when
 * the static state is destroyed at exit. Handing out a name does not register it; that is a
 * separate call for the caller.
 */
#include "temporary_files.h"

#include "errors.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>

namespace morv {

namespace {

constexpr int name_attempts = 13;

struct TemporaryFiles {
    // Predictable names such as tmp_J_1.BMP are only safe where nobody else can create
    // them first, hence the private folder.
    std::unique_ptr<QTemporaryDir> folder;
    QStringList registered;

    // Runs before the folder member is destroyed, so the registered files go first and
    // QTemporaryDir then removes its folder with what is left in it.
    ~TemporaryFiles() { delete_all(); }
    void delete_all() {
        for (const QString& path : registered)
            QFile::remove(path);
        registered.clear();
    }
};

TemporaryFiles& state() {
    static TemporaryFiles s;
    return s;
}

} // namespace

QString temporary_folder() {
    auto& s = state();
    // Checked on each call, since the folder may have been deleted during the run; its replacement
    // has a different path.
    if (!s.folder || !s.folder->isValid() || !QDir(s.folder->path()).exists()) {
        s.folder =
            std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/morvane-XXXXXX"));
        if (!s.folder->isValid())
            throw Error(QStringLiteral("Impossibile creare la cartella temporanea in ") +
                        QDir::tempPath());
    }
    return s.folder->path();
}

QString temporary_file_name(const QString& suffix) {
    const QString folder = temporary_folder();
    for (int n = 1; n <= name_attempts; ++n) {
        const QString name = folder + QStringLiteral("/tmp_J_") + QString::number(n) + suffix;
        QFile file(name);
        // NewOnly makes the open fail on an existing file, so test and creation are one step. The
        // name stays free until the caller creates the file; a second call before that returns the
        // same name.
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            file.close();
            file.remove();
            return name;
        }
    }
    // Handing out a name that exists would let the caller overwrite someone's file.
    throw Error(QStringLiteral("Impossibile trovare un nome libero per un file temporaneo in ") +
                folder);
}

void register_temporary_file(const QString& path) {
    if (!path.isEmpty() && !state().registered.contains(path))
        state().registered << path;
}

QStringList registered_temporary_files() {
    return state().registered;
}

void delete_registered_temporary_files() {
    state().delete_all();
}

} // namespace morv
