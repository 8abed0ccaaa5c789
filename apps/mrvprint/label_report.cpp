/*
 * Prints one batch of labels over a report connection opened for it, then tells on standard error
 * where the sheet stands.
 */
#include "label_options.h"
#include "print_text.h"

#include "print/labels/label_batch.h"
#include "print/print_context.h"
#include "print/report_connection.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "support/errors.h"

#include <cstdio>
#include <memory>

namespace morv::mrvprint {

label_report_outcome print_label_report(const print_context& context, const label_options& labels,
                                        const std::vector<std::pair<QString, QString>>& values) {
    label_batch batch;
    // Only an absent count becomes 1; an explicit 0 stays 0.
    batch.count = labels.count.value_or(1);
    batch.start_label = labels.start_label;
    batch.eject = labels.eject;
    batch.values = values;
    std::unique_ptr<report_connection> connection;
    // The try covers the opening alone. On Abandon the failed status goes into the job as well as
    // the result, and no label is printed. The pointer is declared outside so that the connection
    // lasts through the batch.
    try {
        connection = std::make_unique<report_connection>(context.g);
    } catch (const Abandon&) {
        context.job.print.status = print_status::failed;
        return {print_status_code(print_status::failed), {}};
    }
    const label_batch_result result = print_label_batch(context, batch);
    connection->close(context.g.commit_transaction);
    if (result.status == print_status::done) {
        // With 3 labels queued the message names position 4 for the next print; with 0 it says the
        // sheet has come out.
        const QString left = result.queued == 0
                                 ? print_text::tr("il foglio è uscito")
                                 : print_text::tr("sul foglio restano %1 etichette stampate; la "
                                                  "prossima stampa comincia dalla posizione %2")
                                       .arg(result.queued)
                                       .arg(result.queued + 1);
        std::fprintf(stderr, "%s\n",
                     print_text::tr("%1 etichette stampate; %2")
                         .arg(result.printed)
                         .arg(left)
                         .toLocal8Bit()
                         .constData());
    }
    // The written files are returned whatever the status is.
    return {print_status_code(result.status), result.written_files};
}

} // namespace morv::mrvprint
