/*
 * Keeps registry-like keys and values in one INI file, which is opened anew for each operation.
 * Reads go through open_store(), changes through store_edit, which works on a copy and replaces
 * the file only on commit(). Either way the caller's names are first matched against the stored
 * ones, so a differently cased name reaches the existing entry. TMyRegistry keeps just the
 * resolved path and the read-only flag, not an open file. The application key is process-wide
 * state and has to be set before paths are built from it.
 */
#include "settings_store.h"

#include "support/config_folder.h"
#include "support/errors.h"
#include "support/file_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <QSettings>

#include <memory>

namespace morv {

namespace {

// The registry's unnamed default value, and the marker that keeps an empty key alive
// (QSettings has no groups without values).
const QString default_value_name = QStringLiteral(".default");
// Stored with an empty string. key_exists() counts it as a child like any other value, so a key
// with nothing else in it is still found.
const QString key_marker = QStringLiteral(".key");

QString& stored_application_key() {
    static QString key = QStringLiteral("generic");
    return key;
}

QString store_path() {
    return config_file(QStringLiteral("registry.ini"));
}

std::unique_ptr<QSettings> open_store() {
    return std::make_unique<QSettings>(store_path(), QSettings::IniFormat);
}

// A change to the store. QSettings edits a scratch copy in a private folder; commit puts
// the copy's bytes in place through the one save routine, so the store is replaced like
// every other file the system writes (never in place, a link kept a link).
class store_edit {
public:
    // When no store exists yet, nothing is copied and QSettings starts empty, so the first commit
    // creates the file.
    store_edit() {
        const QString path = store_path();
        if (!scratch_.isValid())
            throw Error(
                QStringLiteral("Impossibile creare una cartella temporanea per \"%1\"").arg(path));
        // Reading a FIFO or a device under the name would never end: refused first.
        check_save_target(path);
        const QString copy = scratch_.filePath(QStringLiteral("registry.ini"));
        // A store that exists but cannot be read is never replaced by what was not seen.
        if (QFileInfo::exists(path) && !QFile::copy(path, copy))
            throw Error(QStringLiteral("Impossibile leggere le impostazioni in \"%1\"").arg(path));
        settings_ = std::make_unique<QSettings>(copy, QSettings::IniFormat);
    }
    QSettings& operator*() { return *settings_; }
    QSettings* operator->() { return settings_.get(); }

    // Without this call the scratch copy is dropped with its folder and the store stays as it was;
    // the early returns in create_registry_key() and delete_registry_key() rely on that.
    void commit() {
        // Changes may still be held in memory. sync() writes them to the copy, so it has to come
        // before the bytes are read below.
        settings_->sync();
        QFile copy(settings_->fileName());
        if (settings_->status() != QSettings::NoError || !copy.open(QIODevice::ReadOnly))
            throw Error(
                QStringLiteral("Impossibile scrivere le impostazioni in \"%1\"").arg(store_path()));
        const QByteArray bytes = copy.readAll();
        QDir().mkpath(QFileInfo(store_path()).absolutePath());
        save_file(store_path(), bytes);
    }

private:
    // Declared before settings_ and therefore destroyed after it: the QSettings destructor may
    // still write to the copy and needs the folder.
    QTemporaryDir scratch_;
    std::unique_ptr<QSettings> settings_;
};

// Empty parts vanish, so leading, trailing and doubled separators do not matter, and a path of
// separators alone gives an empty list.
QStringList split_path(QString path) {
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path.split(QLatin1Char('/'), Qt::SkipEmptyParts);
}

QString find_name(const QStringList& names, const QString& wanted) {
    for (const QString& name : names)
        if (name.compare(wanted, Qt::CaseInsensitive) == 0)
            return name;
    return QString();
}

// The key path as stored, found group by group without regard to case; the parts that
// do not exist yet keep the caller's spelling.
QString resolve_key(QSettings& store, const QString& key_path) {
    // With "software/MORVANE" stored, "Software\morvane\Fields" gives "software/MORVANE/Fields".
    // After the first part that is not found the lookups stop, since nothing can exist below a
    // missing group.
    QStringList resolved;
    bool exists = true;
    for (const QString& part : split_path(key_path)) {
        QString spelled = part;
        if (exists) {
            // Each step opens the path resolved so far from the root and closes it again; a group
            // left open would prefix every later key.
            store.beginGroup(resolved.join(QLatin1Char('/')));
            const QString found = find_name(store.childGroups(), part);
            store.endGroup();
            if (found.isEmpty())
                exists = false;
            else
                spelled = found;
        }
        resolved << spelled;
    }
    return resolved.join(QLatin1Char('/'));
}

// Expects a key already passed through resolve_key() and returns the full path for contains(),
// value() and setValue(). Reusing the stored spelling makes a write replace the existing value
// instead of adding a second one that differs only in case.
QString value_key(QSettings& store, const QString& resolved_key, const QString& value_name) {
    const QString name = value_name.isEmpty() ? default_value_name : value_name;
    store.beginGroup(resolved_key);
    const QString found = find_name(store.childKeys(), name);
    store.endGroup();
    return resolved_key + QLatin1Char('/') + (found.isEmpty() ? name : found);
}

bool key_exists(QSettings& store, const QString& resolved_key) {
    store.beginGroup(resolved_key);
    const bool any = !store.childKeys().isEmpty() || !store.childGroups().isEmpty();
    store.endGroup();
    return any;
}

} // namespace

QString application_key() {
    return stored_application_key();
}

void set_application_key(const QString& key) {
    stored_application_key() = key;
}

QString program_key_path(const QString& sub_key, const QString& key_name) {
    // An empty sub_key or key_name adds no part: with the application key "generic", "" and
    // "fields" give "software/generic/fields".
    QStringList parts{QStringLiteral("software"), application_key()};
    parts << split_path(sub_key) << split_path(key_name);
    return parts.join(QLatin1Char('/'));
}

QString read_registry_string(const QString& sub_key, const QString& key_name,
                             const QString& value_name, const QString& default_value) {
    auto store = open_store();
    const QString key = resolve_key(*store, program_key_path(sub_key, key_name));
    const QString full = value_key(*store, key, value_name);
    // Tested explicitly, so that a value stored as an empty string is not taken for a missing one.
    if (!store->contains(full))
        return default_value;
    return store->value(full).toString();
}

void write_registry_string(const QString& sub_key, const QString& key_name,
                           const QString& value_name, const QString& value) {
    store_edit store;
    const QString key = resolve_key(*store, program_key_path(sub_key, key_name));
    store->setValue(value_key(*store, key, value_name), value);
    store.commit();
}

bool registry_key_exists(const QString& key_path) {
    auto store = open_store();
    return key_exists(*store, resolve_key(*store, key_path));
}

void create_registry_key(const QString& key_path) {
    store_edit store;
    const QString key = resolve_key(*store, key_path);
    // An existing key is left without a commit, so the store file is not rewritten for nothing.
    if (key.isEmpty() || key_exists(*store, key))
        return;
    store->setValue(key + QLatin1Char('/') + key_marker, QString());
    store.commit();
}

void delete_registry_key(const QString& key_path) {
    store_edit store;
    const QString key = resolve_key(*store, key_path);
    if (key.isEmpty())
        return;
    // Removes the key's values and everything below it as well.
    store->remove(key);
    store.commit();
}

TMyRegistry::TMyRegistry(const QString& key_path, bool read_only, bool may_create)
    : read_only_(read_only) {
    auto store = open_store();
    // Resolved once here; the methods below use this spelling directly and only look up the value
    // name.
    key_path_ = resolve_key(*store, key_path);
    if (key_path_.isEmpty())
        throw Error(QStringLiteral("Chiave di registro non valida: \"%1\"").arg(key_path));
    if (key_exists(*store, key_path_))
        return;
    if (read_only_ || !may_create)
        throw Error(
            QStringLiteral("Impossibile aprire la chiave di registro \"%1\"").arg(key_path));
    // The edit loads its own copy of the store, and the marker makes the new key exist before it
    // holds any value.
    store_edit edit;
    edit->setValue(key_path_ + QLatin1Char('/') + key_marker, QString());
    edit.commit();
}

QString TMyRegistry::read_string(const QString& value_name, const QString& default_value) const {
    auto store = open_store();
    const QString full = value_key(*store, key_path_, value_name);
    return store->contains(full) ? store->value(full).toString() : default_value;
}

bool TMyRegistry::value_exists(const QString& value_name) const {
    auto store = open_store();
    return store->contains(value_key(*store, key_path_, value_name));
}

void TMyRegistry::write_string(const QString& value_name, const QString& value) {
    if (read_only_)
        throw Error(
            QStringLiteral("La chiave di registro \"%1\" è aperta in sola lettura").arg(key_path_));
    store_edit store;
    store->setValue(value_key(*store, key_path_, value_name), value);
    store.commit();
}

void TMyRegistry::write_numbered(int number, const QString& text) {
    write_string(QString::number(number), text);
}

void TMyRegistry::write_numbered(int number, int value) {
    write_string(QString::number(number), QString::number(value));
}

int TMyRegistry::read_numbered_int(int number, int default_value) const {
    // With a default of 5, "12" gives 12, while a missing value, blanks or "0" give 5. Text such
    // as "abc", or a number too large for int, gives 0 and not the default.
    const QString text = read_string(QString::number(number)).trimmed();
    if (text.isEmpty())
        return default_value;
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok)
        return 0;
    return value == 0 ? default_value : value;
}

} // namespace morv
