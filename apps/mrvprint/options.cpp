/*
 * Turns the arguments of a print into an options value, or into a text that says what is wrong
 * with them. parse builds the table of options with print_command_line, lets it read the arguments
 * and passes it to options_of only when the outcome is go_on. options_of then checks the values
 * and copies them into the result. The two functions share the option letters as plain strings, so
 * a letter changed in one has to change in the other.
 */
#include "options.h"
#include "print_text.h"

#include "apps/cli/report_options.h"

#include <array>

namespace morv::mrvprint {

namespace {

// The print window's modes by the name -m accepts, numbered as the window numbers them.
struct mode_name {
    const char* name;
    int mode;
    const char* meaning;
};
// QT_TRANSLATE_NOOP only marks the meanings for translation, because a constexpr table cannot call
// tr; mode_help translates them when it runs. The context given here has to stay the one
// print_text uses, or the lookup finds no translation. The message for an unknown mode in
// options_of repeats these names and numbers by hand.
constexpr std::array mode_names{
    mode_name{"preview", 0,
              QT_TRANSLATE_NOOP("mrvprint", "l'anteprima nella finestra di stampa; si stampa da "
                                            "lì (serve uno schermo)")},
    mode_name{"dialog", 1,
              QT_TRANSLATE_NOOP("mrvprint", "chiede pagine, copie e stampante nella finestra di "
                                            "dialogo, poi stampa (serve uno schermo)")},
    mode_name{"print", 2,
              QT_TRANSLATE_NOOP("mrvprint", "stampa subito, senza finestre (il modo "
                                            "predefinito)")},
};

std::vector<cli::help_item> mode_help() {
    std::vector<cli::help_item> items;
    // The last row, for example, gives the entry "print, 2" followed by its translated meaning.
    for (const mode_name& m : mode_names)
        items.emplace_back(QStringLiteral("%1, %2").arg(QLatin1String(m.name)).arg(m.mode),
                           print_text::tr(m.meaning));
    return items;
}

} // namespace

// Names match in any case, but a number is compared as text: "DIALOG" and "1" both give 1, while
// "01" and "+1" give nothing.
std::optional<int> mode_of(const QString& text) {
    for (const mode_name& m : mode_names)
        if (text.compare(QLatin1String(m.name), Qt::CaseInsensitive) == 0 ||
            text == QString::number(m.mode))
            return m.mode;
    // An empty result, not 0, marks the failure, since 0 is the mode of preview.
    return std::nullopt;
}

cli::command_line print_command_line() {
    cli::command_line line(
        QStringLiteral("mrvprint"), print_text::tr("[OPZIONI] REPORT"),
        print_text::tr("Stampa un report di MORVANE su una stampante o in un file PDF. REPORT è un "
                       "file .MRV, cercato anche senza estensione nel percorso di -p e nella "
                       "cartella corrente. Esce con 0 quando la stampa è fatta, 1 quando non "
                       "riesce, 2 per una riga di comando sbagliata."));
    line.add_option({QStringLiteral("p"), QStringLiteral("path")},
                    print_text::tr("le cartelle in cui cercare il report, separate da \";\""),
                    print_text::tr("PERCORSO"));
    // These options are read back by read_report_options in options_of, as those of
    // add_label_options are by read_label_options.
    cli::add_report_options(line);
    line.add_option(
        {QStringLiteral("d"), QStringLiteral("printer")},
        print_text::tr("stampa su questa stampante (una coda di CUPS, o \"Morvane PDF\") "
                       "invece che su quella del report"),
        print_text::tr("STAMPANTE"));
    line.add_option({QStringLiteral("o"), QStringLiteral("output")},
                    print_text::tr("stampa con la stampante PDF interna nel file FILE.pdf, che è "
                                   "sostituito solo da una stampa riuscita"),
                    QStringLiteral("FILE.pdf"));
    line.add_option({QStringLiteral("m"), QStringLiteral("mode")},
                    print_text::tr("il modo di stampa, per nome o numero (sotto)"),
                    print_text::tr("MODO"));
    line.add_option({QStringLiteral("n"), QStringLiteral("runs")},
                    print_text::tr("stampa il report tante volte (almeno 1)"),
                    print_text::tr("VOLTE"));
    add_label_options(line);
    line.add_section(print_text::tr("Modi di stampa (-m):"), mode_help());
    line.add_section(
        print_text::tr("Esempi:"),
        {{QStringLiteral("mrvprint -c \"DATABASE NAME=fatture.db\" -o fatture.pdf fatture"),
          QString()},
         {QStringLiteral("mrvprint -s anno=2026 -d ufficio -m dialog riepilogo.MRV"), QString()}});
    return line;
}

// Stops at the first mistake, so problem holds one message even when several options are wrong.
std::optional<options> options_of(const cli::command_line& line, QString& problem) {
    options o;
    const QStringList reports = line.positional();
    if (reports.isEmpty()) {
        problem = print_text::tr("manca il report da stampare");
        return std::nullopt;
    }
    // The message names the second report, the first one too many.
    if (reports.size() > 1) {
        problem = print_text::tr("un solo report, per cortesia: %1").arg(reports[1]);
        return std::nullopt;
    }
    o.report = reports[0];
    const auto report = cli::read_report_options(line, problem);
    if (!report)
        return std::nullopt;
    o.alias = report->alias;
    o.connection_params = report->connection_params;
    o.variables = report->values;
    o.search_path = line.value(QStringLiteral("p"));
    o.printer = line.value(QStringLiteral("d"));
    o.pdf_file = line.value(QStringLiteral("o"));
    // The mode and the runs are touched only when their option is given, so that the defaults of
    // the struct, 2 and 1, hold otherwise.
    if (line.is_set(QStringLiteral("m"))) {
        const QString mode = line.value(QStringLiteral("m"));
        const auto chosen = mode_of(mode);
        if (!chosen) {
            problem =
                print_text::tr("modo di stampa sconosciuto: %1 (preview, dialog, print o 0, 1, 2)")
                    .arg(mode);
            return std::nullopt;
        }
        o.mode = *chosen;
    }
    if (line.is_set(QStringLiteral("n"))) {
        bool ok = false;
        // toInt clears ok for text that is no number and for one too large for an int, so "abc"
        // and "3000000000" are refused here, and "0" and "-3" by the lower bound.
        o.runs = line.value(QStringLiteral("n")).toInt(&ok);
        if (!ok || o.runs < 1) {
            problem =
                print_text::tr("valore non valido per -n: %1").arg(line.value(QStringLiteral("n")));
            return std::nullopt;
        }
    }
    const auto labels = read_label_options(line, problem);
    if (!labels)
        return std::nullopt;
    o.labels = *labels;
    return o;
}

std::optional<options> parse(const QStringList& arguments, QString& problem) {
    cli::command_line line = print_command_line();
    switch (line.read(arguments)) {
    case cli::command_line::outcome::go_on:
        return options_of(line, problem);
    case cli::command_line::outcome::wrong:
        problem = line.problem();
        return std::nullopt;
    case cli::command_line::outcome::help:
    case cli::command_line::outcome::version:
        break;
    }
    // The empty text is how a caller tells help or version from a mistake, so anything left in
    // problem from before has to go.
    problem.clear();
    return std::nullopt;
}

} // namespace morv::mrvprint
