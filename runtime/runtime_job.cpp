/*
 * Keeps at most one print job in a static slot and takes it from opening to closing. open_job
 * creates a handle in jobs(), fills the slot, loads the report into a Tglobale and lays the host's
 * connection over it; once the slot is filled, each failure goes through drop_slot, which gives
 * back both slot and handle. Later calls reach the job through job_for_call, which checks the
 * handle and makes it current. close_job ends the cycle with the same drop_slot.
 */
#include "runtime_job.h"

#include "parameter_log.h"
#include "runtime_session.h"

#include "data/connection_params.h"
#include "model/globale.h"
#include "model/jobs.h"
#include "model/misure.h"
#include "platform/printer_port.h"
#include "print/print_run.h"
#include "print/progress/print_progress.h"
#include "support/debug_log.h"
#include "support/error_messages.h"
#include "support/errors.h"
#include "support/interaction.h"
#include "support/path_lookup.h"

#include <QFileInfo>

namespace morv::rt {

namespace {

const QString open_caption = QStringLiteral("MRV_open");

// Owns the open job; null means that none is open.
std::unique_ptr<runtime_job>& slot() {
    static std::unique_ptr<runtime_job> job;
    return job;
}

// The hidden global context needs the job's pages, the measures and the printer count
// that the designer's start-up prepares.
void prepare_process_for_job() {
    count_installed_printers();
    misure().reset(nullptr, printer_port().printer_name());
}

// Runs on an already loaded context. With neither an alias nor parameters given, the context keeps
// the connection it has.
void apply_connection(Tglobale& g, const open_request& r) {
    if (r.alias.isEmpty() && r.connection_params.isEmpty())
        return;
    if (!r.alias.isEmpty()) {
        g.db_alias_or_driver = r.alias;
        g.db_use_alias = true;
    }
    // Blank parts are dropped and the others trimmed: "A=1; ;B=2 " gives "A=1" and "B=2".
    QStringList given;
    for (const QString& part : r.connection_params.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            given << part.trimmed();
    g.db_params = merged_params(g.db_params, given);
}

// Frees what a failed open took; the slot stays free.
void drop_slot() {
    if (!slot())
        return;
    // Copied first, because reset() destroys the job that holds it while the two calls after it
    // still need the handle.
    const int handle = slot()->handle;
    slot().reset();
    forget_run_memory(handle);
    jobs().free(handle);
}

} // namespace

// Defined here and not in the header, where Tglobale is only declared: the unique_ptr needs the
// complete type to delete it.
runtime_job::~runtime_job() = default;

// A blank name is refused before any search. The result is absolute, so a later change of the
// current folder does not affect it.
QString find_report(const QString& name, const QString& search_path) {
    if (name.trimmed().isEmpty())
        return {};
    const QString found = find_file_on_path_list(name, search_path, QStringLiteral(".mrv"));
    return found.isEmpty() ? QString() : QFileInfo(found).absoluteFilePath();
}

int open_job(const open_request& r) {
    trace(QStringLiteral("pre*window"), open_caption);
    // Handle 1 can be taken in jobs() even while the slot is empty, so both are asked.
    if (slot() || jobs().job(max_jobs)) {
        const QString text = QStringLiteral("Impossibile aprire più di ") +
                             QString::number(max_jobs) +
                             QStringLiteral(" lavori di stampa contemporanei");
        // The text goes under the open job's handle and under 0, as the refused caller has no
        // handle of its own to ask with.
        set_last_error(slot() ? slot()->handle : 0, text);
        set_last_error(0, text);
        return 0;
    }
    try {
        // If this raises, the slot is still empty: the catch block records the text under 0 and
        // drop_slot has nothing to do.
        start_engine();
        const int handle = jobs().create(QStringLiteral("MORVANE"));
        // Error texts outlive their job, so one left by an earlier job with this handle is removed
        // here. The entry for 0 stays.
        clear_last_error(handle);
        // Filled before the steps that can fail, because drop_slot finds the handle to free
        // through the slot.
        slot() = std::make_unique<runtime_job>();
        runtime_job& job = *slot();
        job.handle = handle;
        prepare_process_for_job();
        if (!printers_installed(false)) {
            const QString text =
                QStringLiteral("Nessuna stampante installata nel sistema\r\n\r\n(ma come fai a "
                               "stampare se non hai la stampante?)");
            set_last_error(handle, text);
            show_message(text, job_caption(), mb::icon_error);
            drop_slot();
            return 0;
        }
        // The loading shows in the progress window, unless the caller's is open already.
        std::unique_ptr<print_progress> loading;
        if (!job_progress(handle)) {
            // Owned by the try block, so it is destroyed on every way out of it; a progress window
            // that was open before is left alone.
            loading = std::make_unique<print_progress>(handle, 0);
            loading->set_line1(QStringLiteral("fase di caricamento report"));
        }
        job.title = r.report_name;
        jobs().job(handle)->job_caption = r.report_name;
        job.path = find_report(r.report_name, r.search_path);
        if (job.path.isEmpty()) {
            const QString text = QStringLiteral("Il report non esiste.\r\n\r\n") + r.report_name;
            set_last_error(handle, text);
            show_message(text, job.title, mb::icon_error);
            drop_slot();
            return 0;
        }
        // The result is used untested, so the check that creates the loading window has to stay
        // ahead of this line.
        job_progress(handle)->set_line2(job.path);
        trace(QStringLiteral("il file esiste:") + job.path, open_caption);
        job.g = std::make_unique<Tglobale>(globale_host::runtime);
        // Unlike the two failures above, this one is only recorded here, with no message shown.
        if (!job.g->load_report(job.path, r.page_files)) {
            set_last_error(handle, QStringLiteral("Impossibile caricare il report <") + job.path +
                                       QStringLiteral(">"));
            drop_slot();
            return 0;
        }
        job.g->select_logical_page(1, false, true);
        // Comes after load_report, so that the host's alias and parameters are laid over the
        // loaded report's context.
        apply_connection(*job.g, r);
        write_parameter_marker(job, QStringLiteral("start"));
        return handle;
    } catch (...) {
        const QString text = current_exception_text();
        trace(QStringLiteral("exception on MRV_open"), open_caption);
        // Recorded before drop_slot, while the slot can still tell which handle the text belongs
        // to.
        set_last_error(slot() ? slot()->handle : 0, text);
        drop_slot();
        return 0;
    }
}

// The test for handle <= 0 also refuses a job whose handle still has its initial 0. The reference
// is valid until drop_slot runs, so it must not be kept past close_job.
runtime_job& job_for_call(int handle) {
    runtime_job* job = slot().get();
    if (!job || job->handle != handle || handle <= 0 || !jobs().job(handle))
        throw Error(QStringLiteral("Il lavoro di stampa ") + QString::number(handle) +
                    QStringLiteral(" non è aperto"));
    jobs().current_index = handle;
    return *job;
}

// Neither checks a handle nor changes the current job, unlike job_for_call.
runtime_job* open_job_if_any() {
    return slot().get();
}

void close_job(int handle) {
    const QString caption = QStringLiteral("MRV_close");
    trace(QStringLiteral("starting"), caption);
    try {
        // Called for its check: with a wrong handle it raises, and the jump to the catch block
        // keeps drop_slot from closing another caller's job. The exception is only traced, not
        // recorded as a last error.
        runtime_job& job = job_for_call(handle);
        (void)job;
        trace(QStringLiteral("pre close controllo"), caption);
        // The library's global context has no designer window to close.
        trace(QStringLiteral("post close controllo"), caption);
        drop_slot();
    } catch (...) {
        trace(QStringLiteral("exception"), caption);
    }
}

} // namespace morv::rt
