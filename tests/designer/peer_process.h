#pragma once
// Designer processes under a display of their own: an Xvfb server the test starts and
// ends, and instances of this test program run as peers on it (a peer is a disabled test
// that only runs when asked for by name).

#include "testkit/testkit.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>

namespace morv::test {

// An Xvfb server on a free display number, stopped (by its pid) when the object goes.
class xvfb_display {
public:
    xvfb_display() {
        if (QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty())
            return;
        // The server picks a free display itself and writes its number on standard output,
        // so that tests running side by side never share one.
        server_ = std::make_unique<QProcess>();
        server_->setProcessChannelMode(QProcess::SeparateChannels);
        server_->start(QStringLiteral("Xvfb"), {QStringLiteral("-displayfd"), QStringLiteral("1"),
                                                QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                                                QStringLiteral("-screen"), QStringLiteral("0"),
                                                QStringLiteral("1280x1024x24"),
                                                QStringLiteral("-dpi"), QStringLiteral("96")});
        if (!server_->waitForStarted(5000)) {
            stop();
            return;
        }
        QByteArray number;
        for (int i = 0; i < 100 && !number.contains('\n') && server_->state() == QProcess::Running;
             ++i) {
            server_->waitForReadyRead(100);
            number += server_->readAllStandardOutput();
        }
        bool ok = false;
        const int n = number.trimmed().toInt(&ok);
        if (!ok || server_->state() != QProcess::Running) {
            stop();
            return;
        }
        display_ = QStringLiteral(":%1").arg(n);
        ready_ = true;
    }
    ~xvfb_display() { stop(); }

    bool ready() const { return ready_; }
    QString display() const { return display_; }

    // A peer of this test program on the display: the disabled test `name`, with its
    // own environment entries.
    std::unique_ptr<QProcess> peer(const QString& name, const QStringList& environment) const {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display_);
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        env.insert(QStringLiteral("QT_FONT_DPI"), QStringLiteral("96"));
        env.insert(QStringLiteral("MORVANE_SOURCE_DIR"), source_dir());
        for (const QString& entry : environment) {
            const qsizetype eq = entry.indexOf(QLatin1Char('='));
            env.insert(entry.left(eq), entry.mid(eq + 1));
        }
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::SeparateChannels);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_also_run_disabled_tests"),
                  QStringLiteral("--gtest_filter=") + name});
        p->waitForStarted(10000);
        return p;
    }

private:
    void stop() {
        if (server_ && server_->state() != QProcess::NotRunning) {
            server_->terminate();
            if (!server_->waitForFinished(5000)) {
                server_->kill();
                server_->waitForFinished(2000);
            }
        }
        server_.reset();
        ready_ = false;
    }

    std::unique_ptr<QProcess> server_;
    QString display_;
    bool ready_ = false;
};

// Ends a peer that is still running when the test leaves (it started it, so it ends it).
struct peer_guard {
    QProcess* process;
    ~peer_guard() {
        if (process && process->state() != QProcess::NotRunning) {
            process->kill();
            process->waitForFinished(5000);
        }
    }
};

} // namespace morv::test
