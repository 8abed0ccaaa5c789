#pragma once
// The pagination driver of the print window: paginates the report of the global context
// into physical pages and prints ranges of them. The preview (print_ui) shows them.

#include "page_renderer.h"
#include "page_store.h"
#include "print_context.h"
#include "print_section.h"

#include "model/jobs.h"
#include "model/one_based.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QPainter;

namespace morv {

class TPrinter;
class Tglobale;
class print_progress;
class text_page_buffer;

// One node of the index tree.
struct index_node {
    QString text;
    int logical_page = 0;
    int instance_id = 0; // 0 for a logical page's root
    std::vector<index_node> children;
};

// What a print sends to the printer: one entry per page printed, in order (for tests and
// the closing note).
struct printed_page {
    int physical_page = 0;
    bool landscape = false;
    int document = 0;
};

class report_print_run {
    // Where the documents of one print stand.
    struct range_output;

public:
    explicit report_print_run(const print_context& context);
    // The job at job_index of the job table, on the process-wide printer.
    report_print_run(Tglobale& g, int job_index);
    ~report_print_run();

    const print_context& context() const { return ctx_; }

    print_window_mode mode = print_window_mode::preview;
    // Polled before each logical page, record, entry and page: the job's progress window
    // was asked to stop (false when none is open).
    bool cancelled() const;

    // The pages of logical page n.
    const page_store& pages(int n) const { return pages_[n]; }
    int page_count() const { return page_count_; }
    // Snapshots read by the last pagination (records of every section).
    int records_read() const { return records_read_; }
    int current_logical_page = 1;
    int current_physical_page = 0;
    int starting_logical_page = 1;
    std::vector<index_node> index;

    // Paginates; false when it failed or produced nothing (the message was shown).
    bool paginate(bool with_questions);
    // The logical page of physical page n (0 when none).
    int logical_page_of(int physical) const;
    // Physical page n unpacked; the page stays valid until the next call (none: null).
    const cl_print_page* physical_page(int n) const;
    // Draws physical page n on a sink (see page_renderer.h).
    void draw(int n, const page_sink& sink);
    // Writes a range as image files (or e-mails them); false when stopped or failed.
    bool save_images(int first, int last, const QString& chosen, int percent, bool email,
                     const QString& recipient);
    // Prints a range with uncollated copies; false on failure or cancellation.
    bool print_range(int first, int last, int copies);

    // A range printed a page at a time: the caller decides what runs between two pages
    // (another job printing its own pages into its own document). print_range is one run
    // to its end.
    class range_print {
    public:
        range_print(report_print_run& run, int first, int last, int copies);
        // A print that was not finished is aborted quietly.
        ~range_print();
        range_print(const range_print&) = delete;
        range_print& operator=(const range_print&) = delete;
        // Prints the next page (each page copies times in a row); false when none is left
        // or the print failed (the failure was shown and the document aborted).
        bool next();
        // Ends the documents; true when every page was printed.
        bool finish();

    private:
        // Runs a step; a failure aborts the document, is shown and ends the print.
        template <class F> bool step(F&& f);
        void abort_document();
        void end();

        report_print_run& run_;
        std::unique_ptr<range_output> out_;
        std::unique_ptr<print_progress> opened_;
        int last_;
        int copies_;
        int page_;
        int copy_ = 1;
        int saved_logical_;
        bool failed_ = false;
        bool finished_ = false;
    };
    // Prints as the mode says (the dialog in the preview and with_dialog, every page
    // without_dialog). When the user asks for the preview in the dialog, mode becomes the
    // preview and nothing prints.
    bool print();
    // Counts the paginations that made pages, so that a window can tell its pages changed.
    int pagination_count() const { return paginations_; }
    const std::vector<printed_page>& printed() const { return printed_; }
    // Ends the run: the report transaction and the page lists.
    void close();

private:
    bool paginate_steps(bool with_questions, int& total_pages);
    void prepare_variables(bool with_questions);
    void run_scripts(bool pre);
    void run_closing_scripts();
    void make_current(int logical) { ctx_.job.current_page_index = logical; }
    void build_index();
    QString page_tray(int logical) const;
    // The steps of print_range.
    void start_print_job(TPrinter& printer);
    bool range_uses_trays(int first, int last) const;
    void print_one_page(range_output& out, int physical);
    void start_document_or_page(range_output& out, bool landscape, const QString& tray);
    bool paginate_for_printer();
    // Asks the print dialog; nothing when the chosen range is to be printed, else the
    // outcome of what the dialog chose instead (preview, apply, images, cancel).
    std::optional<bool> print_with_dialog(int& first, int& last, int& copies);

    print_context ctx_;
    Tglobale& g_;
    one_based<page_store, 12> pages_;
    mutable std::optional<cl_print_page> unpacked_;
    int page_count_ = 0;
    int records_read_ = 0;
    int paginations_ = 0;
    std::vector<printed_page> printed_;
};

} // namespace morv
