#pragma once
// The print host's options for label-sheet reports: how many labels, where on the sheet
// the first one goes, and whether the sheet ends with this run.
//   --labels N  --start-label K  --eject

#include "apps/cli/command_line.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace morv {
class Tglobale;
struct print_context;
} // namespace morv

namespace morv::mrvprint {

struct label_options {
    std::optional<int> count;
    std::optional<int> start_label;
    bool eject = false;
    bool any() const { return count || start_label || eject; }
};

void add_label_options(cli::command_line& line);
// The options read, or the text of what is wrong with them.
std::optional<label_options> read_label_options(const cli::command_line& line, QString& problem);

struct label_report_outcome {
    int status = 0; // the job's print status
    QStringList written_files;
};

// Prints the labels of a label-sheet report (one label when no count is given) with the
// report's database open; says how many labels printed and where the sheet stands.
// In label_report.cpp. values: the texts given to variables (-s), checked as the label run window
// checks them.
label_report_outcome print_label_report(const print_context& context, const label_options& labels,
                                        const std::vector<std::pair<QString, QString>>& values);

} // namespace morv::mrvprint
