#pragma once
#include <QString>

namespace morv {

// The product's name, the caption of the support library's own notices.
inline QString product_name() {
    return QStringLiteral("MORVANE");
}

// The product's release, as the programs' --version and the package give it ("5.71").
QString product_version();

} // namespace morv
