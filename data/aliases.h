#pragma once
// Database aliases: the sections of "aliases.ini" in the configuration folder. Each
// section is an alias name; its key DRIVER names the driver and every other key is a
// connection parameter of that driver, for example
//
//   [contabilita]
//   DRIVER=POSTGRESQL
//   SERVER NAME=db.example.org
//   DATABASE NAME=contabilita

#include <QString>
#include <QStringList>

#include <optional>

namespace morv {

struct alias_definition {
    QString name;
    QString driver;
    QStringList params; // NAME=value lines, in file order
};

QString aliases_file_path();
// Section names compare without case; nothing when the alias is not defined.
std::optional<alias_definition> find_alias(const QString& name);
QStringList alias_names();

} // namespace morv
