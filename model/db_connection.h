#pragma once
// A named database connection of the global context ("db_morvane", "db_common"). The
// data layer installs a factory that makes real connections; without it a connection only
// carries its settings and never connects.

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace morv {

class db_connection {
public:
    virtual ~db_connection() = default;

    QString name;           // component name
    QString database_name;  // the name queries refer to
    QString alias_name;     // alias, when the connection goes through one
    QString driver_name;    // driver, when it does not
    QStringList params;     // NAME=value lines
    bool login_prompt = false;
    int isolation = 0;      // 0 dirty read, 1 read committed, 2 repeatable read

    virtual bool connected() const { return false; }
    // Closes the connection; with delete_log the database's transaction log goes too.
    virtual void disconnect(bool delete_log) {}
};

using db_connection_factory = std::function<std::unique_ptr<db_connection>()>;
void set_db_connection_factory(db_connection_factory factory);
std::unique_ptr<db_connection> make_db_connection();

} // namespace morv
