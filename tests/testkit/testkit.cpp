/*
 * Runs the test program and gives each test its own surroundings: a listener installs a new
 * configuration folder and a scripted interaction before the test, and takes them away after it
 * together with the temporary folders. The accessors read one shared state object, so script() and
 * config_dir() may be called only between these two events.
 */
#include "testkit.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace morv::test {

namespace {

struct TestState {
    std::unique_ptr<QTemporaryDir> config;
    std::vector<std::unique_ptr<QTemporaryDir>> temps;
    // Borrowed: the object itself is moved into set_ui(), so this pointer is cleared when the test
    // ends.
    ScriptedInteraction* script = nullptr;
    std::unique_ptr<Interaction> previous;
};

TestState& state() {
    static TestState s;
    return s;
}

// Gives each test a fresh configuration folder and scripted interaction.
class FreshStateListener : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override {
        auto& s = state();
        s.config = std::make_unique<QTemporaryDir>();
        qputenv("MORVANE_CONFIG_DIR", s.config->path().toLocal8Bit());
        auto scripted = std::make_unique<ScriptedInteraction>();
        s.script = scripted.get();
        s.previous = set_ui(std::move(scripted));
    }
    void OnTestEnd(const ::testing::TestInfo&) override {
        auto& s = state();
        set_ui(std::move(s.previous));
        s.script = nullptr;
        s.temps.clear();
        s.config.reset();
    }
};

} // namespace

ScriptedInteraction& script() { return *state().script; }
QString config_dir() { return state().config->path(); }

QString temp_dir() {
    state().temps.push_back(std::make_unique<QTemporaryDir>());
    return state().temps.back()->path();
}

QString source_dir() {
    const QString overridden = qEnvironmentVariable("MORVANE_SOURCE_DIR");
    return overridden.isEmpty() ? QStringLiteral(MORVANE_SOURCE_TREE) : overridden;
}

} // namespace morv::test

int main(int argc, char** argv) {
    // QApplication reads the variable while it is constructed, so it must be set before; a
    // platform chosen from outside is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new morv::test::FreshStateListener);
    return RUN_ALL_TESTS();
}
