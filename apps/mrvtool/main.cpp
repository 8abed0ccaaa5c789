// mrvtool: the report tool's command line. The first argument names a verb of the table;
// options before it are the tool's own (--help, --version).

#include "apps/cli/command_line.h"
#include "apps/cli/process_setup.h"
#include "masked_output.h"
#include "tool_text.h"
#include "verbs.h"

#include <QApplication>
#include <QTextStream>

namespace {

using namespace morv;

cli::command_line tool_command_line() {
    cli::command_line line(QStringLiteral("mrvtool"), tool::tool_text::tr("COMANDO [ARGOMENTI]"),
                           tool::tool_text::tr("Legge, controlla, aggiorna e descrive i file dei "
                                               "report (.MRV) e delle pagine logiche (.VXP)."));
    std::vector<cli::help_item> commands;
    for (const tool::Verb& verb : tool::verbs())
        commands.emplace_back(QLatin1String(verb.name), tool::tool_text::tr(verb.summary));
    // The empty name makes this a closing hint under the list, not a command.
    commands.emplace_back(
        QString(), tool::tool_text::tr("(mrvtool COMANDO --help per gli argomenti di ognuno)"));
    line.add_section(tool::tool_text::tr("Comandi:"), commands);
    // Reading stops at the verb, so in "dump FILE --show-secrets" the option is left for the
    // verb's own parser.
    line.options_before_positional_only();
    return line;
}

} // namespace

int main(int argc, char** argv) {
    // Qt chooses its display platform while QApplication is constructed, so both preparations come
    // before it.
    cli::provide_runtime_folder();
    cli::use_offscreen_without_display();
    QApplication app(argc, argv);
    // Has to precede tool_command_line, which translates its texts as it builds them.
    cli::install_translation(app);
    QTextStream out(stdout);
    QTextStream err(stderr);

    cli::command_line line = tool_command_line();
    if (const auto status = line.parse(QApplication::arguments().mid(1), out, err))
        return *status;
    QStringList arguments = line.positional();
    // takeFirst below needs a list that is not empty.
    if (arguments.isEmpty())
        return line.wrong(err, tool::tool_text::tr("manca il comando"));
    const QString name = arguments.takeFirst();
    // Secrets are masked in everything a verb writes, unless the user asks for them.
    tool::masked_output out_device(stdout, !tool::shows_secrets(name, arguments));
    tool::masked_output err_device(stderr, true);
    // The streams are declared after their devices and so are destroyed first: each flushes into
    // its device, whose destructor then writes a last line without a line end.
    QTextStream verb_out(&out_device);
    QTextStream verb_err(&err_device);
    for (const tool::Verb& verb : tool::verbs())
        if (name == QLatin1String(verb.name))
            return verb.run(arguments, verb_out, verb_err);
    QStringList names;
    for (const tool::Verb& verb : tool::verbs())
        names << QLatin1String(verb.name);
    // Both texts go into one arg call, so a "%2" typed as the command is not taken for a place to
    // fill.
    return line.wrong(err, tool::tool_text::tr("comando sconosciuto: %1 (i comandi: %2)")
                               .arg(name, names.join(QStringLiteral(", "))));
}
