// Every kind of edit goes onto the undo stack, and undoing it gives back the model exactly
// as the dump shows it; redoing gives the edited model back.

#include "surface_fixture.h"

#include "designer/editing/clipboard_record.h"
#include "designer/editing/edit_actions.h"
#include "designer/editing/styles.h"

#include <functional>

namespace morv::test {
namespace {

class EditUndo : public SurfaceTest {
public:
    void SetUp() override {
        SurfaceTest::SetUp();
        total = &make_label(kind::variabile, "totale", 100, 100);
        total->value_type = value_types::number;
        total->fixed_decimals = 2;
        title = &make_label(kind::testo, "Fattura", 40, 300);
        image = &make_image(300, 150, 80, 60);
        frame = &make_frame(60, 400, 200, 40);
        line = &make(kind::linea, 1, 20, 500).graphic();
        // Starts with nothing selected, so that the select step alone decides what an edit acts
        // on.
        objects_manager().deselect_all();
    }

    // Taken before any edit. After an undo the tests ask record_at again, since the edited record
    // may have been replaced.
    label_obj* total = nullptr;
    label_obj* title = nullptr;
    bmp_obj* image = nullptr;
    graphic_obj* frame = nullptr;
    graphic_obj* line = nullptr;
};

// One row of the table: select prepares the selection before the first dump is taken, edit then
// makes the change and returns true if it did. The name serves the failure trace and the test's
// name.
struct edit_case {
    const char* name;
    std::function<void(EditUndo&)> select;
    std::function<bool(EditUndo&)> edit;
};

class EachEdit : public EditUndo, public ::testing::WithParamInterface<int> {};

const std::vector<edit_case>& cases() {
    static const std::vector<edit_case> all = {
        {"align tops", [](EditUndo&) { objects_manager().select(0, true, false); },
         [](EditUndo& t) {
             QUndoStack* s = &t.stack;
             return edit_align(s, align_op::tops);
         }},
        {"align rights", [](EditUndo&) { objects_manager().select(0, true, false); },
         [](EditUndo& t) {
             QUndoStack* s = &t.stack;
             return edit_align(s, align_op::rights);
         }},
        {"same size", [](EditUndo&) { objects_manager().select(0, true, false); },
         [](EditUndo& t) {
             QUndoStack* s = &t.stack;
             return edit_same_size(s, size_op::both);
         }},
        {"spacing", [](EditUndo&) { objects_manager().select(0, true, false); },
         [](EditUndo& t) {
             QUndoStack* s = &t.stack;
             return edit_space_evenly(s, spacing_op::vertical);
         }},
        {"to front", [](EditUndo&) { objects_manager().select(1, true, false); },
         [](EditUndo& t) {
             // The first object goes to the front here and the last one to the back below; an edit
             // that left the order as it was would fail the comparison of the dumps.
             QUndoStack* s = &t.stack;
             return edit_bring_to_front(s);
         }},
        {"to back", [](EditUndo&) { objects_manager().select(5, true, false); },
         [](EditUndo& t) {
             QUndoStack* s = &t.stack;
             return edit_send_to_back(s);
         }},
        {"duplicate", [](EditUndo&) { objects_manager().select(0, true, false); },
         [](EditUndo& t) {
             QUndoStack* s = &t.stack;
             return edit_duplicate(s);
         }},
        {"cut", [](EditUndo&) { objects_manager().select(2, true, false); },
         [](EditUndo& t) {
             QUndoStack* s = &t.stack;
             return edit_cut(s);
         }},
        {"paste",
         [](EditUndo&) {
             // Copying belongs to the preparation, so only the paste lies between the two dumps.
             objects_manager().select(1, true, false);
             edit_copy();
         },
         [](EditUndo& t) {
             QUndoStack* s = &t.stack;
             return edit_paste(s);
         }},
        {"style", [](EditUndo&) { objects_manager().select(0, true, false); },
         [](EditUndo& t) {
             QUndoStack* s = &t.stack;
             return edit_transfer_style(s, record_at(1), style_part::size);
         }},
        {"keys", [](EditUndo&) { objects_manager().select(1, true, false); },
         [](EditUndo& t) {
             return t.key(Qt::Key_Right) && t.key(Qt::Key_Down, Qt::ShiftModifier);
         }},
    };
    return all;
}

TEST_P(EachEdit, UndoGivesBackTheDumpAndRedoTheEdit) {
    const edit_case& c = cases()[GetParam()];
    SCOPED_TRACE(c.name);
    c.select(*this);
    const QByteArray before = dump();
    ASSERT_TRUE(c.edit(*this));
    const QByteArray after = dump();
    // An edit without effect would make the undo check below pass for nothing.
    ASSERT_NE(after, before);
    ASSERT_GE(stack.count(), 1);

    // An edit may push several steps, so the stack is undone to its bottom and not just once. This
    // relies on the stack being empty before the edit, or older steps would be undone too.
    while (stack.canUndo())
        stack.undo();
    expect_dump(before);
    while (stack.canRedo())
        stack.redo();
    expect_dump(after);
}

INSTANTIATE_TEST_SUITE_P(Edits, EachEdit, ::testing::Range(0, int(cases().size())),
                         [](const auto& info) {
                             std::string n = cases()[info.param].name;
                             // gtest takes only letters, digits and underscores in a test name, so
                             // "align tops" becomes align_tops.
                             for (char& ch : n)
                                 if (ch == ' ')
                                     ch = '_';
                             return n;
                         });

// Each press moves the object by 1, from 100 to 105, and joins the step before it; the single undo
// takes back all five.
TEST_F(EditUndo, ARunOfArrowKeysIsOneStep) {
    select_only(*total);
    for (int i = 0; i < 5; ++i)
        key(Qt::Key_Right);
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(total->left(), 105);
    stack.undo();
    EXPECT_EQ(record_at(1)->left(), 100);
}

TEST_F(EditUndo, UndoKeepsASelectedTextShownSelected) {
    select_only(*title);
    // Read while the text is selected, so the record after the undo has to match in its selected
    // look, not only in its position.
    const colour_ref shown_background = title->background_colour;
    key(Qt::Key_Left);
    stack.undo();
    label_obj& back = record_at(2)->label();
    EXPECT_TRUE(back.selected());
    EXPECT_TRUE(page().selected(2));
    EXPECT_EQ(back.background_colour, shown_background);
    EXPECT_FALSE(back.transparent);
}

TEST_F(EditUndo, AnUndoKeepsTheObjectsTheEditDidNotTouch) {
    select_only(*total);
    // Pointers are compared, not contents: an undo that rebuilt the whole page could give the same
    // dump but a new object here.
    objs_type* untouched = record_at(3);
    key(Qt::Key_Right);
    stack.undo();
    EXPECT_EQ(record_at(3), untouched);
    EXPECT_EQ(record_at(1)->left(), 100);
    stack.redo();
    EXPECT_EQ(record_at(3), untouched);
    EXPECT_EQ(record_at(1)->left(), 101);
}

TEST_F(EditUndo, AnEditThatChangesNothingLeavesNoStep) {
    select_only(*total);
    // A single object is already level with itself, so the edit returns false and pushes nothing.
    EXPECT_FALSE(edit_align(&stack, align_op::tops));
    EXPECT_EQ(stack.count(), 0);
}

TEST_F(EditUndo, ADragWithTheMouseIsOneStep) {
    const QByteArray before = dump();
    drag(1, {110, 105}, {200, 205});
    EXPECT_EQ(stack.count(), 1);
    EXPECT_EQ(stack.text(0), QStringLiteral("Sposta"));
    stack.undo();
    expect_dump(before);
}

} // namespace
} // namespace morv::test
