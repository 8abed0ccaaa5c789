/*
 * Runs a program of the build to its end and hands back its exit code, whether it crashed and both
 * output streams. The tool's own entry point only supplies the path, so every program started here
 * gets the same prepared environment and time limit.
 */
#include "mrvtool_run.h"

#include "testkit.h"

#include <QProcess>
#include <QProcessEnvironment>

namespace morv::test {

QString mrvtool_path() {
#ifdef MRVTOOL_PATH
    return QStringLiteral(MRVTOOL_PATH);
#else
    return QString();
#endif
}

tool_run run_mrvtool(const QStringList& arguments, const QStringList& extra_environment) {
    return run_program(mrvtool_path(), arguments, extra_environment);
}

tool_run run_program(const QString& program, const QStringList& arguments,
                     const QStringList& extra_environment) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("MORVANE_CONFIG_DIR"), config_dir());
    env.remove(QStringLiteral("MORVANE_PDF_PRINTER"));
    // These entries come last so that they can override the settings above. Only the first "="
    // splits an entry: A=b=c sets A to "b=c".
    for (const QString& entry : extra_environment) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        if (eq < 0)
            env.remove(entry);
        else
            env.insert(entry.left(eq), entry.mid(eq + 1));
    }
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::SeparateChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(program, arguments);
    p.waitForFinished(120000);
    return {p.exitCode(), p.exitStatus() == QProcess::CrashExit,
            QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

} // namespace morv::test
