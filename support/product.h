#pragma once
#include <QString>

namespace morv {

// The product's name, the caption of the support library's own notices.
inline QString product_name() {
    return QStringLiteral("MORVANE");
}

} // namespace morv
