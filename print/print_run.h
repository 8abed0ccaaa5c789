#pragma once
// The pagination driver of the print window: paginates the report of the global context
// into physical pages and prints ranges of them. The preview (print_ui) shows them.

#include "page_renderer.h"
#include "print_section.h"

#include "model/one_based.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class QPainter;

namespace morv {

class TPrinter;
class Tglobale;
class text_page_buffer;

// The job print status: 1 requested, 2 window ready, 3 printing, 4 failed,
// 5 cancelled by the user, 6 done.
namespace print_status {
inline constexpr int requested = 1;
inline constexpr int ready = 2;
inline constexpr int printing = 3;
inline constexpr int failed = 4;
inline constexpr int cancelled = 5;
inline constexpr int done = 6;
} // namespace print_status
int job_print_status(int job);
void set_job_print_status(int job, int status);

// Kept between the prints of one job: the run counter, the last range and copies.
struct print_run_memory {
    int run = 0;
    int first_page = 1;
    int last_page = 1;
    int copies = 0;
};
// The memory of a job's prints; another job starts with its own.
print_run_memory& run_memory(int job);
// Forgets a job's memory (its slot is taken by a new job).
void forget_run_memory(int job);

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
public:
    report_print_run(Tglobale& g, int job_index);
    ~report_print_run();

    // 0 preview, 1 print with the dialog, 2 print without dialog.
    int mode = 0;
    // Polled before each logical page, record, entry and page: the job's progress window
    // was asked to stop (false when none is open).
    bool cancelled() const;

    // The pages of logical page n.
    std::vector<cl_print_page>& pages(int n) { return pages_[n]; }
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
    const cl_print_page* physical_page(int n) const;
    // Draws physical page n on a sink (see page_renderer.h).
    void draw(int n, const page_sink& sink);
    // Writes a range as image files (or e-mails them); false when stopped or failed.
    bool save_images(int first, int last, const QString& chosen, int percent, bool email,
                     const QString& recipient);
    // The report's opening (pre) and closing scripts; the data layer installs them.
    static std::function<void(bool pre)>& report_scripts();
    // Prints a range with uncollated copies; false on failure or cancellation.
    bool print_range(int first, int last, int copies);
    // Prints as the mode says (the dialog in modes 0 and 1, every page in mode 2). When the
    // user asks for the preview in the dialog, mode becomes 0 and nothing prints.
    bool print();
    // Counts the paginations that made pages, so that a window can tell its pages changed.
    int pagination_count() const { return paginations_; }
    const std::vector<printed_page>& printed() const { return printed_; }
    // Ends the run: the report transaction and the page lists.
    void close();

private:
    bool paginate_steps(bool with_questions, int& total_pages);
    void prepare_variables(bool with_questions);
    void run_closing_scripts();
    void build_index();
    QString page_tray(int logical) const;
    // The steps of print_range.
    struct range_output;
    void start_print_job(TPrinter& printer);
    bool range_uses_trays(int first, int last) const;
    void print_pages(range_output& out, int first, int last, int copies);
    void print_one_page(range_output& out, int physical);
    void start_document_or_page(range_output& out, bool landscape, const QString& tray);
    bool paginate_for_printer();
    // Asks the print dialog; nothing when the chosen range is to be printed, else the
    // outcome of what the dialog chose instead (preview, apply, images, cancel).
    std::optional<bool> print_with_dialog(int& first, int& last, int& copies);

    Tglobale& g_;
    int job_index_;
    one_based<std::vector<cl_print_page>, 12> pages_;
    int page_count_ = 0;
    int records_read_ = 0;
    int paginations_ = 0;
    std::vector<printed_page> printed_;
};

} // namespace morv
