// mrvtool: the report tool's command line. The first argument names a verb of the table.

#include "verbs.h"

#include <QApplication>
#include <QTextStream>

#include <cstdio>

namespace {

void usage(QTextStream& err) {
    err << "uso: mrvtool <comando> [argomenti]\n\ncomandi:\n";
    for (const auto& verb : morv::tool::verbs())
        err << "  " << verb.name << ' ' << verb.usage << "\n      "
            << QString::fromUtf8(verb.summary) << '\n';
}

} // namespace

int main(int argc, char** argv) {
    // A command-line tool runs without a display as well.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList arguments = app.arguments().mid(1);
    if (arguments.isEmpty() || arguments.first() == QLatin1String("--help") ||
        arguments.first() == QLatin1String("-h")) {
        usage(arguments.isEmpty() ? err : out);
        return arguments.isEmpty() ? 2 : 0;
    }
    const QString name = arguments.takeFirst();
    for (const auto& verb : morv::tool::verbs())
        if (name == QLatin1String(verb.name))
            return verb.run(arguments, out, err);
    err << "mrvtool: comando sconosciuto: " << name << "\n\n";
    usage(err);
    return 2;
}
