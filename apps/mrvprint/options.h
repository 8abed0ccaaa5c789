#pragma once
// The command line of the print host:
//   mrvprint [-p SEARCH_PATH] [-a ALIAS] [-c "NAME=VALUE;..."] [-s VARIABLE=VALUE]...
//            [-d PRINTER] [-o FILE.pdf] [-m MODE] [-n RUNS]
//            [--labels N] [--start-label K] [--eject] REPORT
// MODE is a print window mode by name or number: preview (0), dialog (1), print (2).

#include "apps/cli/command_line.h"
#include "label_options.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace morv::mrvprint {

struct options {
    QString search_path;
    QString alias;
    QStringList connection_params;
    std::vector<std::pair<QString, QString>> variables;
    QString printer;
    QString pdf_file;
    int mode = 2;
    int runs = 1;
    label_options labels;
    QString report;
};

// The command line with every option of the print host and its help.
cli::command_line print_command_line();

// The options of a command line that read as go_on, or the text of what is wrong with
// them (a bad mode or count, a variable without value, no report or more than one).
std::optional<options> options_of(const cli::command_line& line, QString& problem);

// The options of a print command line (arguments without the program's name), or the text
// of what is wrong with it; --help and --version are no print and give an empty problem.
std::optional<options> parse(const QStringList& arguments, QString& problem);

// The print window mode a name or number of -m stands for; nothing for any other text.
std::optional<int> mode_of(const QString& text);

} // namespace morv::mrvprint
