#pragma once
// The report tool's own texts go through Qt's translation under the context "mrvtool";
// the system's messages it repeats stay as the system words them.

#include <QCoreApplication>

namespace morv::tool {

struct tool_text {
    Q_DECLARE_TR_FUNCTIONS(mrvtool)
};

} // namespace morv::tool
