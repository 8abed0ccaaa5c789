/*
 * Keeps edits as pairs of page states and swaps between them on undo and redo. An edit runs first,
 * and a command is made when the captured states differ. After each change of state the one shared
 * refresh function, if set, is told the page number.
 */
#include "edit_command.h"

#include "objects/objects_manager.h"

#include "model/jobs.h"

#include <QUndoStack>

namespace morv {

namespace {

// A static inside a function exists from its first use, so the order of start-up does not matter.
std::function<void(int)>& refresh_function() {
    static std::function<void(int)> f;
    return f;
}

} // namespace

page_edit_command::page_edit_command(const QString& text, page_state before, page_state after,
                                     int merge_id)
    : QUndoCommand(text), before_(std::move(before)), after_(std::move(after)),
      merge_id_(merge_id) {
}

void page_edit_command::set_refresh(std::function<void(int)> f) {
    refresh_function() = std::move(f);
}

void page_edit_command::refresh(int page) {
    if (refresh_function())
        refresh_function()(page);
}

void page_edit_command::undo() {
    restore_page(before_);
    mark_report_modified();
    refresh(before_.page);
    done_ = false;
}

void page_edit_command::redo() {
    // The first redo is the push: the edit has already run.
    if (done_)
        return;
    restore_page(after_);
    mark_report_modified();
    refresh(after_.page);
    done_ = true;
}

// Joins two steps by keeping the earlier before_ and taking the later after_: A to B and B to C
// become A to C. QUndoStack asks for this when both ids are equal and not -1.
bool page_edit_command::mergeWith(const QUndoCommand* other) {
    const auto* next = dynamic_cast<const page_edit_command*>(other);
    if (!next || next->id() != id() || next->before_.page != after_.page)
        return false;
    after_ = next->after_;
    return true;
}

bool record_edit(QUndoStack* stack, const QString& text, const std::function<void()>& edit,
                 int merge_id) {
    // Fixed before the edit runs, so both captures are of the same page.
    const int p = current_page_index();
    page_state before = capture_page(p);
    try {
        edit();
    } catch (...) {
        // Half an edit never stays: the page goes back to where it was.
        if (capture_page(p) != before)
            restore_page(before);
        throw;
    }
    page_state after = capture_page(p);
    if (after == before)
        return false;
    if (stack)
        stack->push(new page_edit_command(text, std::move(before), std::move(after), merge_id));
    // The push calls redo, which returns at once, so the page is refreshed here.
    page_edit_command::refresh(p);
    return true;
}

bool push_page_edit(QUndoStack* stack, const QString& text, page_state before) {
    page_state after = capture_page(before.page);
    if (after == before)
        return false;
    const int p = before.page;
    if (stack)
        stack->push(new page_edit_command(text, std::move(before), std::move(after),
                                          page_edit_command::no_merge));
    page_edit_command::refresh(p);
    return true;
}

} // namespace morv
