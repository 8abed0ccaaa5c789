/*
 * Translates kind codes and type names both ways through one fixed table. Code k sits at index k -
 * 1, so the names must stay in code order: VARIABILE at index 1 is code 2.
 */
#include "object_kinds.h"

#include <array>

namespace morv {

namespace {
const std::array<QString, 6>& type_names() {
    static const std::array<QString, 6> names = {
        QStringLiteral("TESTO"),  QStringLiteral("VARIABILE"),  QStringLiteral("FORMULA"),
        QStringLiteral("BITMAP"), QStringLiteral("RETTANGOLO"), QStringLiteral("LINEA")};
    return names;
}
} // namespace

QString type_name(int k) {
    if (k < 1 || k > 6)
        return {};
    return type_names()[std::size_t(k - 1)];
}

int kind_of_type_name(const QString& name) {
    const QString upper = name.toUpper();
    for (int k = 1; k <= 6; ++k)
        if (type_names()[std::size_t(k - 1)] == upper)
            return k;
    return 0;
}

} // namespace morv
