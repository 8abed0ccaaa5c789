#pragma once
// Currencies: one row of the table valute (`cl_valuta`), its decimals rules, rounding,
// conversion and formats, and the process-wide table read from the report database.

#include "objects/currency_port.h"

#include <QString>

#include <vector>

namespace morv {

// Decimals codes that name a rule of the currency rather than a count of decimals.
namespace decimals_code {
inline constexpr int unrounded = -100; // 12 decimals; rounding leaves the value alone
inline constexpr int fixed = -101;
inline constexpr int maximum = -102;
inline constexpr int calculation = -103;
inline constexpr int significant = -110;
// -104 .. -108: significant digits 2 .. 6.
} // namespace decimals_code

class cl_valuta : public currency {
public:
    QString code;         // "VAL_str_codice", up to 4 characters
    QString symbol;       // "VAL_str_simbolo"
    QString short_symbol; // "VAL_str_simbolo_short"
    int tax_rounding = 2; // "VAL_i_round_IVA" as a rounding mode
    bool symbol_before = false;
    QString description;
    double euro_rate = 1; // value of one euro in this currency
    int fixed_decimals = 0;
    int max_decimals = 0;
    int calculation_decimals = 0;
    int significant_digits = 0; // 0 = not used
    int display_format = 0;
    int edit_format = 0;

    // The decimals a decimals code gives for an amount.
    int decimals(int decimals_code, double amount) const;

    double round(int decimals_code, double amount) const override;
    QString format(int decimals_code, double amount) const override;
    QString format_with_symbol(int decimals_code, double amount) const override;
    QString format_with_short_symbol(int decimals_code, double amount) const override;
    // The edit format with the maximum and the fixed decimals.
    QString format_for_editing(double amount) const;
    // An amount written in the display format. A text that is not a number gives 0 after
    // "Errore nell'interpretazione del valore " + text, or abandons silently with fail.
    double read_amount(const QString& text, bool fail) const;

private:
    QString with_symbol(const QString& symbol_text, int decimals_code, double amount) const;
};

// The amount converted between currencies through their euro rates and rounded with the
// decimals code of the target (unchanged for the same code).
double convert(const cl_valuta& from, const cl_valuta& to, int decimals_code, double amount);

class valute_table {
public:
    // Reads "SELECT * FROM valute ORDER BY VAL_str_codice" unless loaded already (or when
    // forced); false after "Errore durante il caricamento" when that fails.
    bool load(const QString& database_name, bool force);
    // Loads from the report database.
    bool load_from_report_database();
    bool loaded() const { return loaded_; }
    void clear();

    // The currency whose code equals the first 4 characters given, the last row first.
    const cl_valuta* find(const QString& code) const;
    const cl_valuta* lira() const { return find(QStringLiteral("LIT")); }
    const cl_valuta* euro() const { return find(QStringLiteral("EURO")); }
    const std::vector<cl_valuta>& rows() const { return rows_; }

private:
    std::vector<cl_valuta> rows_;
    bool loaded_ = false;
};

// The process-wide table.
valute_table& currencies();

// The table as the text objects see it (load, find).
std::unique_ptr<currency_table> make_currency_table_port();

} // namespace morv
