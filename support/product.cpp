#include "product.h"

namespace morv {

QString product_version() {
    // The build gives the release of the project; only this file depends on it.
    return QStringLiteral(MORVANE_PRODUCT_VERSION);
}

} // namespace morv
