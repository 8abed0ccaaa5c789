#pragma once
// The settings store that stands in for the per-user registry: "registry.ini" in the
// configuration folder, an INI file kept by QSettings. Key paths are written as the
// registry's ("software/MORVANE/fields"); "\" is accepted as a separator too. As in the
// registry, key and value names are found without regard to case; a new name keeps the
// spelling it was first written with.

#include <QString>

namespace morv {

// The key under "software" where the program keeps its values: "generic" until the
// global context sets "MORVANE".
QString application_key();
void set_application_key(const QString& key);

// "software/" + application key [+ "/" + sub_key] + "/" + key_name.
QString program_key_path(const QString& sub_key, const QString& key_name);

// The value; default_value when it does not exist or cannot be read. An existing empty
// value is returned as it is.
QString read_registry_string(const QString& sub_key, const QString& key_name,
                             const QString& value_name, const QString& default_value);
// Throws morv::Error when the store cannot be written.
void write_registry_string(const QString& sub_key, const QString& key_name,
                           const QString& value_name, const QString& value);

// Whether a key (given as a full path from the root) exists, and creating or removing it.
bool registry_key_exists(const QString& key_path);
void create_registry_key(const QString& key_path);
void delete_registry_key(const QString& key_path);

// A registry key opened at once, read-only or read-write. Opening a key that does not
// exist creates it when may_create is set and the key is writable; otherwise the
// constructor throws morv::Error, abandoning the creation.
class TMyRegistry {
public:
    TMyRegistry(const QString& key_path, bool read_only, bool may_create);

    const QString& key_path() const { return key_path_; }

    QString read_string(const QString& value_name, const QString& default_value = {}) const;
    bool value_exists(const QString& value_name) const;
    // Writers throw morv::Error on a read-only key or an unwritable store.
    void write_string(const QString& value_name, const QString& value);

    // Numbered values: the number is the value name, the content a decimal string.
    void write_numbered(int number, const QString& text);
    void write_numbered(int number, int value);
    // default_value when the value is missing, empty or zero; 0 when it is not a number.
    int read_numbered_int(int number, int default_value) const;

private:
    QString key_path_;
    bool read_only_;
};

} // namespace morv
