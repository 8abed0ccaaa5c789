#pragma once
// A private CUPS scheduler for tests: cupsd in a fresh folder, listening on a socket of its
// own, with file: queues allowed; queues added with lpadmin; what the scheduler recorded
// read back with ipptool. Used by the spooler and printer tests (header only, so that both
// test folders can include it).

#include "testkit/testkit.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>

#include <map>
#include <memory>
#include <optional>

#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morv::test {

// Sets environment variables for a scope and puts the old values back.
class SpoolerEnv {
public:
    SpoolerEnv() = default;
    ~SpoolerEnv() {
        for (const auto& [name, value] : saved_) {
            if (value)
                qputenv(name.constData(), *value);
            else
                qunsetenv(name.constData());
        }
    }
    SpoolerEnv(const SpoolerEnv&) = delete;
    SpoolerEnv& operator=(const SpoolerEnv&) = delete;

    void set(const char* name, const QString& value) {
        remember(name);
        qputenv(name, value.toLocal8Bit());
    }
    void unset(const char* name) {
        remember(name);
        qunsetenv(name);
    }

private:
    void remember(const char* name) {
        if (saved_.count(name))
            return;
        saved_[name] = qEnvironmentVariableIsSet(name) ? std::optional<QByteArray>(qgetenv(name))
                                                       : std::nullopt;
    }
    std::map<QByteArray, std::optional<QByteArray>> saved_;
};

// The printer tests' fixture folder (tests/print/fixtures) in the source tree, whatever
// folder the test runs from.
inline QString printer_fixture(const QString& name) {
    return source_dir() + QStringLiteral("/tests/print/fixtures/") + name;
}

class CupsTestServer {
public:
    CupsTestServer() { start(); }
    ~CupsTestServer() { stop(); }
    CupsTestServer(const CupsTestServer&) = delete;
    CupsTestServer& operator=(const CupsTestServer&) = delete;

    bool ok() const { return ok_; }
    const QString& why() const { return why_; }
    QString dir() const { return dir_ ? dir_->path() : QString(); }
    QString socket() const { return dir() + QStringLiteral("/cups.sock"); }

    // Runs a CUPS tool against this scheduler; false when it fails.
    bool run(const QString& program, const QStringList& arguments,
             QString* output = nullptr) const {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("CUPS_SERVER"), socket());
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(program, arguments);
        if (!p.waitForFinished(60000)) {
            p.kill();
            p.waitForFinished();
            return false;
        }
        if (output)
            *output = QString::fromLocal8Bit(p.readAll());
        return p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    }

    bool add_queue(const QString& name, const QString& uri, const QString& ppd) const {
        return run(QStringLiteral("lpadmin"),
                   {QStringLiteral("-p"), name, QStringLiteral("-E"), QStringLiteral("-v"), uri,
                    QStringLiteral("-P"), ppd});
    }
    bool set_default(const QString& name) const {
        return run(QStringLiteral("lpadmin"), {QStringLiteral("-d"), name});
    }

    // The job's attributes as ipptool prints them ("name" -> "value").
    std::map<QString, QString> job_attributes(int job_id) const {
        std::map<QString, QString> attributes;
        QString output;
        // One arg() call: the encoded path holds "%2F", which a second call would fill in.
        const QString uri = QStringLiteral("ipp://%1/jobs/%2")
                                .arg(QString::fromLatin1(QUrl::toPercentEncoding(socket())),
                                     QString::number(job_id));
        run(QStringLiteral("ipptool"),
            {QStringLiteral("-tv"), uri, QStringLiteral("get-job-attributes.test")}, &output);
        static const QRegularExpression line(QStringLiteral("^\\s+([\\w-]+) \\([^)]*\\) = (.*)$"));
        for (const QString& l : output.split(QLatin1Char('\n'))) {
            const auto m = line.match(l);
            if (m.hasMatch())
                attributes[m.captured(1)] = m.captured(2).trimmed();
        }
        return attributes;
    }

    // Waits until the job has ended and returns its final state ("completed",
    // "canceled", "aborted"; empty when it did not end within a minute).
    QString wait_for_job(int job_id) const {
        QDeadlineTimer deadline(60000);
        while (!deadline.hasExpired()) {
            const auto attributes = job_attributes(job_id);
            const auto state = attributes.find(QStringLiteral("job-state"));
            if (state != attributes.end() && (state->second == QLatin1String("completed") ||
                                              state->second == QLatin1String("canceled") ||
                                              state->second == QLatin1String("aborted")))
                return state->second;
            QThread::msleep(100);
        }
        return {};
    }

    // The folder cups-pdf writes this user's documents to, as its configuration says.
    static QString cups_pdf_folder() {
        QString out = QStringLiteral("${HOME}/PDF");
        QFile conf(QStringLiteral("/etc/cups/cups-pdf.conf"));
        if (conf.open(QIODevice::ReadOnly)) {
            for (const QByteArray& raw : conf.readAll().split('\n')) {
                const QString l = QString::fromLocal8Bit(raw).trimmed();
                if (l.startsWith(QLatin1String("Out ")))
                    out = l.mid(4).trimmed();
            }
        }
        const passwd* user = getpwuid(getuid());
        const QString home = user ? QString::fromLocal8Bit(user->pw_dir) : QDir::homePath();
        const QString name = user ? QString::fromLocal8Bit(user->pw_name) : QString();
        return out.replace(QLatin1String("${HOME}"), home).replace(QLatin1String("${USER}"), name);
    }

    // The PDF cups-pdf wrote for a job ("<title>...-job_<id>.pdf"), waiting for it a while.
    // Job numbers restart with each scheduler: the title's first word tells the tests apart.
    static QString cups_pdf_output(const QString& title_word, int job_id) {
        const QDir folder(cups_pdf_folder());
        QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            const QStringList found = folder.entryList(
                {QStringLiteral("%1*-job_%2.pdf").arg(title_word).arg(job_id)}, QDir::Files);
            if (!found.isEmpty())
                return folder.filePath(found.first());
            QThread::msleep(100);
        }
        return {};
    }

    static bool cups_pdf_available() {
        return QFileInfo::exists(QStringLiteral("/usr/lib/cups/backend/cups-pdf")) &&
               QFileInfo::exists(QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd")) &&
               getuid() == 0;
    }

private:
    void start() {
        const QString cupsd = QStringLiteral("/usr/sbin/cupsd");
        if (!QFileInfo::exists(cupsd)) {
            why_ = QStringLiteral("cupsd is not installed");
            return;
        }
        dir_ =
            std::make_unique<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/morv-cups-XXXXXX"));
        const QString d = dir_->path();
        // The filters run as another user: they must reach the folders.
        QFile::setPermissions(d, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                     QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                     QFile::ExeOther);
        for (const char* sub : {"spool", "cache", "state", "log", "tmp", "ppd"})
            QDir(d).mkpath(QString::fromLatin1(sub));
        ::chmod((d + QStringLiteral("/tmp")).toLocal8Bit().constData(), 01777);
        write(d + QStringLiteral("/cupsd.conf"),
              QStringLiteral(
                  "Listen %1\nLogLevel warn\nPageLogFormat \"%p %j %u %T %P %C %{media} "
                  "%{InputSlot}\"\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n")
                  .arg(socket()));
        write(d + QStringLiteral("/cups-files.conf"),
              QStringLiteral(
                  "ServerRoot %1\nRequestRoot %1/spool\nTempDir %1/tmp\nCacheDir %1/cache\n"
                  "StateDir %1/state\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                  "PageLog %1/log/page_log\nFileDevice Yes\n")
                  .arg(d));
        process_.setProcessChannelMode(QProcess::MergedChannels);
        // The scheduler goes with the test process, even when that one dies.
        process_.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
        process_.start(cupsd, {QStringLiteral("-f"), QStringLiteral("-c"),
                               d + QStringLiteral("/cupsd.conf"), QStringLiteral("-s"),
                               d + QStringLiteral("/cups-files.conf")});
        if (!process_.waitForStarted(10000)) {
            why_ = QStringLiteral("cupsd did not start");
            return;
        }
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired()) {
            QString output;
            if (QFileInfo::exists(socket()) &&
                run(QStringLiteral("lpstat"), {QStringLiteral("-r")}, &output) &&
                output.contains(QLatin1String("scheduler is running"))) {
                ok_ = true;
                return;
            }
            if (process_.state() == QProcess::NotRunning)
                break;
            QThread::msleep(50);
        }
        why_ =
            QStringLiteral("cupsd did not answer: ") + QString::fromLocal8Bit(process_.readAll());
    }

    void stop() {
        if (process_.state() != QProcess::NotRunning) {
            process_.terminate();
            if (!process_.waitForFinished(10000)) {
                process_.kill();
                process_.waitForFinished(5000);
            }
        }
    }

    static void write(const QString& path, const QString& text) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(text.toUtf8());
    }

    std::unique_ptr<QTemporaryDir> dir_;
    QProcess process_;
    bool ok_ = false;
    QString why_;
};

} // namespace morv::test
