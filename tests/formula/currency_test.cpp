/*
 * Checks currencies and the SQL function LIST against a real SQLite file. Each database test
 * starts with a fresh file of three currencies and three articles. The currency table is loaded
 * into memory, and the entries found there choose decimals, round, convert, format and read
 * amounts; the formulas VALUTA and L2E and the text objects build on them. Where something is
 * refused, the tests look both at the exception or result and at the messages recorded by
 * script(). The significant-digits cases fill a currency by hand and use no database.
 */
#include "formula_fixture.h"

#include "formula/valuta.h"

#include "data/database.h"
#include "support/debug_log.h"

#include <QFile>

namespace morv::test {
namespace {

// A report database (SQLite) with the currency table and a small table of articles.
class CurrencyTest : public FormulaTest {
protected:
    void SetUp() override {
        FormulaTest::SetUp();
        const QString file = temp_dir() + "/report.db";
        QFile(file).open(QIODevice::WriteOnly); // an empty file is an empty database
        // The tests later pass this same name to load().
        database = std::make_unique<Database>("db_report", "db_report");
        database->set_driver_name("SQLITE");
        database->set_params({"DATABASE NAME=" + file});
        // The rows are chosen to differ: the tax rounding 0, -1 and 1 reads as nearest, down and
        // up, and both 'T' and 'TRUE' count as true. The doubled quote in 'C''3' stores C'3, which
        // the LIST tests use to check quoting.
        database->execute(
            "CREATE TABLE valute (VAL_str_codice TEXT, VAL_str_simbolo TEXT, "
            "VAL_str_simbolo_short TEXT, VAL_i_round_IVA INTEGER, VAL_bo_simbolo_before TEXT, "
            "VAL_str_descrizione TEXT, VAL_cr_euro REAL, VAL_i_decimali_fissi INTEGER, "
            "VAL_i_decimali_max INTEGER, VAL_i_decimali_calcolo INTEGER, "
            "VAL_i_cifre_significative INTEGER, VAL_i_display_format INTEGER, "
            "VAL_i_edit_format INTEGER);"
            "INSERT INTO valute VALUES ('EURO','EUR','E',0,'T','Euro',1,2,2,4,0,2,1);"
            "INSERT INTO valute VALUES ('LIT','L.','L',-1,'F','Lira',1936.27,0,0,0,0,2,1);"
            "INSERT INTO valute VALUES ('USD','USD','$',1,'TRUE','Dollaro',1.08,2,2,4,3,3,0);"
            "CREATE TABLE articoli (codice TEXT, prezzo REAL);"
            "INSERT INTO articoli VALUES ('A1', 2.5);"
            "INSERT INTO articoli VALUES ('B2', 10);"
            "INSERT INTO articoli VALUES ('C''3', 7);");
    }
    void TearDown() override {
        // The database goes before the base fixture is torn down, the reverse of the order in
        // SetUp.
        database.reset();
        FormulaTest::TearDown();
    }

    // Loads without forcing a reload, so repeated calls within a test keep the entries already
    // read. The code must be one of those in the table.
    const cl_valuta& currency(const char* code) {
        EXPECT_TRUE(currencies().load("db_report", false));
        const cl_valuta* v = currencies().find(code);
        EXPECT_NE(v, nullptr) << code;
        return *v;
    }

    std::unique_ptr<Database> database;
};

TEST_F(CurrencyTest, TheTableIsReadOnceWithItsColumns) {
    const cl_valuta& lira = currency("LIT");
    EXPECT_EQ(lira.symbol, "L.");
    EXPECT_EQ(lira.short_symbol, "L");
    EXPECT_EQ(lira.tax_rounding, rounding::down);
    EXPECT_FALSE(lira.symbol_before);
    EXPECT_EQ(lira.description, "Lira");
    EXPECT_DOUBLE_EQ(lira.euro_rate, 1936.27);
    const cl_valuta& dollar = currency("USD");
    EXPECT_EQ(dollar.tax_rounding, rounding::up);
    EXPECT_TRUE(dollar.symbol_before);
    EXPECT_EQ(dollar.significant_digits, 3);
    EXPECT_EQ(dollar.display_format, 3);
    EXPECT_EQ(currency("EURO").tax_rounding, rounding::nearest);
    // Comparing addresses shows that the later calls of currency() did not replace the entry found
    // first.
    EXPECT_EQ(currencies().lira(), &lira);
    EXPECT_EQ(currencies().euro()->code, "EURO");
    // A longer code beginning with EURO still finds the euro, but the case of the letters matters.
    EXPECT_EQ(currencies().find("EUROPA"), currencies().euro());
    EXPECT_EQ(currencies().find("euro"), nullptr);
    // Loaded once: a row added later appears only when a reload is asked for.
    database->execute(
        "INSERT INTO valute VALUES ('CHF','CHF','F',0,'F','Franco',0.95,2,2,4,0,0,0)");
    EXPECT_TRUE(currencies().load("db_report", false));
    EXPECT_EQ(currencies().find("CHF"), nullptr);
    EXPECT_TRUE(currencies().load("db_report", true));
    EXPECT_NE(currencies().find("CHF"), nullptr);
}

TEST_F(CurrencyTest, DecimalsCodes) {
    const cl_valuta& dollar = currency("USD");
    // Ordinary numbers pass through unchanged, negative ones too; the named codes pick a column of
    // the table.
    EXPECT_EQ(dollar.decimals(5, 1), 5);
    EXPECT_EQ(dollar.decimals(-3, 1), -3);
    // Even the unrounded code yields a number of decimals, 12.
    EXPECT_EQ(dollar.decimals(decimals_code::unrounded, 1), 12);
    EXPECT_EQ(dollar.decimals(decimals_code::fixed, 1), 2);
    EXPECT_EQ(dollar.decimals(decimals_code::maximum, 1), 2);
    EXPECT_EQ(dollar.decimals(decimals_code::calculation, 1), 4);
    // Three significant digits of 1234.5678: max(min(3 - 4, 4), 2), the fixed decimals.
    EXPECT_EQ(dollar.decimals(decimals_code::significant, 1234.5678), 2);
    EXPECT_EQ(dollar.decimals(-104, 0.012345), 3);
    EXPECT_EQ(dollar.decimals(-108, 1.5), 4);
    EXPECT_EQ(dollar.decimals(-110, 0), 4);
    // The euro row has 0 significant digits, and the answer is then 0 rather than its 2 fixed
    // decimals.
    EXPECT_EQ(currency("EURO").decimals(decimals_code::significant, 1234.5678), 0);
    EXPECT_EQ(dollar.decimals(-150, 0.5), 3);
}

// The significant-digits rule counts the integer digits as ceiling(log10(|x| × 0.999999)):
// an exact power of ten counts one digit fewer than its written digits (1000 counts 3).
struct significant_case {
    // Becomes part of the test name, so it must be unique and made of letters, digits and
    // underscores.
    const char* label;
    int digits;
    double amount;
    // The expected result, which is digits minus the counted integer digits.
    int decimals;
};

// Google Test uses this to print the case when it fails; otherwise it would show raw bytes.
std::ostream& operator<<(std::ostream& os, const significant_case& c) {
    return os << c.digits << " digits of " << c.amount;
}

class SignificantDigits : public ::testing::TestWithParam<significant_case> {};

TEST_P(SignificantDigits, AtPowersOfTen) {
    const significant_case& c = GetParam();
    cl_valuta v;
    // The limits are set wide apart, 30 above and 0 below, so that neither hides the result of the
    // rule.
    v.calculation_decimals = 30;
    v.fixed_decimals = 0;
    v.significant_digits = c.digits;
    EXPECT_EQ(v.decimals(decimals_code::significant, c.amount), c.decimals);
    // The sign plays no part, since the rule works on the absolute value.
    EXPECT_EQ(v.decimals(decimals_code::significant, -c.amount), c.decimals);
}

// With 6 digits, 1000 × 0.999999 is just under 1000 and counts 3 integer digits, leaving 3
// decimals, while 1000.5 counts 4 and leaves 2. Below 1 the count goes negative: 0.001 counts -3,
// so 3 digits become 6 decimals.
const significant_case significant_cases[] = {
    {"thousandth", 3, 0.001, 6},
    {"just_below_a_thousandth", 3, 0.00099, 6},
    {"just_above_a_thousandth", 3, 0.0011, 5},
    {"one", 3, 1, 3},
    {"thousand", 6, 1000, 3},
    {"just_below_a_thousand", 6, 999.5, 3},
    {"just_above_a_thousand", 6, 1000.5, 2},
    {"ten_to_the_fifteenth", 18, 1e15, 3},
    {"just_above_ten_to_the_fifteenth", 18, 1.5e15, 2},
};

INSTANTIATE_TEST_SUITE_P(Amounts, SignificantDigits, ::testing::ValuesIn(significant_cases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(CurrencyTest, RoundingConversionAndFormats) {
    const cl_valuta& euro = currency("EURO");
    const cl_valuta& lira = currency("LIT");
    const cl_valuta& dollar = currency("USD");
    EXPECT_DOUBLE_EQ(euro.round(decimals_code::unrounded, 1.23456), 1.23456);
    EXPECT_DOUBLE_EQ(euro.round(decimals_code::maximum, 1.235), 1.24);
    // Converting a currency into itself returns the amount untouched, even though 2 decimals are
    // asked for.
    EXPECT_DOUBLE_EQ(convert(euro, euro, 2, 1.23456), 1.23456);
    EXPECT_DOUBLE_EQ(convert(euro, lira, decimals_code::maximum, 1000), 1936270);
    // 10000 / 1936.27 is 5.1645..., rounded to the 2 decimals of the target currency, not the 0 of
    // the lira.
    EXPECT_DOUBLE_EQ(convert(lira, euro, decimals_code::maximum, 10000), 5.16);
    EXPECT_EQ(euro.format(decimals_code::fixed, 1234.5), "1.234,50");
    EXPECT_EQ(euro.format_with_symbol(decimals_code::fixed, 1234.5), "EUR 1.234,50");
    // The lira has no fixed decimals and its symbol follows the amount.
    EXPECT_EQ(lira.format_with_short_symbol(decimals_code::fixed, 1936270), "1.936.270 L");
    EXPECT_EQ(dollar.format(decimals_code::fixed, 1234.5), "1,234.50");
    // The editing format leaves out the thousands separator.
    EXPECT_EQ(euro.format_for_editing(1234.5), "1234,50");
    EXPECT_DOUBLE_EQ(euro.read_amount("1.234,50", false), 1234.5);
    EXPECT_DOUBLE_EQ(dollar.read_amount("1,234.50", false), 1234.5);
    EXPECT_TRUE(script().shown().empty());
    // With false, an unreadable amount shows one message and counts as 0; with true it ends in
    // Abandon.
    EXPECT_DOUBLE_EQ(euro.read_amount("dodici", false), 0);
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text, "Errore nell'interpretazione del valore dodici");
    EXPECT_THROW(euro.read_amount("dodici", true), Abandon);
}

TEST_F(CurrencyTest, ValutaConvertsAndFormatsForEditing) {
    variable("importo", "1000", value_types::number);
    // The result has the editing format of the target currency: no decimals for the lira, a comma
    // for the euro and a point for the dollar.
    EXPECT_EQ(value("VALUTA(importo,\"EURO\",\"LIT\")", formula_type::text), "1936270");
    EXPECT_EQ(value("VALUTA(1936270,\"LIT\",\"EURO\")", formula_type::text), "1000,00");
    EXPECT_EQ(value("VALUTA(10,\"EURO\",\"USD\")", formula_type::text), "10.80");
    // Lire to euro: 1936270 / 1936.27 = 1000.
    EXPECT_EQ(value("L2E(1936270)", formula_type::number), "1000");
    // EXPECT_THROW would not hand over the exception, and its text is to be compared. check()
    // reports the same text in its outcome instead of throwing.
    try {
        eval("VALUTA(1,\"EURO\",\"XYZ\")", formula_type::text);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_EQ(e.text(), "Valuta non riconosciuta");
    }
    const outcome checked = check("VALUTA(1,\"XYZ\",\"EURO\")", formula_type::text);
    EXPECT_FALSE(checked.ok);
    EXPECT_EQ(checked.text, "Valuta non riconosciuta");
}

TEST_F(CurrencyTest, ValutaWithoutTheTable) {
    // The table has to go before anything loads it; once in memory, the currencies would no longer
    // depend on it.
    database->execute("DROP TABLE valute");
    const outcome checked = check("VALUTA(1,\"EURO\",\"LIT\")", formula_type::text);
    EXPECT_FALSE(checked.ok);
    EXPECT_EQ(checked.text, "Impossibile caricare la tabella valute");
    ASSERT_FALSE(script().shown().empty());
    EXPECT_EQ(script().shown()[0].kind, ShownMessage::Kind::error_dialog);
    EXPECT_EQ(script().shown()[0].caption, "Tabella valute");
    // Only the beginning is compared, because the rest of the message depends on the database
    // error.
    EXPECT_TRUE(script().shown()[0].text.startsWith("Errore durante il caricamento\r\n\r\n"));
}

TEST_F(CurrencyTest, TextObjectsFormatWithTheirCurrency) {
    variable("moneta", "EURO");
    label_obj& importo = variable("importo", "", value_types::number);
    // Names the variable that holds the currency code, not the code itself.
    importo.currency_object = "moneta";
    importo.currency_rounding = 1;     // maximum decimals
    importo.currency_min_decimals = 0; // fixed decimals
    importo.set_value("1234.5");
    EXPECT_EQ(importo.printable, "1.234,50");
    importo.currency_symbol_shown = true;
    importo.set_value("99");
    EXPECT_EQ(importo.printable, "EUR 99,00");
    variable("altra", "XYZ");
    importo.currency_object = "altra";
    // The object now takes its currency from "altra", whose value XYZ is not in the table, so
    // setting a value is abandoned.
    EXPECT_THROW(importo.set_value("1"), Abandon);
    EXPECT_TRUE(
        script().shown().back().text.endsWith("Impossibile trovare le impostazioni per la valuta"));
}

TEST_F(CurrencyTest, ListJoinsTheFirstColumn) {
    // The query returns two columns, but the price does not appear in the result.
    EXPECT_EQ(value("LIST(\"SELECT codice, prezzo FROM articoli ORDER BY codice\",\", \")",
                    formula_type::text),
              "A1, B2, C'3");
    // No rows give an empty text and no message, as the check further down confirms.
    EXPECT_EQ(
        value("LIST(\"SELECT codice FROM articoli WHERE prezzo > 100\",\";\")", formula_type::text),
        "");
    // The number is appended to the SQL as text, giving "prezzo >= 5". The prices 10 and 7 pass,
    // 2.5 does not.
    variable("minimo", "5", value_types::number);
    EXPECT_EQ(value("LIST(\"SELECT codice FROM articoli WHERE prezzo >= \"+minimo,\"/\")",
                    formula_type::text),
              "B2/C'3");
    // QUOTEDSTR makes the value a proper SQL literal, so the quote inside C'3 does not end it
    // early.
    EXPECT_EQ(value("LIST(\"SELECT codice FROM articoli WHERE codice = \"+QUOTEDSTR(\"C'3\"),\"\")",
                    formula_type::text),
              "C'3");
    EXPECT_TRUE(script().shown().empty());
    // A failing query also gives an empty text, but shows an error dialog that quotes the
    // statement. No exception leaves the formula.
    EXPECT_EQ(value("LIST(\"SELECT nulla FROM niente\",\",\")", formula_type::text), "");
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].kind, ShownMessage::Kind::error_dialog);
    EXPECT_EQ(script().shown()[0].caption, "SQL");
    EXPECT_TRUE(script().shown()[0].text.startsWith(
        "Errore durante l'esecuzione dell'istruzione SQL\r\n\r\nSELECT nulla FROM niente"));
}

TEST_F(CurrencyTest, ListRunsOneQueryOnly) {
    // A value glued into the SQL cannot smuggle in a second statement.
    variable("codice", "A1'; DROP TABLE articoli; --");
    // The quote in the value closes the literal, so DROP TABLE stands as a second statement. The
    // result of this call is not looked at; the count below shows that the table still has its
    // three rows.
    value("LIST(\"SELECT codice FROM articoli WHERE codice = '\"+codice+\"'\",\",\")",
          formula_type::text);
    EXPECT_EQ(value("LIST(\"SELECT COUNT(*) FROM articoli\",\"\")", formula_type::text), "3");
}

TEST_F(CurrencyTest, ListWritesTheDebugLog) {
    // The report name and the debug flag are set before the log is opened.
    g->file_name = temp_dir() + "/listino.mrv";
    g->sql_debug = true;
    debug_log_open();
    EXPECT_EQ(
        value("LIST(\"SELECT codice FROM articoli ORDER BY codice\",\"-\")", formula_type::text),
        "A1-B2-C'3");
    // The log is closed before it is read back, so that nothing is left in a buffer.
    debug_log_close();
    QFile log(debug_log_path());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(log.readAll());
    // indexOf gives -1 for a missing text, so the checks against 0 test for presence, and the last
    // one tests that the statement is logged before its result.
    const qsizetype sql = text.indexOf("SELECT codice FROM articoli ORDER BY codice");
    const qsizetype result = text.indexOf("A1-B2-C'3");
    EXPECT_GE(text.indexOf("list()"), 0);
    EXPECT_GE(text.indexOf("result of list()"), 0);
    EXPECT_GE(sql, 0);
    EXPECT_GT(result, sql);
}

} // namespace
} // namespace morv::test
