/*
 * Keeps the state of a print or loading progress, turns phases and counts into its two text lines,
 * and has the view redraw them. The constructor enters the object in a map by job number, and the
 * destructor puts back the one it replaced, so nested progresses of a job must be destroyed in
 * reverse order of creation. Code without the object reaches it through that map, by job or for
 * the current job. Cancelling sets a flag in the state, which the working code has to ask for.
 */
#include "print_progress.h"

#include "print/printer.h"

#include "model/globale.h"
#include "model/jobs.h"

#include <map>

namespace morv {

namespace {

// The open progress of each job (at most one; a nested one hides the outer until closed).
std::map<int, print_progress*>& open_progresses() {
    static std::map<int, print_progress*> open;
    return open;
}

QString product() {
    return QStringLiteral("MORVANE");
}

} // namespace

QString progress_phase_text(int phase) {
    switch (phase) {
    case progress_phase::preparing:
        return QStringLiteral("preparazione stampa");
    case progress_phase::reading:
        return QStringLiteral("lettura dati");
    case progress_phase::formatting:
        return QStringLiteral("formattazione");
    default:
        return {};
    }
}

QString progress_caption(progress_kind kind, const QString& title) {
    if (kind == progress_kind::print)
        return QStringLiteral("MORVANE - fase di stampa");
    if (title.isEmpty())
        return QStringLiteral("MORVANE - caricamento formato di stampa");
    if (title == product())
        return product();
    return QStringLiteral("MORVANE - ") + title;
}

print_progress::print_progress(int job, int total_pages) : job_(job) {
    state_.kind = progress_kind::print;
    state_.total = total_pages;
    open();
}

print_progress::print_progress(int job, progress_kind kind) : job_(job) {
    state_.kind = kind;
    open();
}

void print_progress::open() {
    const cl_job* j = jobs().job(job_);
    // A job that is not found gives an empty title, which for kinds other than print becomes the
    // caption for loading the print format.
    state_.caption = progress_caption(state_.kind, j ? j->job_caption : QString());
    state_.printer = Printer().printer_name().toLower();
    auto& open = open_progresses();
    const auto outer = open.find(job_);
    // The outer progress has to be read before the next line replaces its entry, or the destructor
    // could not restore it.
    previous_ = outer == open.end() ? nullptr : outer->second;
    open[job_] = this;
    progress_window_request request(state_);
    // Without a view the object still keeps its state and can be cancelled; refresh and cancelled
    // test for it.
    if (ui().ask(request))
        view_ = std::move(request.view);
    refresh();
}

print_progress::~print_progress() {
    view_.reset();
    auto& open = open_progresses();
    if (previous_)
        open[job_] = previous_;
    else
        open.erase(job_);
}

void print_progress::refresh() {
    if (view_)
        view_->refresh();
}

void print_progress::set_phase(int phase, int logical, const QString& record_name, int records,
                               int page) {
    // Line 1 changes only with the phase (or the page); formatting always writes it.
    if (phase != state_.phase || logical != logical_ || phase == progress_phase::formatting) {
        QString line;
        const Tglobale* g = globale_if_any();
        // The page's description is put in front just when there are several logical pages, and
        // the range 1 to 12 guards the index. A page described as "Copia" gives "Copia:
        // formattazione".
        if (g && g->logical_page_count > 1 && logical >= 1 && logical <= 12)
            line = g->page_info[logical].description + QStringLiteral(": ");
        state_.line1 = line + progress_phase_text(phase);
    }
    state_.phase = phase;
    logical_ = logical;
    record_name_ = record_name;
    state_.records = records;
    if (phase == progress_phase::reading)
        state_.line2 = (record_name.isEmpty() ? QStringLiteral("record") : record_name) +
                       QLatin1Char(' ') + QString::number(records);
    else if (phase == progress_phase::formatting)
        state_.line2 = QStringLiteral("pagina ") + QString::number(page);
    else
        state_.line2.clear();
    refresh();
}

void print_progress::count_record(const QString& record_name) {
    // Coming from another phase, the count restarts: a leftover 57 is set to 0 here and the call
    // below makes it 1. Within the reading phase it simply goes up by one.
    if (state_.phase != progress_phase::reading)
        set_phase(progress_phase::reading, logical_, record_name, 0);
    set_phase(progress_phase::reading, logical_, record_name, state_.records + 1);
}

void print_progress::set_line1(const QString& text) {
    state_.line1 = text;
    refresh();
}

void print_progress::set_line2(const QString& text) {
    state_.line2 = text;
    refresh();
}

void print_progress::step() {
    // Counted before the text is built, so with a total of 5 the first call shows "pagina 1 di 5".
    ++state_.done;
    if (state_.kind == progress_kind::labels)
        state_.line1 =
            QStringLiteral("ho stampato ") + QString::number(state_.done) + QStringLiteral(" etichette");
    else
        state_.line1 = QStringLiteral("pagina ") + QString::number(state_.done) +
                       QStringLiteral(" di ") + QString::number(state_.total);
    state_.line2.clear();
    refresh();
}

void print_progress::closing(bool email) {
    state_.line1 = email ? QStringLiteral("preparazione e-mail")
                         : QStringLiteral("fase di chiusura stampa");
    state_.line2.clear();
    refresh();
}

void print_progress::set_total(int total) {
    // Changes the numbers without redrawing; the new total shows at the next step. A cancel
    // already requested stays in force.
    state_.total = total;
    state_.done = 0;
}

bool print_progress::cancelled() {
    // The flag is read after the poll, so a cancel made during it is returned by this same call.
    // Once it is set, the view is not polled again.
    if (view_ && !state_.cancel_requested)
        view_->poll();
    return state_.cancel_requested;
}

void print_progress::cancel() {
    // Stops nothing by itself: it takes effect where the working code next asks cancelled().
    state_.cancel_requested = true;
    refresh();
}

print_progress* job_progress(int job) {
    const auto found = open_progresses().find(job);
    return found == open_progresses().end() ? nullptr : found->second;
}

print_progress* current_progress() {
    return job_progress(jobs().current_index);
}

bool print_cancel_requested() {
    print_progress* progress = current_progress();
    // With no progress open for the current job the answer is false, so printing without one is
    // not cancelled from here.
    return progress && progress->cancelled();
}

bool request_print_cancel() {
    print_progress* progress = current_progress();
    // False tells the caller that there was no open progress to take the request.
    if (!progress)
        return false;
    progress->cancel();
    return true;
}

} // namespace morv
