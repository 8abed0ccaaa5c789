// mrvtool: the report tool's command line. The first argument names a verb of the table.

#include "masked_output.h"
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
    QStringList arguments = app.arguments().mid(1);
    const QString name = arguments.isEmpty() ? QString() : arguments.first();
    // Secrets are masked in everything the tool writes, unless the user asks for them.
    morv::tool::masked_output out_device(stdout,
                                         !morv::tool::shows_secrets(name, arguments.mid(1)));
    morv::tool::masked_output err_device(stderr, true);
    QTextStream out(&out_device);
    QTextStream err(&err_device);
    if (arguments.isEmpty() || arguments.first() == QLatin1String("--help") ||
        arguments.first() == QLatin1String("-h")) {
        usage(arguments.isEmpty() ? err : out);
        return arguments.isEmpty() ? 2 : 0;
    }
    arguments.removeFirst();
    for (const auto& verb : morv::tool::verbs())
        if (name == QLatin1String(verb.name))
            return verb.run(arguments, out, err);
    err << "mrvtool: comando sconosciuto: " << name << "\n\n";
    usage(err);
    return 2;
}
