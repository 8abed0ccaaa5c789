/*
 * Turns a report into packed physical pages and sends them to a printer or to image files.
 * paginate prepares the variables, reads the records of each logical page into a chain, lets a
 * composer consume the chain into numbered pages and builds the index. Printing and saving images
 * then draw those stored pages by number, so they need a pagination first. A step that has to stop
 * the run calls abandon(), and the outer methods catch the exception. The job carries the shared
 * state: current pages, print status and the memory of the last print.
 */
#include "print_run.h"

#include "page_composer.h"
#include "page_outputs.h"
#include "page_renderer.h"
#include "outputs/page_image.h"
#include "outputs/page_mail.h"
#include "pre_sql_variables.h"
#include "print_chain.h"
#include "print_ports.h"
#include "printer.h"
#include "printer_select.h"
#include "progress/print_progress.h"
#include "record_reading.h"
#include "runtime_questions.h"
#include "section_print_objects.h"
#include "text_page.h"

#include "data/run_hooks.h"
#include "data/query/sql_scripts.h"
#include "model/device_scale.h"
#include "model/globale.h"
#include "model/jobs.h"
#include "model/logical_page.h"
#include "model/misure.h"
#include "model/sezione.h"
#include "objects/label_obj.h"
#include "objects/objects_manager.h"
#include "support/debug_log.h"
#include "support/error_messages.h"
#include "support/errors.h"
#include "support/file_save.h"
#include "support/interaction.h"
#include "support/temporary_files.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>

#include <map>
#include <optional>
#include <set>

namespace morv {

namespace {

const QString crlf = QStringLiteral("\r\n");

void reset_page_values(cl_logical_page& page) {
    for (int i = 1; i <= page.object_count; ++i)
        if (label_obj* l = record_at(page, i) ? record_at(page, i)->as_label() : nullptr) {
            // These got their values in prepare_variables, before the pages are read. A pagination
            // without questions does not call it, so clearing them here would lose the user's
            // answers.
            if (l->text_kind == kind::variabile &&
                (l->variable_kind == variable_kinds::parameter ||
                 l->variable_kind == variable_kinds::sql_preprocessed))
                continue;
            l->reset_value();
            l->clear_value();
        }
}

} // namespace

namespace {

// What the pages were made for: the printer and its settings (paper, orientation,
// resolution). Another setup means other pages.
struct printer_setup {
    QString name;
    std::optional<DeviceMode> mode;
    friend bool operator==(const printer_setup&, const printer_setup&) = default;
};

// The result holds its own values, so one taken before the print dialog can be compared with the
// printer's state after it.
printer_setup current_printer_setup(TPrinter& printer) {
    return {printer.printer_name(), printer.device_mode()};
}

} // namespace

report_print_run::report_print_run(const print_context& context) : ctx_(context), g_(context.g) {
    // At least 1, because logical pages are counted from 1.
    starting_logical_page = std::max(1, ctx_.job.current_page_index);
}

report_print_run::report_print_run(Tglobale& g, int job_index)
    : report_print_run(print_context_of(g, job_index)) {}

report_print_run::~report_print_run() = default;

// Goes through the objects of the logical pages in order and sets defaults on the way. Questions
// are only collected there and asked together at the end, when the defaults of all pages are in
// place; if they are not answered, the pagination is abandoned.
void report_print_run::prepare_variables(bool with_questions) {
    std::vector<label_obj*> questions;
    for (int n = 1; n <= g_.logical_page_count; ++n) {
        cl_logical_page& page = ctx_.job.page(n);
        for (int i = 1; i <= page.object_count; ++i) {
            objs_type* o = record_at(page, i);
            label_obj* l = o ? o->as_label() : nullptr;
            if (!l || l->text_kind != kind::variabile)
                continue;
            if (l->variable_kind == variable_kinds::sql_preprocessed && with_questions) {
                make_current(n);
                run_preprocessed_sql_variable(page, *l);
                continue;
            }
            if (l->variable_kind != variable_kinds::parameter)
                continue;
            if (l->assign_example_at_runtime) {
                make_current(n);
                if (l->parameter_is_sql)
                    run_sql_default_value(page, *l);
                else
                    l->set_value(l->example_value);
            }
            // This comes after the default above: a parameter for which ask_if declines the
            // question keeps the value it has by now.
            if (l->runtime_question && with_questions) {
                make_current(n);
                if (objects_manager().ask_if(*l))
                    questions.push_back(l);
            }
        }
    }
    if (!questions.empty() && !ask_runtime_questions(questions))
        abandon();
}

// Without a progress window for the job there is nothing to cancel with, and the answer is false.
bool report_print_run::cancelled() const {
    print_progress* progress = job_progress(ctx_.job_index);
    return progress && progress->cancelled();
}

// Returns true whenever it returns; a stop or a failure leaves by an exception that paginate
// catches. total grows by the number of snapshots read for each logical page.
bool report_print_run::paginate_steps(bool with_questions, int& total) {
    cl_job& job = ctx_.job;
    job.set_current_physical_page(0);
    print_progress* progress = job_progress(ctx_.job_index);
    // One test is shared by the record reader and the composer, so that a cancel need not wait for
    // the next turn of the loops here.
    const auto cancel = [this] { return cancelled(); };
    if (progress)
        progress->set_phase(progress_phase::preparing, 1);
    // A pagination without questions also leaves out the opening scripts, so composing again for
    // another paper does not run them a second time.
    if (with_questions) {
        prepare_variables(true);
        run_scripts(true);
    }
    for (int n = 1; n <= g_.logical_page_count; ++n) {
        if (cancelled())
            abandon();
        trace(QStringLiteral("start logical page ") + QString::number(n),
              QStringLiteral("impagina"));
        cl_logical_page& page = job.page(n);
        page.reset_print_state();
        make_current(n);
        cl_sezione* main = page.section(1);
        // A logical page passed over here reads no records and takes no physical numbers; its
        // store stays empty, which later steps test for.
        if (!main || main->dont_print)
            continue;
        reset_page_values(page);
        cl_print_chain chain;
        chain.cancel = cancel;
        if (progress) {
            progress->set_phase(progress_phase::reading, n, main->record_name, 0);
            chain.on_record = [progress](const QString& name) { progress->count_record(name); };
        }
        read_records(page, *main, chain);
        // Counted now, because composition takes the snapshots off the list.
        total += int(chain.list.size());
        // Without records there is no physical page. The user is told only if the logical page
        // asks for it, and the run goes on with the next one.
        if (chain.list.empty()) {
            if (g_.page_info[n].message_if_not_printed) {
                QString text = QStringLiteral("Pagina non stampata perchè vuota");
                if (g_.logical_page_count > 1)
                    text = g_.page_info[n].description + crlf + crlf + text;
                show_message(text, job_caption(), mb::icon_information);
            }
            continue;
        }
        for (int s = 1; s <= page.section_count; ++s)
            if (cl_sezione* sec = page.section(s))
                prepare_print_table(page, *sec);
        page.physical_page_count = 0;
        page_composer composer(job, page, n, chain.list);
        composer.cancel = cancel;
        composer.record_script = [](cl_sezione& section) { run_start_record_sql(section); };
        // The number of this logical page's first physical page, handed to each compose call: 3
        // when two pages exist already. It is taken before the loop because the highest number
        // grows with the pages composed.
        const int first = job.highest_physical_page() + 1;
        // The composer consumes the same list, so an empty list ends the logical page. The second
        // condition asks for at least one physical page.
        while (!chain.list.empty() || page.physical_page_count == 0) {
            if (cancelled())
                abandon();
            const int number = job.highest_physical_page() + 1;
            // Page max_pages itself is still composed; the one after it abandons the whole
            // pagination, not just this logical page.
            if (number > cl_section_print_objects::max_pages) {
                show_message(QStringLiteral("Troppe pagine - max ") +
                                 QString::number(cl_section_print_objects::max_pages),
                             g_.application_title, mb::icon_error);
                abandon();
            }
            job.set_current_physical_page(number);
            if (progress)
                progress->set_phase(progress_phase::formatting, n, QString(), 0, number);
            cl_print_page composed(number);
            ++page.physical_page_count;
            composer.compose(composed, first);
            // The store packs the page as it stands, so it is added only when composition is
            // complete.
            pages_[n].add(composed);
        }
    }
    // Catches a cancel that came during the last page, before the result counts as complete.
    if (cancelled())
        abandon();
    build_index();
    return true;
}

// A scripts function set on the job replaces the report's own scripts, the opening ones (pre) as
// well as the closing ones.
void report_print_run::run_scripts(bool pre) {
    if (ctx_.job.print.scripts)
        ctx_.job.print.scripts(pre);
    else
        run_report_scripts(pre ? report_scripts::pre : report_scripts::post);
}

// The closing scripts show their own failures; one that reaches here unshown is shown as
// theirs. Either way the run goes on.
void report_print_run::run_closing_scripts() {
    try {
        run_scripts(false);
    } catch (const Abandon&) {
        // Already shown (or cancelled by the user).
    } catch (const Error&) {
        show_error(QStringLiteral("Errore durante l'esecuzione d'uno script SQL conclusivo"),
                   job_caption());
    }
}

// Runs paginate_steps with the report made current, a progress window open and the data layer able
// to see a cancel. Earlier pages are dropped at the start and partial ones after a failure, so
// drawing finds either a complete set or none. The result is true only when there is at least one
// page.
bool report_print_run::paginate(bool with_questions) {
    const current_report_scope scope(g_);
    for (auto& list : pages_)
        list.clear();
    page_count_ = 0;
    debug_log_open();
    trace(QStringLiteral("start"), QStringLiteral("impagina"));
    int total = 0;
    bool ok = false;
    // The pagination opens the job's progress window unless the caller has one open.
    std::optional<print_progress> opened;
    if (!job_progress(ctx_.job_index))
        opened.emplace(ctx_.job_index, 0);
    data_run_hooks hooks;
    hooks.cancel_requested = [this] { return cancelled(); };
    // The hooks set before are kept and put back on every way out, so that an enclosing operation
    // gets its own cancel test again.
    const data_run_hooks previous = set_data_run_hooks(hooks);
    // Refers to previous and must be declared after it: locals are destroyed in reverse order, so
    // previous still exists when the destructor runs.
    struct restore_hooks {
        const data_run_hooks& previous;
        ~restore_hooks() { set_data_run_hooks(previous); }
    } restore{previous};
    try {
        ok = paginate_steps(with_questions, total);
    } catch (const Abandon&) {
        // The step that stopped has shown why (or the user cancelled).
    } catch (const Error&) {
        show_error(QStringLiteral("Errore durante l'impaginazione"), job_caption());
    }
    if (!ok) {
        for (auto& list : pages_)
            list.clear();
        // Asked before the window is closed below, since cancelled() reads the job's progress.
        if (cancelled())
            ctx_.job.print.status = print_status::cancelled;
        // The failure message belongs to whoever opened the window. With a caller's window open,
        // only the false result tells of the failure.
        if (opened) {
            opened.reset();
            show_message(QStringLiteral("Stampa fallita"), job_caption(), mb::icon_error);
        }
        return false;
    }
    run_closing_scripts();
    debug_log_close();
    opened.reset();
    records_read_ = total;
    // Pages are numbered from 1 as highest plus one, so the highest number is also the count.
    page_count_ = ctx_.job.highest_physical_page();
    // Nothing failed here, but each logical page was passed over or had no records, so there is
    // nothing to draw.
    if (page_count_ == 0) {
        show_message(QStringLiteral("Nessuna pagina da stampare"), job_caption(),
                     mb::icon_information);
        return false;
    }
    ctx_.job.print.status = print_status::done;
    ++paginations_;
    current_logical_page = 0;
    // The starting page is shown first if it has pages, otherwise the first logical page that has
    // some: with start 2 empty and 1 and 3 filled, page 1. The comparison with the page count
    // comes first so that the store is looked up only for an existing logical page.
    if (starting_logical_page <= g_.logical_page_count && !pages_[starting_logical_page].empty())
        current_logical_page = starting_logical_page;
    for (int n = 1; n <= g_.logical_page_count && !current_logical_page; ++n)
        if (!pages_[n].empty())
            current_logical_page = n;
    // At least one store is filled at this point, so the search above has found a page and
    // first_number has one to read.
    current_physical_page = pages_[current_logical_page].first_number();
    trace(QStringLiteral("end"), QStringLiteral("impagina"));
    return true;
}

// Compares the number with the first and last of each store: with pages 1 to 3 and 4 to 6, number
// 5 gives 2 and number 7 gives 0. Empty stores are ruled out first because they have no first or
// last number.
int report_print_run::logical_page_of(int physical) const {
    for (int n = 1; n <= g_.logical_page_count; ++n)
        if (!pages_[n].empty() && pages_[n].last_number() >= physical &&
            pages_[n].first_number() <= physical)
            return n;
    return 0;
}

// The pointer leads into unpacked_, a single page reused by the calls, so it must not be kept
// across another call that finds a page. An unknown number gives null.
const cl_print_page* report_print_run::physical_page(int number) const {
    const int n = logical_page_of(number);
    if (!n)
        return nullptr;
    const page_store& store = pages_[n];
    for (std::size_t i = 0; i < store.size(); ++i)
        if (store.number_at(i) == number) {
            unpacked_ = store.at(i);
            return &*unpacked_;
        }
    return nullptr;
}

// Makes the page's logical page and its physical number current in the job and leaves them so; a
// caller that needs the former state has to put it back. A number without a page draws nothing and
// changes neither.
void report_print_run::draw(int number, const page_sink& sink) {
    const current_report_scope scope(g_);
    const cl_print_page* physical = physical_page(number);
    if (!physical)
        return;
    const int n = logical_page_of(number);
    make_current(n);
    ctx_.job.set_current_physical_page(number);
    render_page(ctx_.job.page(n), *physical, sink, &ctx_.job.print.object_printing);
}

QString report_print_run::page_tray(int logical) const {
    // On the alternative printer the report's tray is the alternative printer's.
    const QString report_tray = report_tray_in_use(g_);
    // The profile's tray counts if the profile uses a printer and names a tray. With device_mode 1
    // its printer must also be the report's main printer, whatever the letter case. In the other
    // cases the report's tray is used.
    const cl_print_profile& p = ctx_.job.page(logical).current_profile();
    if (p.uses_printer() && !p.profile_tray.isEmpty() &&
        (p.device_mode != 1 ||
         p.profile_printer.compare(g_.printer_main, Qt::CaseInsensitive) == 0))
        return p.profile_tray;
    return report_tray;
}

namespace {

// The bins of the trays met in one print: a tray the printer lacks is looked up (and
// reported) once, not per document.
class tray_bins {
public:
    explicit tray_bins(const Tglobale& g) : g_(g), report_tray_(report_tray_in_use(g)) {}

    int bin_of(const QString& tray_name) {
        const auto known = bins_.find(tray_name);
        if (known != bins_.end())
            return known->second;
        int bin = report_tray_number(tray_name, &g_);
        // A tray the printer has not got falls back once to the report's own tray.
        if (bin < 0 && !report_tray_.isEmpty() &&
            tray_name.compare(report_tray_, Qt::CaseInsensitive) != 0)
            bin = tray_number_of(report_printer_in_use(g_), report_tray_);
        // A negative result is remembered too, so a tray that was not found is not searched for
        // again.
        bins_[tray_name] = bin;
        return bin;
    }

private:
    const Tglobale& g_;
    QString report_tray_;
    std::map<QString, int> bins_;
};

// A text-only report writes its lines through the page buffer, in the report's font.
std::unique_ptr<text_page> printer_text_page(const Tglobale& g, TPrinter& printer) {
    // The drawing function keeps references to the printer and the report's context, so both must
    // outlive the text page.
    return std::make_unique<text_page>(
        g.textmode_columns, g.textmode_rows, g.textmode_font,
        [&printer, &g](const QStringList& lines, const QFont& font) {
            QPainter& painter = printer.GetCanvas().painter();
            painter.save();
            painter.setFont(font);
            // The row height follows textmode_lpi when it is above zero, otherwise the font's own
            // line spacing as measured on the printer.
            const int height = g.textmode_lpi > 0
                                   ? cm_to_printer_y(textmode_line_height_cm(g.textmode_lpi))
                                   : int(QFontMetricsF(font, painter.device()).lineSpacing());
            // drawText takes the baseline, not the top of the text. With a height of 50 and an
            // ascent of 40 the lines are drawn at 40, 90 and 140.
            const int ascent = int(QFontMetricsF(font, painter.device()).ascent());
            for (int i = 0; i < lines.size(); ++i)
                painter.drawText(0, i * height + ascent, lines[i]);
            painter.restore();
        });
}

} // namespace

// Where the documents of one print stand: a new document starts when the orientation or
// the tray changes.
struct report_print_run::range_output {
    TPrinter& printer;
    // Set only when the report or a page of the range names a tray; without it only the
    // orientation is set on the printer.
    std::optional<tray_bins> trays{};
    // Set only for a text-mode report.
    std::unique_ptr<text_page> text{};
    bool started = false;
    bool landscape = false;
    // Tells a cancel from a failure in the final status, as both arrive as an exception.
    bool user_cancel = false;
    QString tray{};
    // Number of the current document, from 1; it is recorded with each printed page.
    int document = 0;
};

void report_print_run::start_print_job(TPrinter& printer) {
    misure().read_printer(printer);
    ctx_.job.print.status = print_status::printing;
    printer.Title = QFileInfo(g_.file_name).fileName();
    // A repeated print carries its run number, which print() has raised already: the first repeat
    // ends in "(2)".
    if (mode == print_window_mode::without_dialog)
        printer.Title +=
            QStringLiteral(" (") + QString::number(ctx_.job.print.run_memory.run) + QLatin1Char(')');
}

// The report's own tray is enough for a yes; otherwise the pages' profiles are searched until one
// names a tray.
bool report_print_run::range_uses_trays(int first, int last) const {
    bool trays = !report_tray_in_use(g_).isEmpty();
    for (int p = first; p <= last && !trays; ++p)
        trays = !ctx_.job.page(logical_page_of(p)).current_profile().profile_tray.isEmpty();
    return trays;
}

// Two upright pages followed by a landscape one make two documents: BeginDoc for the first page,
// NewPage for the second, then EndDoc and BeginDoc for the third.
void report_print_run::start_document_or_page(range_output& out, bool landscape,
                                              const QString& tray) {
    TPrinter& printer = out.printer;
    // out still describes the page before; print_one_page stores the new orientation and tray only
    // after this call, otherwise no change would be seen.
    if (out.started && landscape == out.landscape && tray == out.tray) {
        printer.NewPage();
        return;
    }
    // Orientation and tray are set between documents, so the open one has to end first.
    if (out.started)
        printer.EndDoc();
    if (out.trays) {
        if (!apply_orientation_and_tray(printer, landscape, out.trays->bin_of(tray)))
            abandon();
    } else {
        printer.SetOrientation(landscape);
    }
    printer.BeginDoc();
    out.started = true;
    ++out.document;
}

void report_print_run::print_one_page(range_output& out, int p) {
    if (cancelled()) {
        // Raised before the exception leaves, so that end() reports a cancelled print and not a
        // failed one.
        out.user_cancel = true;
        abandon();
    }
    const int n = logical_page_of(p);
    const bool landscape = ctx_.job.page(n).landscape;
    // With no trays in the range the name stays empty for each page, and only the orientation can
    // start a new document.
    const QString tray = out.trays ? page_tray(n) : QString();
    start_document_or_page(out, landscape, tray);
    out.landscape = landscape;
    out.tray = tray;
    QPainter& painter = out.printer.GetCanvas().painter();
    if (out.text) {
        out.text->start_page();
        draw(p, printer_sink(painter, out.text.get()));
        out.text->flush();
    } else {
        draw(p, printer_sink(painter));
    }
    // Recorded once the page is drawn; with several copies the same page gets an entry for each.
    printed_.push_back({p, landscape, out.document});
    if (print_progress* progress = job_progress(ctx_.job_index))
        progress->step();
}

bool report_print_run::print_range(int first, int last, int copies) {
    range_print print(*this, first, last, copies);
    // next() gives false at the end of the range and after a failure alike; finish() tells the two
    // apart.
    while (print.next()) {
    }
    return print.finish();
}

report_print_run::range_print::range_print(report_print_run& run, int first, int last,
                                           int copies)
    : run_(run), saved_logical_(run.ctx_.job.current_page_index) {
    const current_report_scope scope(run_.g_);
    // Of 10 pages, the range 8 to 20 becomes 8 to 10, and 5 to 3 becomes 5 to 5. The max with 1
    // keeps the bounds in order for std::clamp when there are no pages.
    first = std::clamp(first, 1, std::max(run_.page_count_, 1));
    last_ = std::clamp(last, first, std::max(run_.page_count_, 1));
    copies_ = std::max(copies, 1);
    page_ = first;
    run_.printed_.clear();
    TPrinter& printer = run_.ctx_.printer;
    run_.start_print_job(printer);
    out_ = std::make_unique<range_output>(range_output{.printer = printer});
    if (run_.range_uses_trays(first, last_))
        out_->trays.emplace(run_.g_);
    if (run_.g_.textmode_report)
        out_->text = printer_text_page(run_.g_, printer);
    // The window counts copies as steps: pages 2 to 4 printed twice make 6.
    if (!job_progress(run_.ctx_.job_index))
        opened_ = std::make_unique<print_progress>(run_.ctx_.job_index,
                                                   (last_ - first + 1) * copies_);
}

// Covers a print given up before finish(): the open document is aborted and the logical page from
// before is made current again, without a message.
report_print_run::range_print::~range_print() {
    if (finished_)
        return;
    abort_document();
    run_.make_current(saved_logical_);
}

void report_print_run::range_print::abort_document() {
    // Nothing thrown may leave here, as the destructor calls this too.
    try {
        if (out_->printer.Printing())
            out_->printer.Abort();
    } catch (...) {
        // The abort's own failure is ignored: the print's failure is the one reported.
    }
}

// Runs one piece of the print and turns an exception into state: the document is aborted, the
// print marked as failed and ended, and false returned. An Abandon adds no error text of its own,
// while other exceptions are shown as a printing error.
template <class F> bool report_print_run::range_print::step(F&& f) {
    try {
        f();
        return true;
    } catch (const Abandon&) {
        abort_document();
    } catch (const std::exception&) {
        abort_document();
        show_error(QStringLiteral("Errore durante la stampa"), job_caption());
    }
    // Set before end(), which reads it to choose the status and the message.
    failed_ = true;
    end();
    return false;
}

// Prints one copy of one page, so a caller can do other work between pages. It gives false once
// the range is done or the print has failed.
bool report_print_run::range_print::next() {
    if (finished_ || page_ > last_)
        return false;
    const current_report_scope scope(run_.g_);
    // Copies are not collated: each page is printed copies times in a row.
    if (!step([this] { run_.print_one_page(*out_, page_); }))
        return false;
    // With two copies, pages 1 and 2 come out as 1, 1, 2, 2.
    if (++copy_ > copies_) {
        copy_ = 1;
        ++page_;
    }
    return true;
}

// Closes the document and gives the result of the whole print; a further call only repeats that
// result.
bool report_print_run::range_print::finish() {
    if (finished_)
        return !failed_;
    const current_report_scope scope(run_.g_);
    // Ending the document can fail as well, so it goes through step like a page.
    const bool ended = step([this] {
        if (print_progress* progress = job_progress(run_.ctx_.job_index))
            progress->closing(false);
        if (out_->started)
            out_->printer.EndDoc();
        // After a landscape last page the printer is set back to upright, once the document is
        // closed.
        if (out_->landscape)
            out_->printer.SetOrientation(false);
    });
    // After a failure step has called end() already; calling it again would show the message
    // twice.
    if (ended)
        end();
    return !failed_;
}

void report_print_run::range_print::end() {
    finished_ = true;
    opened_.reset();
    if (failed_) {
        run_.ctx_.job.print.status =
            out_->user_cancel ? print_status::cancelled : print_status::failed;
        show_message(QStringLiteral("Stampa interrotta"), job_caption(), mb::icon_error);
    } else {
        run_.ctx_.job.print.status = print_status::done;
    }
    // Drawing has moved the job to the logical pages printed; this puts back the one that was
    // current before.
    run_.make_current(saved_logical_);
}

// Measures the printer first, then fits the pages to it and composes them again, without asking
// the questions a second time.
bool report_print_run::paginate_for_printer() {
    misure().read_printer(ctx_.printer);
    g_.resize_pages_to_printer(false);
    return paginate(false);
}

// An empty result means that print() goes on with the range and copies written to the arguments. A
// value means that all is done or given up, and print() returns it as it is.
std::optional<bool> report_print_run::print_with_dialog(int& first, int& last, int& copies) {
    PrintDialogArgs args;
    args.mode = mode == print_window_mode::preview ? 0 : print_mode::print;
    args.first_page = current_physical_page;
    args.last_page = current_physical_page;
    args.current_page = current_physical_page;
    args.page_count = page_count_;
    args.copies = copies;
    args.printer = &ctx_.printer;
    // Only logical pages with physical pages are offered, as an empty store has no first and last
    // number.
    for (int n = 1; n <= g_.logical_page_count; ++n)
        if (!pages_[n].empty())
            args.logical_pages.push_back(
                {g_.page_info[n].description, pages_[n].first_number(), pages_[n].last_number()});
    // Taken before the dialog, which selects the chosen printer on this same object.
    const printer_setup before = current_printer_setup(ctx_.printer);
    const bool confirmed = print_dialog(args, &g_);
    // The pages were made for the printer the dialog opened with.
    if ((confirmed || args.applied) && current_printer_setup(ctx_.printer) != before && !paginate_for_printer())
        return false;
    // A choice that was only applied ends here: the pages fit the new setup, but nothing is
    // printed.
    if (!confirmed)
        return false;
    if (mode != print_window_mode::preview && !(args.mode & print_mode::print)) {
        // "Anteprima di stampa": the window shows the pages instead of printing them.
        mode = print_window_mode::preview;
        return false;
    }
    // The range was chosen before a possible new pagination, which can change the number of pages;
    // print_range and save_images limit it to those that exist.
    first = args.first_page;
    last = args.last_page;
    copies = args.copies;
    if (args.image_output || args.email) {
        // For e-mail the target is an address, so the file name comes from the report; otherwise
        // the target is the file itself, or the report's name when it is empty.
        const QString recipient = args.email ? args.target : QString();
        const QString chosen =
            args.email || args.target.isEmpty() ? g_.image_file_name(true) : args.target;
        return save_images(first, last, chosen, args.image_percent, args.email, recipient);
    }
    return std::nullopt;
}

bool report_print_run::print() {
    const current_report_scope scope(g_);
    // Kept from before the dialog, so that a change of paper can be seen afterwards.
    const int paper_height = misure().printer_paper_height;
    print_run_memory& memory = ctx_.job.print.run_memory;
    int first = 1, last = page_count_, copies = std::max(g_.numero_copie_default, 1);
    // Only a repeated print goes without the dialog; every other print asks.
    if (mode == print_window_mode::without_dialog) {
        // A repeat takes the whole report, whatever range was printed last, and reuses only the
        // remembered number of copies, or the report's default when none is remembered.
        ++memory.run;
        if (memory.copies > 0)
            copies = memory.copies;
    } else {
        memory.run = 1;
        if (const std::optional<bool> ended = print_with_dialog(first, last, copies))
            return *ended;
    }
    memory.first_page = first;
    memory.last_page = last;
    memory.copies = copies;
    // Another paper resizes pages that follow the paper (unless the dialog's choice made
    // them again already).
    misure().read_printer(ctx_.printer);
    if (g_.autosize_page && paper_height != 0 && misure().printer_paper_height != paper_height &&
        g_.paper_height != misure().printer_paper_height) {
        g_.resize_pages_to_printer(false);
        if (!paginate(false))
            return false;
    }
    return print_range(first, last, copies);
}

// Writes one image for each page of the range and either mails the files or lists them to the
// user. A cancel and a failed write end it the same way, with a message and false.
bool report_print_run::save_images(int first, int last, const QString& chosen, int percent,
                                   bool email, const QString& recipient) {
    const current_report_scope scope(g_);
    first = std::clamp(first, 1, std::max(page_count_, 1));
    last = std::clamp(last, first, std::max(page_count_, 1));
    QStringList written;
    bool stopped = false;
    std::optional<print_progress> opened;
    if (!job_progress(ctx_.job_index))
        opened.emplace(ctx_.job_index, last - first + 1);
    for (int p = first; p <= last && !stopped; ++p) {
        if (cancelled()) {
            stopped = true;
            break;
        }
        QString file = page_image_file_name(chosen, p, last);
        // Images for e-mail go to the process's private folder and are deleted at exit.
        if (email) {
            file = temporary_folder() + QLatin1Char('/') + QFileInfo(file).fileName();
            // Registered before it is written, so a file that is left half written is deleted at
            // exit as well.
            register_temporary_file(file);
        }
        const bool ok = save_page_image(*this, p, file, percent, g_.jpeg_compression_quality);
        if (!ok)
            stopped = true;
        else
            written << file;
        if (print_progress* progress = job_progress(ctx_.job_index))
            progress->step();
    }
    if (print_progress* progress = job_progress(ctx_.job_index); progress && !stopped)
        progress->closing(email);
    opened.reset();
    // Files saved before the stop stay where they are, though they are not listed.
    if (stopped) {
        show_message(QStringLiteral("Operazione interrotta"), job_caption(), mb::icon_information);
        return false;
    }
    if (email)
        return send_page_images(written, recipient, mode != print_window_mode::without_dialog);
    show_message(QStringLiteral("Report salvato su") + crlf + written.join(crlf), job_caption(),
                 mb::icon_information);
    return true;
}

// Builds a tree of records from the placed sections, in the order in which they lie on the pages.
// Sections count if they have a codice_record, and the main section only if it also has an SQL
// statement.
void report_print_run::build_index() {
    index.clear();
    if (!g_.create_index)
        return;
    for (int n = 1; n <= g_.logical_page_count; ++n) {
        if (pages_[n].empty())
            continue;
        index_node root;
        root.text = g_.page_info[n].description;
        root.logical_page = n;
        cl_logical_page& page = ctx_.job.page(n);
        const bool main_has_sql = !page.section(1)->sql_select.join(QString()).trimmed().isEmpty();
        std::vector<index_node*> open{&root};
        // Runs parallel to open, with one level for each open node; the root has level 0, below
        // the section numbers.
        std::vector<int> levels{0};
        // A record reprinted on the next page keeps its instance id: one node, where it starts.
        std::set<int> listed;
        for (std::size_t i = 0; i < pages_[n].size(); ++i) {
            const cl_print_page p = pages_[n].at(i);
            for (const cl_print_section& s : p.placed) {
                const cl_sezione* sec = page.section(s.section);
                if (!sec || sec->codice_record.isEmpty() || (s.section == 1 && !main_has_sql) ||
                    !listed.insert(s.instance_id).second)
                    continue;
                // Closes nodes of the same or a higher section number, so a node hangs under the
                // nearest lower one. Sections 1, 2, 2, 1 give two top nodes, the first with two
                // children.
                while (levels.size() > 1 && levels.back() >= s.section) {
                    levels.pop_back();
                    open.pop_back();
                }
                index_node node;
                node.text =
                    s.group_key.isEmpty() ? QStringLiteral("(nessuna descrizione)") : s.group_key;
                node.logical_page = n;
                node.instance_id = s.instance_id;
                // Adding a child may move its siblings in memory. No pointer in open leads to one
                // of them, because the loop above has closed them and the parent is the last open
                // node.
                open.back()->children.push_back(node);
                open.push_back(&open.back()->children.back());
                levels.push_back(s.section);
            }
        }
        // With a single logical page the root would only wrap the whole tree, so its children
        // become the top level.
        if (g_.logical_page_count > 1)
            index.push_back(std::move(root));
        else
            for (index_node& c : root.children)
                index.push_back(std::move(c));
    }
}

// Drops the pages and puts the job back on the logical page the run started from, with no physical
// page current. Drawing needs a new pagination after this.
void report_print_run::close() {
    const current_report_scope scope(g_);
    for (auto& list : pages_)
        list.clear();
    page_count_ = 0;
    make_current(starting_logical_page);
    ctx_.job.set_current_physical_page(0);
}

} // namespace morv
