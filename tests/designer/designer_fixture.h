#pragma once
// A designer process with its main window: the report engine, the print windows, job 1,
// a global context and the window Tcontrollo over it, on the built-in PDF printer.

#include "designer/main_window/controllo.h"
#include "model/globale.h"
#include "model/jobs.h"
#include "model/logical_page.h"
#include "objects/objects_manager.h"
#include "objects/objs_type.h"
#include "testkit/testkit.h"

#include <QAction>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace morv::test {

class DesignerTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Triggers a command by its published name; fails the test when it is missing.
    void trigger(const QString& name);
    bool enabled(const QString& name) const;
    cl_logical_page& page() const { return current_page(); }
    objs_type* object(int i) const { return record_at(i); }
    // A fresh report file path in the test's folder.
    QString path(const QString& name) const;

    std::unique_ptr<Tglobale> g;
    std::unique_ptr<Tcontrollo> window;
    QTemporaryDir dir;
};

} // namespace morv::test
