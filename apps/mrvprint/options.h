#pragma once
// The command line of the print host:
//   mrvprint [-p SEARCH_PATH] [-a ALIAS] [-c "NAME=VALUE;..."] [-s VARIABLE=VALUE]...
//            [-d PRINTER] [-o FILE.pdf] [-m MODE] [-n RUNS] REPORT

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
    QString report;
};

// The options, or the text of what is wrong with the command line.
std::optional<options> parse(const QStringList& arguments, QString& problem);
QString usage();

} // namespace morv::mrvprint
