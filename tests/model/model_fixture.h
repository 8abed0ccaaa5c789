#pragma once
// A designer process as start-up leaves it: job 1, the measures, the built-in printer and
// a global context with its twelve logical pages.

#include "model/globale.h"
#include "model/jobs.h"
#include "model/misure.h"
#include "platform/builtin_printer_port.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <memory>

namespace morv::test {

class ModelTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto port = std::make_unique<BuiltinPrinterPort>();
        printer = port.get();
        set_printer_port(std::move(port));
        designer_process_startup();
        g = std::make_unique<Tglobale>(globale_host::designer);
    }
    void TearDown() override {
        g.reset();
        jobs().free(1);
        set_printer_port(nullptr);
    }

    cl_logical_page& page(int i) { return logical_page(i); }

    BuiltinPrinterPort* printer = nullptr;
    std::unique_ptr<Tglobale> g;
};

// A plain object for tests of the page and section rules.
class test_object : public page_object {
public:
    test_object(obj_kind k, int section_, QRect geometry_, bool anchored = false) : kind_(k) {
        section = section_;
        geometry = geometry_;
        anchored_bottom = anchored;
    }
    obj_kind kind() const override { return kind_; }
    void apply_section_font(const QFont& f) override { font = f; }
    QFont font;

private:
    obj_kind kind_;
};

} // namespace morv::test
