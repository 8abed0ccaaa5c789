/*
 * Makes undo steps out of whole copies of the report, as serialised content together with the
 * current page and the selection. Recording captures the report before and after an edit and
 * pushes a command holding both; undo and redo close the open report and read one of the copies
 * back. Capturing is itself not passive, since it may switch pages and so has to put page and
 * selection back.
 */
#include "report_snapshot.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "model/report_file/report_file.h"
#include "objects/objects_manager.h"

#include <QBuffer>
#include <QUndoCommand>
#include <QUndoStack>

namespace morv {

namespace {

class snapshot_command : public QUndoCommand {
public:
    snapshot_command(Tglobale& g, const QString& text, report_snapshot before,
                     report_snapshot after)
        : QUndoCommand(text), g_(g), before_(std::move(before)), after_(std::move(after)) {}

    void undo() override { restore_report(g_, before_); }
    void redo() override {
        // The edit itself has already been done when the step is pushed.
        if (first_) {
            // QUndoStack::push calls redo at once, so the first call must not load the report
            // again.
            first_ = false;
            return;
        }
        restore_report(g_, after_);
    }

private:
    Tglobale& g_;
    report_snapshot before_;
    report_snapshot after_;
    bool first_ = true;
};

} // namespace

report_snapshot capture_report(Tglobale& g) {
    report_snapshot s;
    s.page = std::max(1, current_page_index());
    // Taken before writing, while the user's page is still the current one.
    s.selection = objects_manager().selected_positions_text(false);
    s.content = write_report_content(g, g.save_history);
    // Writing visits every page: the page and its selection come back.
    if (current_page_index() != s.page)
        g.select_logical_page(s.page, false, false);
    objects_manager().restore_selection(s.selection);
    return s;
}

void restore_report(Tglobale& g, const report_snapshot& snapshot) {
    // Copied before the report is closed and read again, then put back at the end.
    const QString file = g.file_name;
    const QStringList history = g.save_history;
    const bool was_loading = g.loading;
    g.loading = true;
    struct loading_reset {
        Tglobale& g;
        bool was;
        // A destructor puts the flag back even if closing or reading throws.
        ~loading_reset() { g.loading = was; }
    } reset{g, was_loading};
    g.set_modified(false); // no question: the content is put back whole
    g.close_report();
    QBuffer buffer;
    buffer.setData(snapshot.content);
    buffer.open(QIODevice::ReadOnly);
    read_report_stream(g, buffer, file, QString());
    g.set_file_name(file);
    g.save_history = history;
    // The page must exist before its selection can be restored, and the clamp keeps the number
    // within the pages just read.
    g.select_logical_page(std::clamp(snapshot.page, 1, g.logical_page_count), true, true);
    objects_manager().restore_selection(snapshot.selection);
}

void record_report_edit(QUndoStack& stack, Tglobale& g, const QString& text,
                        const std::function<void()>& edit) {
    report_snapshot before = capture_report(g);
    const auto push = [&] {
        report_snapshot after = capture_report(g);
        // Only the content decides: an edit that merely changed the page or the selection leaves
        // no step. The snapshots are moved into the command, so push may run once; the catch
        // branch rethrows and never reaches the second call.
        if (after.content != before.content)
            stack.push(new snapshot_command(g, text, std::move(before), std::move(after)));
    };
    try {
        edit();
    } catch (...) {
        push();
        throw;
    }
    push();
}

} // namespace morv
