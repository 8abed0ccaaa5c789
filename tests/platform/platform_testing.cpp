/*
 * Gives the platform tests restorable environment variables, loopback port checks, a mail server
 * in a child process and small file functions. SmtpSink ties several of them together: it takes a
 * port from free_port(), starts the server there and polls accepts() until a connection succeeds.
 * Received mails then appear as files, which messages() lists and parse() turns into JSON with a
 * second Python process. Polling is bounded at 200 tries of 50 ms, about 10 seconds.
 */
#include "platform_testing.h"

#include "testkit/testkit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QThread>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace morv::test {

// An empty optional means the variable did not exist before, so it is removed; setting it to an
// empty string would leave it defined.
EnvGuard::~EnvGuard() {
    for (const auto& [name, value] : saved_) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
}

void EnvGuard::remember(const char* name) {
    // Only the value from before the first change counts. After set("A", "1") and set("A", "2"),
    // remembering again would restore "1" in place of the original.
    if (saved_.count(name))
        return;
    if (qEnvironmentVariableIsSet(name))
        saved_[name] = qgetenv(name);
    else
        saved_[name] = std::nullopt;
}

void EnvGuard::set(const char* name, const QString& value) {
    remember(name);
    qputenv(name, value.toLocal8Bit());
}

void EnvGuard::unset(const char* name) {
    remember(name);
    qunsetenv(name);
}

namespace {

sockaddr_in loopback(int port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

} // namespace

// Binding to port 0 lets the system choose a free port, and getsockname reads the choice back. The
// socket is closed before returning so that the caller can bind the port itself.
int free_port() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(0);
    ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t size = sizeof address;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size);
    ::close(fd);
    return ntohs(address.sin_port);
}

bool accepts(int port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address = loopback(port);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return ok;
}

// The constructor returns with ready_ false when the server does not start, exits early or never
// accepts a connection, so tests must check running() first.
SmtpSink::SmtpSink() : dir_(temp_dir() + QStringLiteral("/maildir")), port_(free_port()) {
    server_ = std::make_unique<QProcess>();
    server_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server_->start(QStringLiteral("/usr/bin/python3"),
                   {QStringLiteral("-m"), QStringLiteral("aiosmtpd"), QStringLiteral("-n"),
                    QStringLiteral("-l"), QStringLiteral("127.0.0.1:%1").arg(port_),
                    QStringLiteral("-c"), QStringLiteral("aiosmtpd.handlers.Mailbox"), dir_});
    if (!server_->waitForStarted())
        return;
    for (int attempt = 0; attempt < 200 && !ready_; ++attempt) {
        // A process that has already ended will never accept, so there is no point in waiting out
        // the remaining tries.
        if (server_->state() != QProcess::Running)
            return;
        ready_ = accepts(port_);
        if (!ready_)
            QThread::msleep(50);
    }
}

SmtpSink::~SmtpSink() {
    if (server_->state() == QProcess::NotRunning)
        return;
    server_->terminate();
    // The server gets five seconds to stop by itself before it is killed, and the second wait
    // collects the ended process.
    if (!server_->waitForFinished(5000)) {
        server_->kill();
        server_->waitForFinished();
    }
}

// A Maildir keeps newly delivered mails in "new". Until that folder exists the list is simply
// empty.
QStringList SmtpSink::messages() const {
    QStringList files;
    const QDir fresh(dir_ + QStringLiteral("/new"));
    for (const QString& name : fresh.entryList(QDir::Files, QDir::Name))
        files << fresh.filePath(name);
    return files;
}

// The script path is the only argument besides the code, read as sys.argv[1]. If Python fails or
// prints no valid JSON, the result is an empty object. raw_subject uses the older policy, which
// leaves an encoded subject undecoded.
QJsonObject SmtpSink::parse(const QString& message_file) {
    static const char* script = R"(
import base64, json, sys
from email import policy
from email.parser import BytesParser
with open(sys.argv[1], 'rb') as f:
    raw = f.read()
m = BytesParser(policy=policy.default).parsebytes(raw)
body = m.get_body(preferencelist=('plain',))
raw_subject = BytesParser(policy=policy.compat32).parsebytes(raw)['Subject']
print(json.dumps({
    'from': str(m['From'] or ''), 'to': str(m['To'] or ''), 'cc': str(m['Cc'] or ''),
    'bcc': str(m['Bcc'] or ''), 'subject': str(m['Subject'] or ''),
    'raw_subject': str(raw_subject or ''),
    'mailfrom': str(m['X-MailFrom'] or ''), 'rcpt': str(m['X-RcptTo'] or ''),
    'body': body.get_content() if body is not None else '',
    'attachments': [{'name': p.get_filename(), 'type': p.get_content_type(),
                     'data': base64.b64encode(p.get_payload(decode=True)).decode()}
                    for p in m.iter_attachments()],
}))
)";
    QProcess python;
    python.start(QStringLiteral("/usr/bin/python3"),
                 {QStringLiteral("-c"), QString::fromLatin1(script), message_file});
    python.waitForFinished();
    return QJsonDocument::fromJson(python.readAllStandardOutput()).object();
}

bool wait_for_file(const QString& path) {
    for (int attempt = 0; attempt < 200; ++attempt) {
        if (QFileInfo::exists(path))
            return true;
        QThread::msleep(50);
    }
    // One last look covers a file that appeared during the final sleep.
    return QFileInfo::exists(path);
}

QString write_file(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(content);
    return path;
}

// A file that cannot be opened and an empty file both give an empty array.
QByteArray read_file(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace morv::test
