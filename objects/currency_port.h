#pragma once
// The objects' way to the currency table (valute), which the formula layer loads and
// installs. Without one, no currency is found.

#include <QString>

#include <memory>

namespace morv {

// Decimals rules of a currency chosen by the text objects' currency rounding and
// currency minimum decimals codes 0..3.
namespace currency_rule {
inline constexpr int fixed_decimals = -101;
inline constexpr int maximum_decimals = -102;
inline constexpr int calculation_decimals = -103;
inline constexpr int significant_digits = -110;
// The rule for a code 0..3 (other codes give the fixed decimals).
int of_code(int code);
} // namespace currency_rule

class currency {
public:
    virtual ~currency() = default;
    // The amount rounded (nearest) to the decimals of a decimals code.
    virtual double round(int decimals_code, double amount) const = 0;
    // The amount in the display format with the decimals code's decimals always shown.
    virtual QString format(int decimals_code, double amount) const = 0;
    virtual QString format_with_symbol(int decimals_code, double amount) const = 0;
    virtual QString format_with_short_symbol(int decimals_code, double amount) const = 0;
};

class currency_table {
public:
    virtual ~currency_table() = default;
    // Loads the table unless it is loaded; false (after its own message) when it fails.
    virtual bool load() = 0;
    // The currency whose code equals the first four characters of code, or null.
    virtual const currency* find(const QString& code) const = 0;
};

std::unique_ptr<currency_table> set_currency_table(std::unique_ptr<currency_table> table);
currency_table* installed_currency_table();

} // namespace morv
