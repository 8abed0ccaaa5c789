#pragma once
// Helpers of the platform tests: environment variables set for one test, a real SMTP
// server (aiosmtpd) on 127.0.0.1, and a bounded wait for a file that another process
// writes.

#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>
#include <optional>

namespace morv::test {

// Sets or unsets environment variables and puts the old values back at the end.
class EnvGuard {
public:
    EnvGuard() = default;
    ~EnvGuard();
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

    void set(const char* name, const QString& value);
    void unset(const char* name);

private:
    void remember(const char* name);
    std::map<QByteArray, std::optional<QByteArray>> saved_;
};

// A port on 127.0.0.1 that nothing listens on right now.
int free_port();
// Whether something accepts connections on 127.0.0.1:port.
bool accepts(int port);

// An SMTP server storing each message in a Maildir, started and stopped with the object.
class SmtpSink {
public:
    SmtpSink();
    ~SmtpSink();
    SmtpSink(const SmtpSink&) = delete;
    SmtpSink& operator=(const SmtpSink&) = delete;

    bool running() const { return ready_; }
    int port() const { return port_; }
    // Files of the messages received so far.
    QStringList messages() const;
    // A message read with Python's e-mail parser: from, to, cc, bcc, subject, mailfrom,
    // rcpt (the envelope, from the server's X-RcptTo), body, attachments [{name, type, data
    // (base64)}], raw_subject.
    static QJsonObject parse(const QString& message_file);

private:
    QString dir_;
    int port_ = 0;
    bool ready_ = false;
    std::unique_ptr<QProcess> server_;
};

// Waits (bounded, about 10 s) until a file exists; true when it does.
bool wait_for_file(const QString& path);

// Writes a file, creating its folder; returns the path.
QString write_file(const QString& path, const QByteArray& content);
QByteArray read_file(const QString& path);

} // namespace morv::test
