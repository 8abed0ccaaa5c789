#pragma once
// Printing labels without windows (the command-line host): a number of labels with the
// variables' current values, from a position of the sheet or from where the last run on
// the same report and printer left it. The document ends with the run; in full-sheet mode
// the sheet's position is remembered for the next run, without it every run ejects.

#include "print/printer.h"

#include "model/job_print_state.h"

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace morv {

struct print_context;

struct label_batch {
    int count = 1;
    // 1-based position on the sheet, row by row; nothing = where the last run left it.
    std::optional<int> start_label;
    // The sheet ends with this run: the next run starts on a new sheet.
    bool eject = false;
    // Texts given to variables by name (ignoring case), checked as the label run window
    // checks its fields; the other variables keep their values.
    std::vector<std::pair<QString, QString>> values;
    std::function<bool()> cancelled;
    std::function<void(int printed)> step;
};

struct label_batch_result {
    print_status status = print_status::none;
    int printed = 0;
    // Labels left on the sheet for the next run.
    int queued = 0;
    // The files a printer that writes files wrote, in order.
    QStringList written_files;
};

// Raises morv::Error for a start position outside the sheet.
// The job's print status is the context's; the labels print on a printer of their own
// (a new one when none is given), which selects the report's printer.
label_batch_result print_label_batch(const print_context& context, const label_batch& batch,
                                     std::unique_ptr<TPrinter> printer = nullptr);

} // namespace morv
