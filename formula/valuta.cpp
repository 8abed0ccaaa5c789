/*
 * Applies each currency's rules for decimals, rounding and formatting, and keeps the table those
 * rules are read from. A decimals code is first turned into a count by decimals, which round and
 * format share. Rows come from the database through load, which must succeed before find can
 * return anything; the text objects reach the same process-wide table through a small port.
 * Conversion goes through the euro rates of the two currencies.
 */
#include "valuta.h"

#include "formula_context.h"

#include "objects/number_format.h"
#include "objects/objects_manager.h"
#include "support/error_messages.h"
#include "support/errors.h"
#include "support/interaction.h"

#include <cmath>

namespace morv {

namespace {

// Decimals needed to show the given count of significant digits, capped by the calculation
// decimals but never below the fixed ones. With 4 digits, 12.5 has 2 integer digits and gets 2
// decimals; with 3 digits, 0.05 counts as -1 integer digits and gets 4, if the limits allow.
int significant_digits_rule(const cl_valuta& v, int digits, double amount) {
    // Zero has no logarithm, so amounts this small skip the digit count.
    if (std::fabs(amount) <= 1e-8)
        return v.calculation_decimals;
    // The factor just below 1 keeps an amount a hair above a power of ten, such as 1000 with a
    // floating-point residue, from counting one more digit.
    const int integer_digits = int(std::ceil(std::log10(std::fabs(amount) * 0.999999)));
    return std::max(std::min(digits - integer_digits, v.calculation_decimals), v.fixed_decimals);
}

QChar thousands_character(int format) {
    return format == number_format::comma || format == number_format::dots_and_comma
               ? QLatin1Char('.')
               : QLatin1Char(',');
}

// Matches names without regard to case and throws when a column is absent, which makes the whole
// load fail.
int column_of(const query_rows& rows, const char* name) {
    const QString wanted = QString::fromLatin1(name);
    for (qsizetype i = 0; i < rows.columns.size(); ++i)
        if (rows.columns[i].compare(wanted, Qt::CaseInsensitive) == 0)
            return int(i);
    throw Error(QStringLiteral("Colonna mancante nella tabella valute: ") + wanted);
}

} // namespace

int cl_valuta::decimals(int code, double amount) const {
    // Small codes are the count itself; a negative one rounds to the left of the decimal point.
    if (code >= -10 && code <= 10)
        return code;
    switch (code) {
    case decimals_code::unrounded:
        return 12;
    case decimals_code::fixed:
        return fixed_decimals;
    case decimals_code::maximum:
        return max_decimals;
    case decimals_code::calculation:
        return calculation_decimals;
    case decimals_code::significant:
        return significant_digits == 0 ? 0
                                       : significant_digits_rule(*this, significant_digits, amount);
    default:
        // -104 gives 2 digits and -108 gives 6.
        if (code <= -104 && code >= -108)
            return significant_digits_rule(*this, -code - 102, amount);
        return significant_digits_rule(*this, significant_digits, amount);
    }
}

double cl_valuta::round(int code, double amount) const {
    if (code == decimals_code::unrounded)
        return amount;
    // Positions run opposite to decimals: 2 decimals are position -2.
    return round_to_position(amount, -decimals(code, amount), rounding::nearest);
}

QString cl_valuta::format(int code, double amount) const {
    return format_number(amount, display_format, 0, max_decimals, decimals(code, amount));
}

QString cl_valuta::with_symbol(const QString& symbol_text, int code, double amount) const {
    const QString number = format(code, amount);
    return symbol_before ? symbol_text + QLatin1Char(' ') + number
                         : number + QLatin1Char(' ') + symbol_text;
}

QString cl_valuta::format_with_symbol(int code, double amount) const {
    return with_symbol(symbol, code, amount);
}

QString cl_valuta::format_with_short_symbol(int code, double amount) const {
    return with_symbol(short_symbol, code, amount);
}

QString cl_valuta::format_for_editing(double amount) const {
    return format_number(amount, edit_format, 0, max_decimals, fixed_decimals);
}

double cl_valuta::read_amount(const QString& text, bool fail) const {
    QString plain = text;
    // Thousands characters must go before the comma becomes a point: "1.234,50" turns into
    // "1234,50", then "1234.50". In the other order the two kinds of point could not be told
    // apart.
    plain.remove(thousands_character(display_format));
    if (display_format == number_format::comma || display_format == number_format::dots_and_comma)
        plain.replace(QLatin1Char(','), QLatin1Char('.'));
    double value = 0;
    if (read_number(plain, value))
        return value;
    if (fail)
        abandon();
    ui().message_box(QStringLiteral("Errore nell'interpretazione del valore ") + text,
                     application_title(), mb::icon_error);
    return 0;
}

double convert(const cl_valuta& from, const cl_valuta& to, int decimals_code, double amount) {
    // Tested before the rate, so an amount in the same currency comes back unrounded even when its
    // rate is 0.
    if (from.code == to.code)
        return amount;
    if (from.euro_rate == 0)
        throw Error(QStringLiteral("Il cambio della valuta ") + from.code +
                    QStringLiteral(" è nullo"));
    // With rates 2 for the source and 10 for the target, 4 becomes 4 * 10 / 2 = 20.
    const double converted = amount * to.euro_rate / from.euro_rate;
    return decimals_code == decimals_code::unrounded ? converted
                                                     : to.round(decimals_code, converted);
}

bool valute_table::load(const QString& database_name, bool force) {
    if (loaded_ && !force)
        return true;
    // A forced reload drops the old rows first, so pointers obtained earlier from find are no
    // longer valid.
    clear();
    try {
        const query_rows rows = formula_data().select(
            database_name, QStringLiteral("SELECT * FROM valute ORDER BY VAL_str_codice"));
        const int code = column_of(rows, "VAL_str_codice");
        const int symbol = column_of(rows, "VAL_str_simbolo");
        const int short_symbol = column_of(rows, "VAL_str_simbolo_short");
        const int tax = column_of(rows, "VAL_i_round_IVA");
        const int before = column_of(rows, "VAL_bo_simbolo_before");
        const int description = column_of(rows, "VAL_str_descrizione");
        const int rate = column_of(rows, "VAL_cr_euro");
        const int fixed = column_of(rows, "VAL_i_decimali_fissi");
        const int maximum = column_of(rows, "VAL_i_decimali_max");
        const int calculation = column_of(rows, "VAL_i_decimali_calcolo");
        const int significant = column_of(rows, "VAL_i_cifre_significative");
        const int display = column_of(rows, "VAL_i_display_format");
        const int edit = column_of(rows, "VAL_i_edit_format");
        // Text that is not a number gives 0 rather than failing the load.
        const auto integer = [](const QString& text) {
            double value = 0;
            return read_number(text, value) ? int(std::lround(value)) : 0;
        };
        for (const QStringList& row : rows.rows) {
            cl_valuta v;
            // Cut to the same 4 characters as in find, so that longer codes still match.
            v.code = row.value(code).left(4);
            v.symbol = row.value(symbol).left(4);
            v.short_symbol = row.value(short_symbol).left(1);
            // The column says -1 down, 0 nearest, 1 up.
            const int t = integer(row.value(tax));
            // 255 is taken like -1; values other than these and 1 mean nearest.
            v.tax_rounding = t == -1 || t == 255 ? rounding::down
                             : t == 1            ? rounding::up
                                                 : rounding::nearest;
            v.symbol_before = row.value(before).startsWith(QLatin1Char('T'), Qt::CaseInsensitive);
            v.description = row.value(description);
            // An unreadable rate is stored as 0, which convert refuses for a source currency.
            if (!read_number(row.value(rate), v.euro_rate))
                v.euro_rate = 0;
            v.fixed_decimals = integer(row.value(fixed));
            v.max_decimals = integer(row.value(maximum));
            v.calculation_decimals = integer(row.value(calculation));
            v.significant_digits = integer(row.value(significant));
            // Keeps the format within 0 to 3 whatever the column holds.
            v.display_format = std::clamp(integer(row.value(display)), 0, 3);
            v.edit_format = std::clamp(integer(row.value(edit)), 0, 3);
            rows_.push_back(std::move(v));
        }
        // Set only after the last row; a table with no rows also counts as loaded.
        loaded_ = true;
        return true;
    } catch (const Abandon&) {
        // Abandon has to be caught ahead of the general handler, which would show a message and
        // turn it into false.
        throw;
    } catch (...) {
        // Drops the rows read before the failure, so find does not work on part of a table.
        clear();
        show_error(QStringLiteral("Errore durante il caricamento"),
                   QStringLiteral("Tabella valute"));
        return false;
    }
}

bool valute_table::load_from_report_database() {
    // Tested here as well, so that a loaded table does not ask for the database name again.
    if (loaded_)
        return true;
    QString database;
    try {
        database = formula_data().report_database_name();
    } catch (const Error&) {
        show_error(QStringLiteral("Errore durante il caricamento"),
                   QStringLiteral("Tabella valute"));
        return false;
    }
    return load(database, false);
}

void valute_table::clear() {
    rows_.clear();
    loaded_ = false;
}

// Searches from the end, so the last of several rows with one code wins. The pointer refers into
// rows_ and holds until the table is cleared or reloaded; an unknown code gives null.
const cl_valuta* valute_table::find(const QString& code) const {
    const QString wanted = code.left(4);
    for (auto it = rows_.rbegin(); it != rows_.rend(); ++it)
        if (it->code == wanted)
            return &*it;
    return nullptr;
}

valute_table& currencies() {
    // Built on the first call and shared by all callers.
    static valute_table table;
    return table;
}

namespace {

// Keeps no rows of its own: every port works on the table of currencies(), so loading through one
// serves them all.
class currency_table_port : public currency_table {
public:
    bool load() override { return currencies().load_from_report_database(); }
    const currency* find(const QString& code) const override { return currencies().find(code); }
};

} // namespace

std::unique_ptr<currency_table> make_currency_table_port() {
    return std::make_unique<currency_table_port>();
}

} // namespace morv
