// The progress of a print and its cancellation: the demo report read from its database,
// formatted and printed, with a scripted progress window that presses "Annulla" in one
// phase. A cancelled print ends with status 5, says so once and writes no PDF.

#include "pagination_demo_fixture.h"

#include "print/progress/print_progress.h"
#include "print/start_printing.h"

#include <functional>

namespace morv::test {
namespace {

// What the scripted window saw each time the progress was redrawn.
struct seen_state {
    // These are copies, because the state they come from keeps changing as the print advances and
    // the tests look back over every redraw.
    QString line1;
    QString line2;
    int phase = 0;
};

// A progress window that records its lines and asks to stop when told to.
class scripted_progress : public progress_view {
public:
    // The state and the log are held by reference and must outlive the window. The stop rule is a
    // copy, so changing the fixture's rule after the window opens has no effect on it.
    scripted_progress(progress_state& state, std::vector<seen_state>& seen,
                      std::function<bool(const progress_state&)> stop_when)
        : state_(state), seen_(seen), stop_when_(std::move(stop_when)) {}
    void refresh() override { seen_.push_back({state_.line1, state_.line2, state_.phase}); }
    // An empty rule means the window never asks to stop; calling an empty std::function would
    // throw. The flag is only ever raised here, never lowered.
    void poll() override {
        if (stop_when_ && stop_when_(state_))
            state_.cancel_requested = true;
    }

private:
    progress_state& state_;
    std::vector<seen_state>& seen_;
    std::function<bool(const progress_state&)> stop_when_;
};

class ProgressCancel : public DemoTest {
protected:
    void SetUp() override {
        // A fatal failure in the base SetUp leaves only that function, so the macro is needed to
        // stop this one as well.
        ASSERT_NO_FATAL_FAILURE(DemoTest::SetUp());
        // Each request gets a new window, but all of them append to the same log, so seen covers
        // the whole print in order.
        install_window<progress_window_request>([this](progress_window_request& r) {
            captions << r.state.caption;
            r.view = std::make_unique<scripted_progress>(r.state, seen, stop_when);
            return true;
        });
    }
    void TearDown() override {
        // The handler captured this fixture, so it is removed before the fixture is destroyed.
        install_window_for(typeid(progress_window_request), nullptr);
        DemoTest::TearDown();
    }
    QStringList pdfs() const {
        return QDir(pdf_dir()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    }
    // Only the start has to match, so text that follows the prefix, such as a page total, does not
    // matter.
    bool saw_line1(const QString& prefix) const {
        return std::any_of(seen.begin(), seen.end(),
                           [&](const seen_state& s) { return s.line1.startsWith(prefix); });
    }

    // Set it before start_printing, since each window copies it on opening. Left empty, the print
    // runs to its end.
    std::function<bool(const progress_state&)> stop_when;
    std::vector<seen_state> seen;
    QStringList captions;
};

TEST_F(ProgressCancel, AnUncancelledPrintShowsEveryPhaseAndEveryPage) {
    ASSERT_EQ(start_printing(g.get(), true, 2), print_status::done);
    EXPECT_TRUE(saw_line1(QStringLiteral("preparazione stampa")));
    EXPECT_TRUE(saw_line1(QStringLiteral("lettura dati")));
    EXPECT_TRUE(saw_line1(QStringLiteral("formattazione")));
    // The expected total comes from the PDF itself, so the progress lines are checked against what
    // was really written.
    const int pages = pdf_pages_text(Printer().last_document()->output_file).size();
    EXPECT_TRUE(saw_line1(QStringLiteral("pagina 1 di %1").arg(pages)));
    // One arg call replaces both marks: with 3 pages this looks for "pagina 3 di 3".
    EXPECT_TRUE(saw_line1(QStringLiteral("pagina %1 di %1").arg(pages)));
    EXPECT_EQ(seen.back().line1, QStringLiteral("fase di chiusura stampa"));
    // Formatting names the page it makes.
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](const seen_state& s) {
        return s.phase == progress_phase::formatting && s.line2 == QStringLiteral("pagina 2");
    }));
    // Two captions for one print: the handler ran twice, so two progress windows were opened.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("MORVANE - fase di stampa"),
                                     QStringLiteral("MORVANE - fase di stampa")}));
    EXPECT_EQ(pdfs().size(), 1);
}

struct cancel_case {
    const char* name;
    std::function<bool(const progress_state&)> stop_when;
    const char* message;
};

class CancelAtPhase : public ProgressCancel, public ::testing::WithParamInterface<cancel_case> {};

TEST_P(CancelAtPhase, ACancelledPrintEndsWithStatusFiveWritesNoPdfAndSaysSoOnce) {
    stop_when = GetParam().stop_when;
    EXPECT_EQ(start_printing(g.get(), true, 2), print_status::cancelled);
    EXPECT_EQ(job_print_status(1), print_status::cancelled);
    EXPECT_TRUE(pdfs().isEmpty()) << pdfs().join(QLatin1Char(' ')).toStdString();
    // Comparing the whole list fails on a missing message and on a repeated one.
    EXPECT_EQ(script().texts(), QStringList{QString::fromUtf8(GetParam().message)});
    // Nothing goes on once asked to stop: no page is made or printed after the request.
    EXPECT_FALSE(saw_line1(QStringLiteral("fase di chiusura stampa")));
}

INSTANTIATE_TEST_SUITE_P(
    Phases, CancelAtPhase,
    ::testing::Values(
        cancel_case{"reading",
                    [](const progress_state& s) { return s.phase == progress_phase::reading; },
                    "Stampa fallita"},
        cancel_case{"formatting",
                    [](const progress_state& s) {
                        // Waiting for the second page puts the request in the middle of
                        // formatting, not at its start.
                        return s.phase == progress_phase::formatting &&
                               s.line2 == QStringLiteral("pagina 2");
                    },
                    "Stampa fallita"},
        cancel_case{"printing",
                    [](const progress_state& s) {
                        // The trailing "di" matters: "pagina 2 di 30" matches, "pagina 20 di 30"
                        // does not.
                        return s.line1.startsWith(QStringLiteral("pagina 2 di"));
                    },
                    "Stampa interrotta"}),
    [](const ::testing::TestParamInfo<cancel_case>& info) {
        return std::string(info.param.name);
    });

TEST_F(ProgressCancel, TheCancellationQueryIsFalseWithoutAProgressAndTrueOnceAsked) {
    EXPECT_FALSE(print_cancel_requested());
    // A request with no progress open is refused and not remembered: the query is still false once
    // a progress exists.
    EXPECT_FALSE(request_print_cancel());
    print_progress progress(jobs().current_index, progress_kind::labels);
    EXPECT_FALSE(print_cancel_requested());
    EXPECT_TRUE(request_print_cancel());
    EXPECT_TRUE(print_cancel_requested());
    // Steps still count after the request, so two of them give "2 etichette".
    progress.step();
    progress.step();
    EXPECT_EQ(progress.state().line1, QStringLiteral("ho stampato 2 etichette"));
}

} // namespace
} // namespace morv::test
