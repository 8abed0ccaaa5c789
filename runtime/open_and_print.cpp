/*
 * Runs the open, callback, print and close cycle for a report and turns each outcome into true or
 * false with a last error. In each run the job's own callback comes first, then the process-wide
 * one, and printing starts only if neither refuses. The first failure of any step ends the loop.
 * Printing an open job can also be called by itself; it relies on the note of shown errors, which
 * it clears beforehand and reads afterwards.
 */
#include "open_and_print.h"

#include "parameter_log.h"
#include "recording_interaction.h"
#include "runtime_session.h"

#include "model/globale.h"
#include "print/print_run.h"
#include "print/progress/print_progress.h"
#include "print/start_printing.h"
#include "support/debug_log.h"
#include "support/error_messages.h"
#include "support/errors.h"
#include "support/interaction.h"

namespace morv::rt {

namespace {

// Being a local static, the callback is created at first use and so does not depend on the order
// in which globals are initialised.
job_callback& universal() {
    static job_callback callback;
    return callback;
}

const QString open_caption = QStringLiteral("MRV_open");

// The job's own callback, then the universal one; false when one refused or failed.
bool run_callbacks(int job, const job_callback& callback) {
    try {
        if (callback && !callback(job))
            return false;
        if (universal() && !universal()(job))
            return false;
        return true;
    } catch (...) {
        set_last_error(job, current_exception_text());
        return false;
    }
}

// After a refusing callback: its last error is shown to the user, captioned with the report.
void show_refusal(int job, const QString& title) {
    QString text;
    if (read_last_error(job, text) && !text.isEmpty())
        show_message(text, title, mb::icon_error);
}

} // namespace

void set_universal_callback(job_callback callback) {
    universal() = std::move(callback);
}

bool open_and_print(const open_request& request, const QString& description,
                    const job_callback& callback, int mode, int runs) {
    // Zero or negative counts still give one run.
    runs = std::max(1, runs);
    // Several runs print without a dialog, under one progress window for the whole loop.
    std::unique_ptr<print_progress> loop;
    if (runs > 1) {
        mode = 2;
        loop = std::make_unique<print_progress>(max_jobs, 0);
    }
    bool result = false;
    for (int run = 1; run <= runs; ++run) {
        // With a single run no window is made here, so the line is set only if one already exists.
        // The second of five runs reads "description (2/5)".
        if (print_progress* shown = job_progress(max_jobs))
            shown->set_line1(description + QStringLiteral(" (") + QString::number(run) +
                             QLatin1Char('/') + QString::number(runs) + QLatin1Char(')'));
        const int job = open_job(request);
        if (job == 0) {
            result = false;
            break;
        }
        trace(QStringLiteral("pre setup callback"), open_caption);
        const bool go_on = run_callbacks(job, callback);
        // The callback may have closed the job itself.
        runtime_job* open = open_job_if_any();
        // The marker is written before go_on is looked at, so the parameter log is closed off for
        // refused jobs too.
        if (open && open->handle == job)
            write_parameter_marker(*open, QStringLiteral("end"));
        if (!go_on) {
            show_refusal(job, request.report_name);
            close_job(job);
            result = false;
            break;
        }
        trace(QStringLiteral("pre print"), open_caption);
        result = print_job(job, mode);
        trace(QStringLiteral("pre close"), open_caption);
        close_job(job);
        if (!result)
            break;
    }
    return result;
}

bool print_job(int job, int mode) {
    try {
        runtime_job& open = job_for_call(job);
        if (mode < 0 || mode > 2)
            throw Error(QStringLiteral("Modo di stampa non valido: ") + QString::number(mode) +
                        QStringLiteral(" (0 anteprima, 1 dialogo di stampa, 2 stampa diretta)"));
        // Without this, an error shown during an earlier print could be reported as the reason for
        // this one.
        forget_shown_error();
        const print_status status = start_printing(open.g.get(), true, mode);
        if (status == print_status::done)
            return true;
        // The text the user saw is preferred as the reason; cancellation or the bare status code
        // is used only when nothing was shown.
        QString why = last_shown_error();
        if (why.isEmpty())
            why = status == print_status::cancelled
                      ? QStringLiteral("Stampa annullata")
                      : QStringLiteral("Stampa non eseguita (stato ") +
                            QString::number(print_status_code(status)) + QLatin1Char(')');
        set_last_error(job, why);
        return false;
    } catch (...) {
        set_last_error(job, current_exception_text());
        return false;
    }
}

} // namespace morv::rt
