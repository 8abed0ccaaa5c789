#pragma once
// The print window "Stampa report", the preview of a paginated report: a page drawn at
// the zoom factor over a paper frame, the index panel and the page slider. F9 prints.

#include "print/open_print_window.h"
#include "print/print_ports.h"
#include "print/print_run.h"

#include <QDialog>

#include <memory>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QScrollArea;
class QSlider;
class QTreeWidget;
class QTreeWidgetItem;

namespace morv {

class Tglobale;

struct zoom_entry {
    double factor; // 0 for the fit modes
    QString name;
};
// Zoom indices 1..11: 20 % .. 300 %, "ADATTA ORIZZ", "ADATTA FINESTRA".
const zoom_entry& zoom_table(int index);

// The window's title: the report's path without ".MRV", " su " and the printer; in preview
// followed by the zoom name in brackets; lower-cased.
QString print_window_title(const QString& report_path, const QString& printer, bool preview,
                           const QString& zoom_name);

class Tdlg_print_report : public QDialog {
    Q_OBJECT
public:
    // Paginates with runtime questions; the window exists only when that succeeded
    // (created() tells).
    Tdlg_print_report(Tglobale& g, print_window_mode mode, int job_index,
                      QWidget* parent = nullptr);
    // Shows a run that was paginated already; the run stays the caller's, who closes it.
    Tdlg_print_report(Tglobale& g, report_print_run& run, QWidget* parent = nullptr);
    ~Tdlg_print_report() override;

    bool created() const { return created_; }
    report_print_run& run() { return *run_; }
    print_window_mode mode() const { return mode_; }

    int current_page() const { return current_page_; }
    void go_to_page(int n);
    int zoom_index() const { return zoom_index_; }
    double zoom_factor() const { return zoom_factor_; }
    void set_zoom(int index);
    void toggle_index();
    bool index_shown() const;
    // F6: the zoom choice "Fatture di zoom".
    void choose_zoom();
    // The page as shown (paper frame with the page drawn on it).
    const QImage& shown_image() const { return image_; }
    // Renders physical page n at a zoom factor, over its paper frame.
    QImage render_page(int n, double factor);
    // F2: the data of the page's main or detail section to a file.
    bool export_data();
    // Prints as the mode says; the job's status tells the outcome.
    bool print_now();
    QTreeWidget* index_tree() const { return index_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int result) override;

private:
    void build();
    // The pages of a paginated run, shown at the current zoom.
    void open_pages();
    // Slider, index and current page after a pagination.
    void show_pagination();
    // The keys of the window that its parts must not keep for themselves.
    static bool is_window_key(const QKeyEvent& event, bool in_page_field);
    // The zoom factor of the fit modes for the page shown.
    double fit_factor() const;
    void fill_index();
    void index_selected(QTreeWidgetItem* item);
    void render();
    void refresh_title();
    void page_typed();
    QSize paper_size_px(int logical, double factor) const;

    Tglobale& g_;
    print_window_mode mode_;
    int job_index_;
    std::unique_ptr<report_print_run> owned_run_; // the window's own run, if it made one
    report_print_run* run_ = nullptr;
    bool created_ = false;
    bool closed_ = false; // the run is closed, or is not the window's to close
    int current_page_ = 1;
    int paginations_ = 0;
    int zoom_index_ = 5;
    double zoom_factor_ = 1.0;
    QImage image_;

    QScrollArea* scroll_ = nullptr;
    QLabel* view_ = nullptr;
    QTreeWidget* index_ = nullptr;
    QSlider* slider_ = nullptr;
    QLineEdit* page_field_ = nullptr;
};

// The window of the preview's port: shows the request's run until the user closes it.
bool show_preview(preview_request& request);

} // namespace morv
