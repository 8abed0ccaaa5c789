// The keys of the main window and the undo of its edits.

#include "designer_fixture.h"

#include "model/report_file/report_file.h"
#include "model/section_tree.h"
#include "objects/label_obj.h"

#include <QKeyEvent>
#include <QLabel>
#include <QSpinBox>
#include <QUndoStack>

namespace morv::test {
namespace {

// Feeds keys straight to the main window's press and release handlers, with no Qt event queue
// between, then reads the result from the page index, the object selection and the beeps counted
// by the script. The undo test works on saved bytes instead of single fields, so any property that
// reaches the file takes part in the comparison.
class Keys : public DesignerTest {
protected:
    bool press(int key, Qt::KeyboardModifiers m = {}) { return window->handle_key_press(key, m); }
    bool release(int key, Qt::KeyboardModifiers m = {}) {
        return window->handle_key_release(key, m);
    }
    // The bytes that saving now would write: equal bytes read back to an equal dump.
    QByteArray saved_dump() {
        // Page and selection are noted before the write and put back after it, so a dump taken
        // between two commands leaves the window where the next command expects it.
        const QString selection = objects_manager().selected_positions_text(false);
        const int page = current_page_index();
        const QByteArray bytes = write_report_content(*g, g->save_history);
        g->select_logical_page(page, false, false);
        objects_manager().restore_selection(selection);
        return bytes;
    }
    void add_pages(int n) {
        // n is the total wanted for a report that starts with one page, hence the start at 1:
        // add_pages(3) adds two.
        for (int i = 1; i < n; ++i)
            g->add_logical_page();
        window->refresh();
    }
};

TEST_F(Keys, PageKeysBeepAtTheEndsAndWrapWithTab) {
    press(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(script().beeps(), 1) << "one page only";
    add_pages(3);
    g->select_logical_page(1, true, true);
    press(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(current_page_index(), 2);
    EXPECT_EQ(window->page_spin()->value(), 2);
    press(Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(current_page_index(), 3);
    // Drops the earlier beep, so the count of 1 below belongs to the Page Down pressed on page 3
    // of 3.
    script().clear_shown();
    press(Qt::Key_PageDown, Qt::ControlModifier);
    EXPECT_EQ(script().beeps(), 1);
    // Page Down stops at the last page, while Tab goes round, from 3 to 1 and back again. The Tab
    // keys act on release, unlike the other page keys, which act on press.
    release(Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(current_page_index(), 1) << "wraps around";
    release(Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(current_page_index(), 3);
    press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(current_page_index(), 1);
    // The spin switches the page too; a page beyond the count is refused.
    window->page_spin()->setValue(2);
    EXPECT_EQ(current_page_index(), 2);
    EXPECT_EQ(window->page_label_post()->text(), "di 3");
}

TEST_F(Keys, NothingSelectedBeepsForEscEnterAndArrows) {
    for (int key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Left, Qt::Key_Down}) {
        // Cleared for each key, so every one of the four must beep by itself.
        script().clear_shown();
        EXPECT_TRUE(press(key));
        EXPECT_EQ(script().beeps(), 1) << key;
    }
    objects_manager().create(1, 1, 10, 10);
    objects_manager().create(1, 1, 50, 10);
    objects_manager().select(1, true, false);
    // The last argument keeps object 1 selected beside object 2; Return then has no single object
    // to act on and beeps as it does with none.
    objects_manager().select(2, true, true);
    script().clear_shown();
    press(Qt::Key_Return);
    EXPECT_EQ(script().beeps(), 1) << "two selected";
}

TEST_F(Keys, TabSelectsTheNextObjectSkippingHiddenOnes) {
    g->show_hidden_objects = false;
    objects_manager().create(1, 1, 10, 10);
    objects_manager().create(1, 1, 20, 40);
    objects_manager().create(1, 1, 30, 70);
    // This rule together with show_hidden_objects off hides object 2, so Tab goes from 1 directly
    // to 3.
    object(2)->set_visibility_rule(1);
    objects_manager().select(1, true, false);
    release(Qt::Key_Tab);
    EXPECT_TRUE(object(3)->selected());
    EXPECT_EQ(page().selected_count(), 1);
    release(Qt::Key_Tab);
    EXPECT_TRUE(object(1)->selected()) << "wraps around";
    release(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(object(3)->selected());
}

TEST_F(Keys, ArrowsMoveTheSelectionEvenWhileLocked) {
    ASSERT_TRUE(window->locked());
    g->use_griglia = false;
    const int p = objects_manager().create(5, 1, 7, 20);
    objects_manager().select(p, true, false);
    const int left = object(p)->left();
    press(Qt::Key_Right);
    EXPECT_EQ(object(p)->left(), left + 1);
    EXPECT_TRUE(g->modified);
    g->griglia = 10;
    // A step of 10 to the left from 7 would end at -3. The move is dropped whole, not cut short at
    // 0.
    object(p)->set_left(7);
    press(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(object(p)->left(), 7) << "a step of 10 does not fit";
}

// Each edit of the window is one undo step that restores the report's dump exactly (the
// dump of the report as it would be saved, which is what mrvtool dump shows), and the
// modified flag follows the stack back to the saved state.
TEST_F(Keys, UndoRestoresTheDumpOfEachEdit) {
    // An edit with an empty prepare needs no selection and no scripted answer.
    const struct {
        const char* command;
        std::function<void(Keys&)> prepare;
    } edits[] = {
        {"btn_new_text", {}},
        {"btn_new_line", {}},
        {"btn_new_section", {}},
        {"itm_non_mostrare_nascosti", {}},
        {"btn_trash",
         [](Keys&) {
             objects_manager().select(1, true, false);
             script().push_answer(answer::yes);
         }},
        {"itm_elimina_sezione",
         [](Keys& t) {
             (void)t;
             current_page().current_section = 2;
             script().push_answer(answer::yes);
         }},
    };
    // Something to delete.
    objects_manager().create(1, 1, 10, 10);
    add_section();
    window->refresh(); // as the window shows it: text objects on the text grid
    // Makes the prepared report the saved state with an empty stack, which the check of the
    // modified flag after each undo relies on.
    g->set_modified(false);
    window->undo_stack().clear();
    for (const auto& e : edits) {
        const QByteArray before = saved_dump();
        // prepare runs after the first dump, so it may select or queue answers but must not alter
        // what is saved: undo takes back only the command.
        if (e.prepare)
            e.prepare(*this);
        trigger(e.command);
        const QByteArray after = saved_dump();
        // A command that changed nothing would let the undo comparison pass without proving
        // anything, so the test stops here.
        ASSERT_NE(after, before) << e.command;
        EXPECT_TRUE(g->modified) << e.command;
        trigger("itm_annulla");
        EXPECT_EQ(saved_dump(), before) << e.command;
        EXPECT_FALSE(g->modified) << e.command << ": back at the saved state";
        trigger("itm_ripeti");
        EXPECT_EQ(saved_dump(), after) << e.command;
        // The second undo hands the next edit the same starting report, and clearing the stack
        // drops the step that could still be redone.
        trigger("itm_annulla");
        window->undo_stack().clear();
        g->set_modified(false);
    }
}

} // namespace
} // namespace morv::test
