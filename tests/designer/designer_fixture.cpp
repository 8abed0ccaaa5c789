/*
 * Builds a working designer for each test. A process-wide test environment installs the report
 * engine and then the print and designer windows; SetUp lays a new global context and main window
 * on top, and tests reach the window's commands by action name.
 */
#include "designer_fixture.h"

#include "designer/designer_windows.h"
#include "objects/object_records.h"
#include "print/report_engine.h"
#include "print_ui/print_windows.h"

namespace morv::test {

namespace {

class DesignerProcess : public ::testing::Environment {
    void SetUp() override {
        install_report_engine();
        install_print_windows();
        install_designer_windows();
    }
    void TearDown() override { shut_down_report_engine(); }
};

// Registered while statics are initialised, before the tests run; gtest owns and deletes the
// environment.
const auto* const process = ::testing::AddGlobalTestEnvironment(new DesignerProcess);

} // namespace

void DesignerTest::SetUp() {
    // The surface's tests take the record formats away when they end.
    install_report_file_format();
    qputenv("MORVANE_PDF_DIR", dir.path().toLocal8Bit());
    designer_process_startup();
    g = std::make_unique<Tglobale>(globale_host::designer);
    window = std::make_unique<Tcontrollo>(*g);
    window->resize(1000, 700);
}

void DesignerTest::TearDown() {
    // The window was built over *g, so it is destroyed first.
    window.reset();
    g.reset();
    jobs().free(1);
}

void DesignerTest::trigger(const QString& name) {
    QAction* a = window->action(name);
    // A failed assert leaves only this helper, not the calling test.
    ASSERT_NE(a, nullptr) << name;
    ASSERT_TRUE(a->isEnabled()) << name;
    a->trigger();
}

bool DesignerTest::enabled(const QString& name) const {
    QAction* a = window->action(name);
    return a && a->isEnabled();
}

QString DesignerTest::path(const QString& name) const {
    return dir.filePath(name);
}

} // namespace morv::test
