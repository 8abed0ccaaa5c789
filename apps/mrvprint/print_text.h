#pragma once
// The print host's own texts go through Qt's translation under the context "mrvprint".

#include <QCoreApplication>

namespace morv::mrvprint {

struct print_text {
    Q_DECLARE_TR_FUNCTIONS(mrvprint)
};

} // namespace morv::mrvprint
