#pragma once
// The global context: the one object that holds the open report, its settings, its
// connections and its twelve logical-page descriptors. One exists per job; one of them is
// the current one (in the designer the only one).

#include "db_connection.h"
#include "logical_page_info.h"
#include "one_based.h"
#include "report_settings.h"
#include "report_view.h"

#include "support/debug_log.h"

#include <QStringList>

#include <exception>
#include <functional>
#include <memory>

namespace morv {

class cl_job;

// Start-up decided that the process ends here, with this exit code.
class process_end : public std::exception {
public:
    explicit process_end(int code) : code_(code) {}
    int code() const { return code_; }
    const char* what() const noexcept override { return "process end"; }

private:
    int code_;
};

enum class globale_host { designer, runtime };

class Tglobale : public report_settings {
public:
    static constexpr int report_file_version = 571;
    static inline const QString file_filter = QStringLiteral("Files di Morvane (*.MRV)|*.MRV");
    static inline const QString default_extension = QStringLiteral("MRV");

    // Runs start-up up to the selection of logical page 1. In the designer a missing
    // printer or screen ends the process (process_end).
    explicit Tglobale(globale_host host, report_view* designer = nullptr);
    ~Tglobale();
    Tglobale(const Tglobale&) = delete;
    Tglobale& operator=(const Tglobale&) = delete;

    // The designer's remaining start-up: key hook, command line, the named file.
    void start_designer(const QStringList& arguments);
    // Shut-down; runs once (the destructor runs it when nobody did).
    void shut_down();

    globale_host host;
    // The job this report belongs to (the current job when it was created): its pages.
    int job_index = 0;
    cl_job& job() const;
    QString file_name;
    bool modified = false;
    int report_version = report_file_version;
    bool loading = false;
    bool resizing = false;
    bool external_too_old = false;
    one_based<cl_logical_page_info, 12> page_info;
    report_view* designer = nullptr;
    bool system_operator = false;
    QString operator_name;
    QString change_notes;
    bool dont_write_version = false;
    QStringList save_history;
    QStringList remarks;
    QString help_file = QStringLiteral("morvane.hlp");
    QString application_title = QStringLiteral("MORVANE");

    std::unique_ptr<db_connection> db_morvane;
    std::unique_ptr<db_connection> xdb_common;

    void set_modified(bool flag);
    void set_file_name(const QString& name);

    // Reading and writing report files.
    bool load_report(const QString& name, const QString& substitutions);
    bool save_report(const QString& name);
    // Closes the report for a new one; false when the user cancelled or the save failed.
    bool close_report();
    bool select_report_printer(const QString& name);
    QString image_file_name(bool substitute) const;
    QString save_signature_line(bool force);
    void resize_pages_to_printer(bool ask);

    // Logical pages.
    void select_logical_page(int index, bool refresh_designer, bool force);
    void add_logical_page();
    void delete_logical_page();
    QString logical_page_title(int n) const;

    // The application's key hook: Ctrl+Shift+Alt+S outside system-operator mode asks the
    // designer for the operator's password. Returns true when the key was consumed.
    bool key_hook(int key, bool ctrl, bool shift, bool alt, bool auto_repeat);

    // The command line; returns the file to open (empty when none).
    QString read_command_line(const QStringList& arguments);

    // Reads the printer's paper height again and whether the pages follow it.
    void reset_measures();

    // After the page height of logical page p changed by delta hundredths of a centimetre:
    // the objects anchored to the bottom (or below an auto-sized section 2) move with it
    // and an auto-sized section 2 grows or shrinks by it.
    void follow_page_height(int page, int delta);

    // What the debug log reads of this report while it is the current one.
    const DebugLogContext* debug_log_context() const { return &debug_log_facts_; }

private:
    // What the debug log reads of this report.
    class debug_log_facts : public DebugLogContext {
    public:
        explicit debug_log_facts(const Tglobale& g) : g_(g) {}
        bool sql_debug() const override { return g_.sql_debug; }
        bool log_all_events() const override { return g_.log_all_events; }
        QString report_file_name() const override { return g_.file_name; }
        int logical_page_count() const override { return g_.logical_page_count; }
        int current_logical_page() const override;

    private:
        const Tglobale& g_;
    };
    debug_log_facts debug_log_facts_{*this};

    void create_main_sections();
    void resize_page(int page, int delta);
    void move_objects_for_resize(int page, int delta);
    void deselect_all();
    void clear_page(int page);
    // Puts the sections of page i in step with its number (their default names follow it).
    void renumber_page_sections(int page);
    bool shut_down_done_ = false;
};

// The current global context, while one exists.
Tglobale& globale();
Tglobale* globale_if_any();

// Makes a global context and its job the current ones while work for them runs, and puts
// back those that were: the code that reads "the current report" or "the current job"
// (objects, formulas, the data layer) then reads this report's. A print context opens one
// around each of its steps, so that two jobs can print side by side.
class current_report_scope {
public:
    explicit current_report_scope(Tglobale& g);
    current_report_scope(const current_report_scope&) = delete;
    current_report_scope& operator=(const current_report_scope&) = delete;
    ~current_report_scope();

private:
    Tglobale* previous_;
    int previous_job_;
};

// Reads and writes report files for the global context. The report-file module installs
// the real one; until then reading and writing say the format is not available.
class report_file_format {
public:
    virtual ~report_file_format() = default;
    virtual void read(Tglobale& g, const QString& path, const QString& substitutions) = 0;
    virtual void write(Tglobale& g, const QString& path) = 0;
};
void set_report_file_format(std::unique_ptr<report_file_format> format);
report_file_format* installed_report_file_format();

// Selects the report's printer with its tray and fixed page size; the print layer
// installs it. Without it the printer port selects by name.
using report_printer_selector = std::function<bool(Tglobale& g, const QString& name)>;
void set_report_printer_selector(report_printer_selector f);

// "$" references of a text through section 1's substitution; the data layer installs it.
using substitution_function = std::function<QString(const QString&)>;
void set_section1_substitution(substitution_function f);

// The designer's start-up before the global context: job 1 "MORVANE", the measures, the
// installed printers.
void designer_process_startup();

} // namespace morv
