#pragma once
// Desktop entries (the freedesktop.org files that say which program opens a file type):
// finding one by its id and turning its Exec line into a program and its arguments,
// without ever going through a shell.

#include <QString>
#include <QStringList>

#include <optional>

namespace morv {

struct DesktopEntry {
    QString path;
    QString name;
    QString icon;
    QString exec;
    bool terminal = false;
};

// $XDG_DATA_HOME (default ~/.local/share), then each folder of $XDG_DATA_DIRS (default
// /usr/local/share:/usr/share), each followed by "/applications".
QStringList application_dirs();
QString xdg_data_home();

// The file of a desktop id ("vendor-app.desktop" may live as "vendor/app.desktop");
// empty when there is none.
QString find_desktop_file(const QString& id);
// The [Desktop Entry] group of a file; nullopt when unreadable or without one.
std::optional<DesktopEntry> read_desktop_entry(const QString& path);

// The Exec line split into program and arguments with the file in place of %f, %F, %u or
// %U (appended when none is present), %c, %k, %i and %% expanded and the deprecated codes
// dropped. Empty when the line is empty or its quoting is broken.
QStringList expand_exec(const DesktopEntry& entry, const QString& file);

// One argument written for an Exec line (quoted when needed, "%" doubled), then escaped
// as a desktop-file string value.
QString exec_argument(const QString& argument);

} // namespace morv
