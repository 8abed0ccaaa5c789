/*
 * Checks how numbers are rounded, turned into text and read back, first with the free functions
 * and then through label objects. The free functions are driven by tables of inputs and expected
 * results, with powers of ten in a suite of their own. The label tests follow a value from its
 * example text or formula through reading, rounding and formatting to the printed text, and end
 * with the messages shown when that fails. A small currency table defined here stands between the
 * two halves and supplies the rules for labels that name a currency.
 */
#include "objects_fixture.h"

#include "objects/number_format.h"

namespace morv::test {
namespace {

struct rounding_case {
    double x;
    // The power of ten to round to: 0 is units, 1 is tens, -2 is two decimals. So 1235 at position
    // 1 gives 1240.
    int position;
    int mode;
    double expected;
};

TEST(Rounding, FollowsPositionAndMode) {
    // Halves go away from zero: 2.5 gives 3 and -2.5 gives -3. The nearest mode also has to
    // forgive binary error: 1.005 is stored slightly below its decimal value and must still give
    // 1.01, and 2.4999999999999 counts as a half and gives 3.
    const rounding_case cases[] = {
        {2.5, 0, rounding::nearest, 3},
        {2.5, 0, rounding::down, 2},
        {-2.5, 0, rounding::nearest, -3},
        {2.1, 0, rounding::up, 3},
        {2.9, 0, rounding::down, 2},
        {1234.5, 1, rounding::nearest, 1230},
        {1235, 1, rounding::nearest, 1240},
        {1250, 2, rounding::down, 1200},
        {1.005, -2, rounding::nearest, 1.01},
        {1.001, -2, rounding::up, 1.01},
        {1.009, -2, rounding::down, 1.0},
        {0.125, -2, rounding::nearest, 0.13},
        {-0.125, -2, rounding::nearest, -0.13},
        {2.4999999999999, 0, rounding::nearest, 3},
        {3.14159, -4, rounding::nearest, 3.1416},
    };
    // The tolerance is there because results such as 1.01 have no exact binary form.
    for (const auto& c : cases)
        EXPECT_NEAR(round_to_position(c.x, c.position, c.mode), c.expected, 1e-9)
            << c.x << " position " << c.position << " mode " << c.mode;
}

struct format_case {
    double x;
    // 0 is a decimal point and 1 a decimal comma, both without grouping; 2 groups with dots and
    // uses a comma, 3 groups with commas and uses a point.
    int format;
    int min_digits;
    // The most decimals kept, with trailing zeros dropped, while fixed is the least number shown.
    // With 2 and 0, 1234.5 gives 1,234.5; with 2 and 2 it gives 1.234,50. The larger one wins when
    // they disagree: 12 with 0 and 3 gives 12.000.
    int decimals;
    int fixed;
    const char* expected;
};

TEST(NumberFormatting, SeparatorsDecimalsAndPadding) {
    // Zero padding belongs to the ungrouped format: 5 with three digits is 005 in format 0 but
    // stays 5 in format 2.
    const format_case cases[] = {
        {1234.5, 2, 0, 2, 2, "1.234,50"},
        {1234.5, 0, 6, 2, 2, "001234.50"},
        {1234.5, 3, 0, 2, 0, "1,234.5"},
        {1234.5, 1, 0, 2, 0, "1234,5"},
        {1234567.891, 2, 0, 2, 0, "1.234.567,89"},
        {-1234.5, 2, 0, 0, 0, "-1.235"},
        {12, 0, 0, 0, 3, "12.000"},
        {0.5, 1, 0, 4, 1, "0,5"},
        {100, 2, 0, 0, 0, "100"},
        {999999, 3, 0, 0, 0, "999,999"},
        {5, 0, 3, 0, 0, "005"},
        {5, 2, 3, 0, 0, "5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(format_number(c.x, c.format, c.min_digits, c.decimals, c.fixed), c.expected)
            << c.x << " format " << c.format;
    // A value that is not a number and a format outside 0 to 3 both give this text instead of
    // throwing.
    EXPECT_EQ(format_number(std::nan(""), 0, 0, 0, 0), "*** ERRORE ***");
    EXPECT_EQ(format_number(1, 7, 0, 0, 0), "*** ERRORE ***");
}

TEST(NumberFormatting, GeneralNumberTextAndReader) {
    EXPECT_EQ(general_number_text(3), "3");
    EXPECT_EQ(general_number_text(-42), "-42");
    // The sum is not exactly 0.3 in binary; the text is rounded far enough to hide that, as with
    // 1.23456789, which keeps seven decimals.
    EXPECT_EQ(general_number_text(0.1 + 0.2), "0.3");
    EXPECT_EQ(general_number_text(1.23456789), "1.2345679");
    double v = 0;
    // Spaces around the number are ignored, and both comma and point work as the decimal sign.
    EXPECT_TRUE(read_number(" 12,5 ", v));
    EXPECT_DOUBLE_EQ(v, 12.5);
    EXPECT_TRUE(read_number("-3.25", v));
    EXPECT_DOUBLE_EQ(v, -3.25);
    // Empty text is a failure, not a zero.
    EXPECT_FALSE(read_number("", v));
    EXPECT_FALSE(read_number("ABC", v));
}

// Powers of ten are where a digit count read from the logarithm, or a rounding that adds
// a fraction before taking the nearest integer, is one off: every digit must stay.
struct power_of_ten_case {
    const char* label;
    double x;
    int format;
    int decimals;
    int fixed;
    const char* formatted;
    const char* general;
};

// Lets GoogleTest name the case in a failure instead of printing the bytes of the struct.
std::ostream& operator<<(std::ostream& os, const power_of_ten_case& c) {
    return os << c.label;
}

class PowersOfTen : public ::testing::TestWithParam<power_of_ten_case> {};

TEST_P(PowersOfTen, KeepEveryDigit) {
    const power_of_ten_case& c = GetParam();
    EXPECT_EQ(format_number(c.x, c.format, 0, c.decimals, c.fixed), c.formatted);
    EXPECT_EQ(general_number_text(c.x), c.general);
    // A value already at the rounding position comes back unchanged in every mode.
    const int position = c.x >= 1 ? 0 : -c.decimals;
    // Compared exactly, with no tolerance. If 0.001 divided by its step came out a hair above 1,
    // rounding up would give 0.002.
    for (const int mode : {rounding::up, rounding::down, rounding::nearest})
        EXPECT_EQ(round_to_position(c.x, position, mode), c.x) << "mode " << mode;
    double read = 0;
    EXPECT_TRUE(read_number(QString::fromLatin1(c.general), read));
    // The general text has to lead back to the very same double.
    EXPECT_EQ(read, c.x);
}

// The largest value, 1e15, is still an exact integer in a double, whose limit for that is 2^53,
// about 9e15. Scaled by 100 for two decimals it becomes 1e17, past that limit, where adding a half
// before truncating no longer works.
const power_of_ten_case power_of_ten_cases[] = {
    {"thousandth", 0.001, number_format::point, 3, 0, "0.001", "0.001"},
    {"thousandth_fixed_decimals", 0.001, number_format::dots_and_comma, 4, 4, "0,0010", "0.001"},
    {"tenth_of_a_millionth", 1e-7, number_format::point, 7, 0, "0.0000001", "0.0000001"},
    {"one", 1, number_format::commas_and_point, 2, 2, "1.00", "1"},
    {"ten", 10, number_format::dots_and_comma, 0, 0, "10", "10"},
    {"thousand", 1000, number_format::dots_and_comma, 0, 0, "1.000", "1000"},
    {"thousand_with_decimals", 1000, number_format::commas_and_point, 2, 2, "1,000.00", "1000"},
    {"million", 1e6, number_format::comma, 0, 0, "1000000", "1000000"},
    {"ten_to_the_twelfth", 1e12, number_format::dots_and_comma, 2, 0, "1.000.000.000.000",
     "1000000000000"},
    {"ten_to_the_fifteenth", 1e15, number_format::dots_and_comma, 0, 0, "1.000.000.000.000.000",
     "1000000000000000"},
    {"ten_to_the_fifteenth_with_decimals", 1e15, number_format::point, 2, 2, "1000000000000000.00",
     "1000000000000000"},
};

INSTANTIATE_TEST_SUITE_P(Numbers, PowersOfTen, ::testing::ValuesIn(power_of_ten_cases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(NumberFormatting, RoundingUpToAPowerOfTen) {
    // Rounding turns 999.9999 into 1000, which has one more integer digit and now needs a
    // separator, so digits and groups must be counted after rounding.
    EXPECT_EQ(format_number(999.9999, number_format::dots_and_comma, 0, 2, 2), "1.000,00");
    EXPECT_EQ(format_number(0.00099999, number_format::point, 0, 3, 0), "0.001");
    EXPECT_EQ(round_to_position(999.6, 0, rounding::nearest), 1000);
    // The quotient is 999000.001, and that small remainder must still push the result up to 999001
    // thousands. The tolerance that forgives binary error may not swallow it.
    EXPECT_EQ(round_to_position(999000001, 3, rounding::up), 999001000);
    EXPECT_EQ(general_number_text(999.99999999), "1000");
}

// A currency of the valute table as the formula layer would describe it.
class test_currency : public currency {
public:
    // Two decimals under the fixed_decimals rule, three under any other code, so a test can tell
    // from the result which code was passed.
    double round(int code, double amount) const override {
        return round_to_position(amount, code == currency_rule::fixed_decimals ? -2 : -3,
                                 rounding::nearest);
    }
    // Uses dots and a comma, with at most three decimals. Under fixed_decimals at least two are
    // shown, otherwise trailing zeros go.
    QString format(int code, double amount) const override {
        return format_number(amount, 2, 0, 3, code == currency_rule::fixed_decimals ? 2 : 0);
    }
    QString format_with_symbol(int code, double amount) const override {
        return QStringLiteral("EUR ") + format(code, amount);
    }
    // A prefix different from the long one, so the printed text shows which of the two methods the
    // label called.
    QString format_with_short_symbol(int code, double amount) const override {
        return QStringLiteral("E ") + format(code, amount);
    }
};

class test_currency_table : public currency_table {
public:
    bool load() override {
        ++loads;
        return true;
    }
    // The match is exact, and any other code gives null. The pointer refers to a member of the
    // table, so it is valid only as long as the table lives.
    const currency* find(const QString& code) const override {
        return code == QLatin1String("EURO") ? &euro : nullptr;
    }
    int loads = 0;
    test_currency euro;
};

class LabelFormat : public ObjectsTest {
protected:
    // Makes a number parameter, which in these tests takes its value from example_value. The test
    // sets the remaining attributes on the returned reference before it asks for the value.
    label_obj& number(const QString& name) {
        label_obj& t = make_text(kind::variabile, name);
        t.value_type = value_types::number;
        t.variable_kind = variable_kinds::parameter;
        return t;
    }
};

TEST_F(LabelFormat, EdgeCasesOfTheNumberAttributes) {
    // Position -12 leaves ordinary decimals alone, so 7.123456 comes back whole. With skip_zero,
    // 0.00000000001 already counts as zero and prints as empty text.
    struct {
        const char* value;
        int format, position, mode, fixed, min_digits;
        bool skip_zero;
        const char* expected;
    } cases[] = {
        {"1234.5", 2, -2, rounding::nearest, 2, 0, false, "1.234,50"},
        {"1234,5", 0, -2, rounding::nearest, 2, 6, false, "001234.50"},
        {"2.5", 0, 0, rounding::nearest, 0, 0, false, "3"},
        {"2.5", 0, 0, rounding::down, 0, 0, false, "2"},
        {"-2.5", 0, 0, rounding::nearest, 0, 0, false, "-3"},
        {"0.00000000001", 0, -12, rounding::nearest, 0, 0, true, ""},
        {"7.123456", 0, -12, rounding::nearest, 0, 0, false, "7.123456"},
    };
    for (const auto& c : cases) {
        label_obj& t = number(QStringLiteral("n"));
        t.number_format = c.format;
        t.rounding_position = c.position;
        t.rounding_mode = c.mode;
        t.fixed_decimals = c.fixed;
        t.min_integer_digits = c.min_digits;
        t.skip_zero = c.skip_zero;
        t.example_value = QString::fromUtf8(c.value);
        EXPECT_EQ(t.compute_value(), c.expected) << c.value;
        // Removes the label just made, which is the last object of the page, so the next round can
        // use the name n again. The reference t is dead after this line.
        objects_manager().delete_object(page().object_count, false, false);
    }
}

TEST_F(LabelFormat, SymbolAndAlreadyFormattedText) {
    label_obj& t = number(QStringLiteral("importo"));
    t.example_value = QStringLiteral("12.5");
    t.rounding_position = -2;
    t.fixed_decimals = 2;
    t.number_format = 2;
    t.currency_symbol_shown = true;
    t.currency_symbol = QStringLiteral("EUR");
    t.symbol_before = true;
    EXPECT_EQ(t.compute_value(), "EUR 12,50");
    EXPECT_DOUBLE_EQ(t.numeric_value(), 12.5);
    // Formatting again keeps the formatted text instead of reading it back.
    EXPECT_EQ(t.format(), "EUR 12,50");
    t.symbol_before = false;
    // A changed attribute does not touch a text already formatted. The value is reset and computed
    // cleared so that the next compute_value starts again from 12.5.
    t.reset_value();
    t.computed = false;
    EXPECT_EQ(t.compute_value(), "12,50 EUR");
}

// Text that cannot be read as a number is printed as it stands, without a message, and the label
// reports that it has no numeric value.
TEST_F(LabelFormat, TextThatIsNotANumberStaysAndIsNotComputed) {
    label_obj& t = number(QStringLiteral("n"));
    t.example_value = QStringLiteral("ABC");
    EXPECT_EQ(t.compute_value(), "ABC");
    EXPECT_FALSE(t.numeric_is_computed());
}

TEST_F(LabelFormat, CurrencyRulesReplaceTheOwnRounding) {
    auto table = std::make_unique<test_currency_table>();
    // The table is handed over with its ownership, so this plain pointer is kept to read the load
    // counter later.
    test_currency_table* money = table.get();
    set_currency_table(std::move(table));
    label_obj& code = make_text(kind::variabile, QStringLiteral("valuta"));
    code.variable_kind = variable_kinds::parameter;
    code.example_value = QStringLiteral("EURO");
    label_obj& t = number(QStringLiteral("importo"));
    // Names the label that holds the currency code, not the code itself. The upper case against
    // valuta shows that object names match without regard to case.
    t.currency_object = QStringLiteral("VALUTA");
    t.example_value = QStringLiteral("1234.5678");
    t.currency_symbol_shown = true;
    EXPECT_EQ(t.compute_value(), "EUR 1.234,57");
    // The numeric value is the rounded one too, 1234.57 and not 1234.5678, so calculations agree
    // with the print.
    EXPECT_DOUBLE_EQ(t.numeric_value(), 1234.57);
    t.short_symbol = true;
    // Moves both settings away from the fixed_decimals rule, so test_currency rounds to three
    // decimals: 1234.5678 becomes 1234.568.
    t.currency_rounding = 1;
    t.currency_min_decimals = 1;
    t.set_value(QStringLiteral("1234.5678"));
    // Read directly, without compute_value: set_value alone must have refreshed the printed text.
    EXPECT_EQ(t.printable, "E 1.234,568");
    EXPECT_GE(money->loads, 1);
}

TEST_F(LabelFormat, UnknownCurrencyAbortsWithItsMessage) {
    label_obj& code = make_text(kind::variabile, QStringLiteral("valuta"));
    code.variable_kind = variable_kinds::parameter;
    code.example_value = QStringLiteral("XYZ");
    label_obj& t = number(QStringLiteral("importo"));
    t.currency_object = QStringLiteral("valuta");
    t.example_value = QStringLiteral("10");
    // The label gives up by throwing Abandon after exactly one message. The message names importo,
    // the label being computed, not the one holding the code.
    EXPECT_THROW(t.compute_value(), Abandon);
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text,
              "oggetto: importo\r\n\r\nImpossibile trovare le impostazioni per la valuta");
}

TEST_F(LabelFormat, UncomputedNumberGivesTheNoticeAndZero) {
    label_obj& t = number(QStringLiteral("totale"));
    // Asking for the number before compute_value is not fatal: the user gets one information
    // notice and the caller goes on with 0.
    EXPECT_EQ(t.numeric_value(), 0);
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(
        script().shown()[0].text,
        "Oggetto: totale\r\n\r\nL'oggetto è stato referenziato ma non è stato ancora calcolato."
        "\r\n\r\nProva a spostarlo verso l'alto nella scaletta della precedenza di elaborazione");
    EXPECT_EQ(script().shown()[0].icon, Icon::information);
}

TEST_F(LabelFormat, FormulaValueComesFromTheEngine) {
    label_obj& f = make_text(kind::formula, QStringLiteral("totale"));
    f.formula = QStringLiteral("a+b");
    f.value_type = value_types::number;
    f.rounding_position = -2;
    f.fixed_decimals = 2;
    // The engine answers by formula text, here with the number between marks. The marks must be
    // gone before the value is read, rounded and printed as 7.50.
    formulas->formulas[QStringLiteral("a+b")] = formula_ok(QStringLiteral("\\#7.5\\#"));
    EXPECT_EQ(f.compute_value(), "7.50");
    EXPECT_TRUE(f.computed);
    // Computed once per record.
    f.compute_value();
    // The second compute_value finds computed already set and must not ask the engine again.
    EXPECT_EQ(formulas->asked.size(), 1);
}

TEST_F(LabelFormat, FormulaFailureIsShownTitledWithTheObject) {
    label_obj& f = make_text(kind::formula, QStringLiteral("totale"));
    f.formula = QStringLiteral("a+");
    // No answer is registered for this formula, so the engine fails. The object is named in the
    // caption here, while the currency message carries it in its text.
    EXPECT_THROW(f.compute_value(), Abandon);
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].caption, "Oggetto <totale>");
    EXPECT_EQ(script().shown()[0].text, "Errore nella formula");
}

TEST_F(LabelFormat, WithoutAFormulaEngineTheMessageSaysSo) {
    // Must come before compute_value, which is what needs the engine. Its absence ends like a
    // failed formula, with one message and Abandon.
    set_formula_port(nullptr);
    label_obj& f = make_text(kind::formula, QStringLiteral("totale"));
    f.formula = QStringLiteral("1+1");
    EXPECT_THROW(f.compute_value(), Abandon);
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text, no_formula_engine());
}

} // namespace
} // namespace morv::test
