#pragma once
// The progress of a job's print: the phase, the record and page counters and the user's
// request to stop. The job's progress is open while a print or a label run works; a
// window (print_ui), the terminal (mrvprint) or a test script shows it through the typed
// port progress_window_request. Every long loop polls print_cancel_requested(), which
// also keeps the window alive.

#include "support/interaction.h"

#include <QString>

#include <memory>

namespace morv {

namespace progress_phase {
inline constexpr int none = 0;
inline constexpr int preparing = 1;  // "preparazione stampa"
inline constexpr int reading = 2;    // "lettura dati"
inline constexpr int formatting = 3; // "formattazione"
} // namespace progress_phase

enum class progress_kind { print, labels };

// What the progress window shows and the flag it sets.
struct progress_state {
    progress_kind kind = progress_kind::print;
    QString caption;
    QString line1;
    QString line2;
    // The bottom line: the current printer's name in lower case.
    QString printer;
    int phase = progress_phase::none;
    int records = 0;
    // Pages (print) or labels (label run) done so far and their total (0: unknown).
    int done = 0;
    int total = 0;
    // Set once the user confirmed "Vuoi interrompere la stampa?" (or a signal asked).
    bool cancel_requested = false;
};

// A shown progress: it redraws the state's lines and, when polled, lets the user act
// (the window processes its pending events; the terminal looks at its signals).
class progress_view {
public:
    virtual ~progress_view() = default;
    virtual void refresh() = 0;
    virtual void poll() = 0;
};

// The port: the window for a progress. The state stays the job's; the view borrows it and
// may set cancel_requested. No window installed: the progress runs unseen.
struct progress_window_request : window_request {
    explicit progress_window_request(progress_state& s) : state(s) {}
    progress_state& state;
    std::unique_ptr<progress_view> view; // out
};

// The progress of one job, open for its lifetime (RAII): opening registers it as the job's
// progress, closing forgets it and closes the window.
class print_progress {
public:
    // Print mode with the number of pages to print (0 while paginating).
    print_progress(int job, int total_pages);
    // Label mode.
    print_progress(int job, progress_kind kind);
    ~print_progress();
    print_progress(const print_progress&) = delete;
    print_progress& operator=(const print_progress&) = delete;

    // A phase line of a logical page: logical is its number, record_name the counting
    // section's (reading), records the count so far, page the physical page (formatting).
    void set_phase(int phase, int logical, const QString& record_name = {}, int records = 0,
                   int page = 0);
    void count_record(const QString& record_name);
    void set_line1(const QString& text);
    void set_line2(const QString& text);
    // One more page printed ("pagina i di n") or label printed ("ho stampato n etichette").
    void step();
    // After the last page: "fase di chiusura stampa", or "preparazione e-mail".
    void closing(bool email);
    // A new number of pages to print (a print after the pagination).
    void set_total(int total);

    // Polls the window; true once the user asked to stop.
    bool cancelled();
    // Asks to stop without a question (a signal, the host).
    void cancel();
    int job() const { return job_; }
    const progress_state& state() const { return state_; }

private:
    void open();
    void refresh();

    int job_;
    progress_state state_;
    int logical_ = 0;
    QString record_name_;
    std::unique_ptr<progress_view> view_;
    print_progress* previous_ = nullptr;
};

// The job's open progress; null when none is open.
print_progress* job_progress(int job);
// The current job's open progress; null when none is open.
print_progress* current_progress();

// The one call every long loop polls: true when the user asked the current job's print
// to stop. Keeps the progress window alive; false when no progress is open.
bool print_cancel_requested();
// Asks the current job's print to stop (no question); false when no progress is open.
bool request_print_cancel();

// The phase texts: "preparazione stampa", "lettura dati", "formattazione".
QString progress_phase_text(int phase);
// The caption of the progress window for a job title ("MORVANE - fase di stampa" in print
// mode).
QString progress_caption(progress_kind kind, const QString& job_title);

} // namespace morv
