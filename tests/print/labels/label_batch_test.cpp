// Labels printed without windows: a cancelled run sends nothing and leaves the sheet's
// remembered position as it was; a finished one remembers where the sheet stands.

#include "label_fixture.h"

#include "print/labels/label_batch.h"
#include "print/labels/sheet_memory.h"
#include "print/print_context.h"
#include "print/progress/print_progress.h"

namespace morv {
namespace {

class LabelBatchTest : public test::LabelTest {
protected:
    label_batch_result print(int count, std::function<void(int)> step = nullptr) {
        label_batch batch;
        batch.count = count;
        batch.values = {{QStringLiteral("nome"), QStringLiteral("lotto")},
                        {QStringLiteral("peso"), QStringLiteral("2")}};
        batch.step = std::move(step);
        return print_label_batch(print_context_of(*g), batch);
    }
};

TEST_F(LabelBatchTest, ARunRemembersWhereTheSheetStands) {
    const label_batch_result first = print(5);
    EXPECT_EQ(first.status, print_status::done);
    EXPECT_EQ(first.printed, 5);
    EXPECT_EQ(first.queued, 5);
    EXPECT_EQ(remembered_sheet_position(g->file_name, QStringLiteral("Morvane PDF")), 5);
    const label_batch_result second = print(20);
    EXPECT_EQ(second.queued, 1); // 5 + 20 = one full sheet and one label
    EXPECT_EQ(second.written_files.size(), 2);
    EXPECT_EQ(remembered_sheet_position(g->file_name, QStringLiteral("Morvane PDF")), 1);
    // Another report on the same printer starts on its own sheet.
    EXPECT_EQ(remembered_sheet_position(g->file_name + QStringLiteral("x"),
                                        QStringLiteral("Morvane PDF")),
              0);
}

TEST_F(LabelBatchTest, ACancelledRunSendsNothingAndKeepsThePosition) {
    ASSERT_EQ(print(2).status, print_status::done);
    const int files = int(written().size());
    int steps = 0;
    const label_batch_result stopped = print(10, [&](int n) {
        steps = n;
        if (n == 3)
            request_print_cancel();
    });
    EXPECT_EQ(stopped.status, print_status::cancelled);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(int(written().size()), files) << "no partial sheet is sent";
    EXPECT_EQ(remembered_sheet_position(g->file_name, QStringLiteral("Morvane PDF")), 2);
    EXPECT_EQ(the_job().print.status, print_status::cancelled);
}

} // namespace
} // namespace morv
