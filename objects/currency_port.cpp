/*
 * Keeps the program's one currency table in a function-local static, built on first use, and maps
 * rounding codes to decimals rules.
 */
#include "currency_port.h"

namespace morv {

namespace {
std::unique_ptr<currency_table>& the_table() {
    static std::unique_ptr<currency_table> table;
    return table;
}
} // namespace

int currency_rule::of_code(int code) {
    switch (code) {
    case 1:
        return maximum_decimals;
    case 2:
        return calculation_decimals;
    case 3:
        return significant_digits;
    default:
        return fixed_decimals;
    }
}

// The swap hands the old table to the caller; dropping the result destroys it.
std::unique_ptr<currency_table> set_currency_table(std::unique_ptr<currency_table> table) {
    std::swap(the_table(), table);
    return table;
}

currency_table* installed_currency_table() {
    return the_table().get();
}

} // namespace morv
