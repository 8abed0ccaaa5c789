#pragma once
// Every edit of the design surface as a step of the main window's undo stack. An edit
// runs once on the model; its command keeps the page's state before and after it, so that
// undo and redo put exactly that state back.

#include "page_state.h"

#include <QString>
#include <QUndoCommand>

#include <functional>

class QUndoStack;

namespace morv {

class page_edit_command : public QUndoCommand {
public:
    // Ids of edits that merge with the one before them (a run of arrow keys).
    static constexpr int no_merge = -1;

    page_edit_command(const QString& text, page_state before, page_state after, int merge_id);

    void undo() override;
    void redo() override;
    int id() const override { return merge_id_; }
    bool mergeWith(const QUndoCommand* other) override;

    const page_state& before() const { return before_; }
    const page_state& after() const { return after_; }

    // Called after each undo and redo, and after each recorded edit: the surface shows
    // the page again.
    static void set_refresh(std::function<void(int page)> refresh);
    static void refresh(int page);

private:
    page_state before_;
    page_state after_;
    int merge_id_;
    bool done_ = true;
};

// Runs an edit of the current logical page and, when it changed the page, pushes its
// command on the stack (which may be null: the edit then runs without history). The
// edit's failures unwind after the page was put back as it was. Returns true when the
// page changed.
bool record_edit(QUndoStack* stack, const QString& text, const std::function<void()>& edit,
                 int merge_id = page_edit_command::no_merge);

// For an edit that ran over several events (a mouse drag): pushes the step from the
// state kept before it to the page as it is now, when they differ.
bool push_page_edit(QUndoStack* stack, const QString& text, page_state before);

} // namespace morv
