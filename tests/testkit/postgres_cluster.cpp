/*
 * Starts a private PostgreSQL server in a temporary folder and writes a private unixODBC
 * configuration. Programs are spawned directly with their output in log files, and the ends of
 * these logs go into the exceptions. Setup makes the folder, then the watchdog process, then the
 * data directory and the server, so that the watchdog can clean up after a failure in a later
 * step. Databases, roles and disconnections all go through psql, which needs the port that setup
 * chose. Data sources are appended to the ini file that ODBCINI names.
 */
#include "postgres_cluster.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace morv::test {

namespace {

const char* const pg_bin = "/usr/lib/postgresql/15/bin";

bool running_as_root() {
    return geteuid() == 0;
}

std::string bin(const char* program) {
    return std::string(pg_bin) + "/" + program;
}

// Runs a program (no shell) with its output appended to a log; returns its exit status.
int run(const std::vector<std::string>& argv, const std::string& log, int stdin_fd = -1,
        pid_t* background = nullptr) {
    // The strings in argv keep owning the characters, so argv must outlive the spawn. The list has
    // to end with a null pointer.
    std::vector<char*> args;
    for (const auto& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdin_fd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdin_fd, 0);
    else
        posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    // Comes after descriptor 1 is opened, because the actions run in order and this one copies it.
    // Both streams then share one log.
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    const int rc = posix_spawn(&pid, args[0], &actions, nullptr, args.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0)
        return -1;
    if (background) {
        *background = pid;
        return 0;
    }
    int status = 0;
    while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    // -1 stands for a failed spawn as well as for death by a signal, so callers compare the result
    // with 0.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The server programs refuse to run as root: they run as the postgres user then.
std::vector<std::string> as_server_user(std::vector<std::string> argv) {
    if (!running_as_root())
        return argv;
    std::vector<std::string> wrapped = {"/usr/sbin/runuser", "-u", "postgres", "--"};
    wrapped.insert(wrapped.end(), argv.begin(), argv.end());
    return wrapped;
}

std::string tail_of(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray all = f.readAll();
    return all.right(3000).toStdString();
}

// Binding to port 0 lets the kernel choose an unused port, which getsockname() reads back; 0 as
// the result means failure. The socket is closed again before the server starts, so another
// process can take the port in between. That is why start() picks a new port for each attempt.
int free_port() {
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = 0;
    if (s >= 0 && bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    if (s >= 0)
        close(s);
    return port;
}

// mkdtemp() makes a folder that only its creator can enter, so under root the postgres user must
// be given it. The iterator yields what lies below path but not path itself, hence the separate
// chown at the end.
void give_to_server_user(const std::string& path) {
    if (!running_as_root())
        return;
    const passwd* pw = getpwnam("postgres");
    if (!pw)
        throw std::runtime_error("no postgres user");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(path))
        if (chown(entry.path().c_str(), pw->pw_uid, pw->pw_gid) != 0)
            throw std::runtime_error("chown failed: " + entry.path().string());
    if (chown(path.c_str(), pw->pw_uid, pw->pw_gid) != 0)
        throw std::runtime_error("chown failed: " + path);
}

std::string make_temp_dir(const char* pattern) {
    std::string templ = std::filesystem::temp_directory_path().string() + "/" + pattern;
    if (!mkdtemp(templ.data()))
        throw std::runtime_error("mkdtemp failed");
    return templ;
}

// Doubles the quotes inside: it's becomes 'it''s'.
QString sql_literal(const QString& text) {
    QString inner = text;
    inner.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + inner + QLatin1Char('\'');
}

} // namespace

bool PostgresCluster::available() {
    return QFileInfo(QString::fromStdString(bin("initdb"))).isExecutable() &&
           QFileInfo(QString::fromStdString(bin("pg_ctl"))).isExecutable();
}

// If the constructor throws, the static stays unbuilt and the next call tries again with a new
// folder.
PostgresCluster& PostgresCluster::shared() {
    static PostgresCluster cluster;
    return cluster;
}

PostgresCluster::PostgresCluster() {
    start();
}

void PostgresCluster::start() {
    if (!available())
        throw std::runtime_error("PostgreSQL 15 is not installed");
    const std::string root = make_temp_dir("morv-pg-XXXXXX");
    root_ = QString::fromStdString(root);
    data_dir_ = root_ + QStringLiteral("/data");
    socket_dir_ = root_ + QStringLiteral("/socket");
    log_file_ = root_ + QStringLiteral("/server.log");
    QDir().mkpath(socket_dir_);

    // The watchdog waits on a pipe that only this process holds; when the process ends in
    // any way the pipe closes, and the watchdog stops the server and removes the folder.
    int fds[2];
    // Close-on-exec keeps the write end out of the programs started from here, the watchdog
    // included. An inherited copy would hold the pipe open after this process has ended, and the
    // watchdog's read would never return.
    if (pipe2(fds, O_CLOEXEC) != 0)
        throw std::runtime_error("pipe failed");
    watchdog_pipe_ = fds[1];
    // The paths arrive as $1 to $4 instead of being pasted into the script, so the shell does not
    // parse blanks or quotes in them. The rm follows a semicolon and therefore runs even when
    // there is no server to stop.
    const std::string script =
        "read dummy; if [ \"$1\" = root ]; then runuser -u postgres -- \"$2\" -D \"$3\" -m "
        "immediate -w stop; "
        "else \"$2\" -D \"$3\" -m immediate -w stop; fi >/dev/null 2>&1; rm -rf \"$4\"";
    pid_t pid = -1;
    run({"/bin/sh", "-c", script, "sh", running_as_root() ? "root" : "user", bin("pg_ctl"),
         data_dir_.toStdString(), root},
        "/dev/null", fds[0], &pid);
    close(fds[0]);
    watchdog_pid_ = pid;

    const std::string log = (root_ + QStringLiteral("/setup.log")).toStdString();
    QFile(QString::fromStdString(log)).open(QIODevice::WriteOnly);
    QFile(log_file_).open(QIODevice::WriteOnly);
    give_to_server_user(root);
    // The fixed encoding and locale keep sorting and text handling independent of the machine.
    // Skipping the sync saves time on data that is thrown away anyway.
    if (run(as_server_user({bin("initdb"), "-U", "postgres", "-A", "trust", "--no-sync", "-E",
                            "UTF8", "--no-locale", "-D", data_dir_.toStdString()}),
            log) != 0)
        throw std::runtime_error("initdb failed:\n" + tail_of(log));
    // Members of pwusers must give their password; everybody else is trusted.
    QFile hba(data_dir_ + QStringLiteral("/pg_hba.conf"));
    // The server obeys the first line that matches a connection, so the password rule must stand
    // before the trust lines; after them it would never be reached.
    const QByteArray trusted = hba.open(QIODevice::ReadOnly) ? hba.readAll() : QByteArray();
    hba.close();
    if (!hba.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        hba.write("host all +pwusers 127.0.0.1/32 scram-sha-256\n" + trusted) < 0)
        throw std::runtime_error("cannot write pg_hba.conf");
    hba.close();

    for (int attempt = 0; attempt < 3; ++attempt) {
        port_ = free_port();
        // The socket goes into the private folder instead of the system's own. Without fsync the
        // server is faster but could lose data in a system crash, which does not matter here.
        const std::string options = "-p " + std::to_string(port_) + " -k " +
                                    socket_dir_.toStdString() +
                                    " -c listen_addresses=127.0.0.1 -c fsync=off";
        if (run(as_server_user({bin("pg_ctl"), "-D", data_dir_.toStdString(), "-l",
                                log_file_.toStdString(), "-o", options, "-w", "-t", "30", "start"}),
                log) == 0) {
            run_sql(QStringLiteral("CREATE ROLE pwusers NOLOGIN"));
            return;
        }
    }
    throw std::runtime_error("the PostgreSQL server did not start:\n" + tail_of(log) + "\n" +
                             tail_of(log_file_.toStdString()));
}

// Closing the write end makes the watchdog stop the server and delete the folder. Waiting for it
// means that both attempts are over before this process goes on.
PostgresCluster::~PostgresCluster() {
    if (watchdog_pipe_ >= 0)
        close(watchdog_pipe_);
    if (watchdog_pid_ > 0) {
        int status = 0;
        while (waitpid(watchdog_pid_, &status, 0) < 0 && errno == EINTR) {
        }
    }
}

QStringList PostgresCluster::params(const QString& database, const QString& user) const {
    return {QStringLiteral("SERVER NAME=") + host(),
            QStringLiteral("PORT=") + QString::number(port_),
            QStringLiteral("DATABASE NAME=") + database, QStringLiteral("USER NAME=") + user};
}

// The log is emptied first so that an exception shows the output of this call alone. With -X a
// psqlrc on the machine cannot change the session.
void PostgresCluster::run_sql(const QString& sql, const QString& database) const {
    const std::string log = (root_ + QStringLiteral("/psql.log")).toStdString();
    QFile(QString::fromStdString(log)).open(QIODevice::WriteOnly | QIODevice::Truncate);
    if (run({bin("psql"), "-X", "-q", "-v", "ON_ERROR_STOP=1", "-h", host().toStdString(), "-p",
             std::to_string(port_), "-U", "postgres", "-d", database.toStdString(), "-c",
             sql.toStdString()},
            log) != 0)
        throw std::runtime_error("psql failed: " + sql.toStdString() + "\n" + tail_of(log));
}

// The first two calls give morv1 and morv2. The name enters the SQL unquoted, so the prefix must
// be a plain lower-case identifier: PostgreSQL folds capitals, and the returned name would no
// longer match.
QString PostgresCluster::create_database(const QString& prefix) {
    const QString name = prefix + QString::number(++databases_);
    run_sql(QStringLiteral("CREATE DATABASE ") + name);
    return name;
}

// Membership in pwusers is what makes pg_hba.conf demand the password. The role name is quoted and
// keeps its case, but must not contain a double quote.
void PostgresCluster::create_password_role(const QString& role, const QString& password) const {
    run_sql(QStringLiteral("CREATE ROLE \"") + role +
            QStringLiteral("\" LOGIN IN ROLE pwusers PASSWORD ") + sql_literal(password));
}

// Leaving out pg_backend_pid() spares psql's own session, which would otherwise be hit when the
// database is postgres.
void PostgresCluster::terminate_connections(const QString& database) const {
    run_sql(
        QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = ") +
        sql_literal(database) + QStringLiteral(" AND pid <> pg_backend_pid()"));
}

OdbcSources& OdbcSources::shared() {
    static OdbcSources sources;
    return sources;
}

OdbcSources::OdbcSources() {
    const std::string dir = make_temp_dir("morv-odbc-XXXXXX");
    folder_ = QString::fromStdString(dir);
    // Without the file in the usual folder the bare name is used, which leaves the search to the
    // dynamic loader.
    const auto driver = [](const char* file) {
        const QString full =
            QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/") + QLatin1String(file);
        return QFileInfo(full).exists() ? full : QString::fromLatin1(file);
    };
    QFile inst(folder_ + QStringLiteral("/odbcinst.ini"));
    if (!inst.open(QIODevice::WriteOnly))
        throw std::runtime_error("cannot write odbcinst.ini");
    inst.write(("[PostgreSQL Unicode]\nDriver=" + driver("psqlodbcw.so") +
                "\n\n[SQLite3]\nDriver=" + driver("libsqlite3odbc.so") + "\n")
                   .toUtf8());
    inst.close();
    QFile(odbc_ini()).open(QIODevice::WriteOnly);
    QFile(folder_ + QStringLiteral("/system-odbc.ini")).open(QIODevice::WriteOnly);
    // Set only after the files exist. Child processes started later inherit both variables and see
    // the same data sources.
    qputenv("ODBCSYSINI", folder_.toLocal8Bit());
    qputenv("ODBCINI", odbc_ini().toLocal8Bit());
}

OdbcSources::~OdbcSources() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_.toStdString(), ignored);
}

void OdbcSources::append(const QString& section) {
    QFile ini(odbc_ini());
    if (!ini.open(QIODevice::Append))
        throw std::runtime_error("cannot write odbc.ini");
    ini.write(section.toUtf8());
    ini.close();
    // unixODBC may cache the file by its modification second: make every write newer.
    const timespec times[2] = {{std::time(nullptr) + 10 * ++writes_, 0},
                               {std::time(nullptr) + 10 * writes_, 0}};
    // The first write is dated 10 seconds ahead and the second 20, so two writes within one second
    // still differ. The file is closed before this, as a later flush would reset the time.
    utimensat(AT_FDCWD, odbc_ini().toLocal8Bit().constData(), times, 0);
}

void OdbcSources::add_postgres(const QString& dsn, const PostgresCluster& cluster,
                               const QString& database) {
    append(
        QStringLiteral("\n[%1]\nDriver=PostgreSQL Unicode\nServername=%2\nPort=%3\nDatabase=%4\n")
            .arg(dsn, cluster.host(), QString::number(cluster.port()), database));
}

void OdbcSources::add_sqlite(const QString& dsn, const QString& file) {
    append(QStringLiteral("\n[%1]\nDriver=SQLite3\nDatabase=%2\n").arg(dsn, file));
}

} // namespace morv::test
