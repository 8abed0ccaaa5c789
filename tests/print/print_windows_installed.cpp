// These tests answer the engine's questions with the print windows, as the programs do;
// the scripted interaction drives the windows.

#include "print_ui/print_windows.h"

#include <gtest/gtest.h>

namespace {

class PrintWindows : public ::testing::Environment {
    void SetUp() override { morv::install_print_windows(); }
};

const auto* const installed = ::testing::AddGlobalTestEnvironment(new PrintWindows);

} // namespace
