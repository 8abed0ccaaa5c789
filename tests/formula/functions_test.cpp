/*
 * Evaluates calls of the built-in functions one formula at a time and compares the text, the
 * success flag and, where it matters, the type, the message boxes or the raised error. Pure
 * functions are covered by tables of cases that one macro walks, while functions that read the
 * job, the pages, the report file or the print status get that state set first. The variables, the
 * recorded boxes and the last function called carry over from one evaluation to the next within a
 * test, so the order of the statements can matter there.
 */
#include "formula_fixture.h"

#include "formula/function_table.h"

#include "support/data.h"

#include <QDir>
#include <QFile>

namespace morv::test {
namespace {

// Each case is evaluated as the formula of a text object (type text), unless it says
// number.
struct call_case {
    // UTF-8, since some cases hold accented letters; the macro converts both strings with fromUtf8
    // before it uses them.
    const char* formula;
    const char* value; // the result, or with ok = false the message
    bool ok = true;
    // Text rather than the any that eval() takes by default, so a numeric function such as LEN is
    // compared through its value as text: "3".
    int type = formula_type::text;
};

// These names stand for the last two members of a row. The members are positional, so a row that
// asks for numeric has to spell out its success flag too, even when it is true.
constexpr bool fails = false;
constexpr int numeric = formula_type::number;

// Calls eval(), a fixture member, so it works only inside a TEST_F body. EXPECT lets the remaining
// rows run after one fails, and since each failure reports the line where the macro is used, the
// formula is printed to tell the rows apart.
#define EXPECT_CASES(cases)                                                                        \
    for (const call_case& c : cases) {                                                             \
        const outcome o = eval(QString::fromUtf8(c.formula), c.type);                              \
        EXPECT_EQ(o.ok, c.ok) << c.formula << ": " << o;                                           \
        EXPECT_EQ(o.text, QString::fromUtf8(c.value)) << c.formula;                                \
    }

// COPY counts from 1: start 2 with length 3 takes "bcd" from "abcdef", start 0 acts like 1, a
// length past the end is cut, and a start past the end gives an empty text. CODIFICA_NUMERO
// replaces digits by position, with 1 taking the first character and 0 the tenth, so 120 over
// ABCDEFGHIJ becomes ABJ.
TEST_F(FormulaTest, TextFunctions) {
    // Holds the word twice in different case: SOSTITUISCI has to replace both, which shows that it
    // ignores case and does not stop at the first match.
    variable("via", "Via ROMA, roma");
    // In the tax code rows a day above 40 has 40 taken off, so A41 is 1 January, and a letter o in
    // a digit place is read as zero, so 8oh1o is 10 June 1980. An unknown month letter, an
    // impossible day such as 30 February or a code that is too short gives an empty text, not an
    // error.
    const call_case cases[] = {
        {"\"a\"+ACAPO()+\"b\"", "a\r\nb"},
        {"LEN(\"abc\")", "3"},
        {"LEN(\"\")", "0"},
        {"LEN(\"a\",\"b\")", "Funzione <LEN>: numero di parametri scorretto", fails},
        {"len()", "Funzione <LEN>: numero di parametri scorretto", fails},
        {"COPY(\"abcdef\",2,3)", "bcd"},
        {"COPY(\"abcdef\",5,10)", "ef"},
        {"COPY(\"abcdef\",0,2)", "ab"},
        {"COPY(\"abcdef\",9,2)", ""},
        {"COPY(\"abcdef\",1,0)", ""},
        {"SOSTITUISCI(via,\"roma\",\"Milano\")", "Via Milano, Milano"},
        {"SOSTITUISCI(\"abc\",\"\",\"x\")", "abc"},
        {"MAIUSCOLO(\"àbc\")", "ÀBC"},
        {"MINUSCOLO(\"ÀBC\")", "àbc"},
        {"TOGLIBLANKS(\"  a b  \")", "a b"},
        {"QUOTEDSTR(\"l'uno\")", "'l''uno'"},
        {"STR2SQL(\"x\")", "'x'"},
        {"COALESCE(\"\",\"b\")", "b"},
        {"COALESCE(\"a\",\"b\")", "a"},
        {"CODIFICA_NUMERO(\"1234567890\",\"1234567890\")", "1234567890"},
        {"CODIFICA_NUMERO(\"120\",\"ABCDEFGHIJ\")", "ABJ"},
        {"DATA_IN_LETTERE(\"05/03/2024\")", "5 marzo 2024"},
        {"DATA_IN_LETTERE(\"31/02/2024\")", ""},
        {"MESE(3)", "marzo"},
        {"MESE(12)", "dicembre"},
        {"MESE(13)", "********"},
        {"MESE(0)", "********"},
        {"CF_TO_DATANASCITA(\"RSSMRA85T10A562S\",0)", "10/12/85"},
        {"CF_TO_DATANASCITA(\"RSSMRA85T10A562S\",1)", "10/12/1985"},
        {"CF_TO_DATANASCITA(\"RSSMRA05A41A562S\",1)", "01/01/2005"},
        {"CF_TO_DATANASCITA(\"rssmra8oh1oa562s\",1)", "10/06/1980"},
        {"CF_TO_DATANASCITA(\"RSSMRA85X10A562S\",1)", ""},
        {"CF_TO_DATANASCITA(\"RSSMRA85B30A562S\",1)", ""},
        {"CF_TO_DATANASCITA(\"RSSMRA85T10\",1)", ""},
        // A verbatim parameter may hold commas and parentheses.
        {"LEN(\\#\"x,(y\"\\#)", "4"},
        {"COPY(\\#\"a,b)\"\\#,2,3)", ",b)"},
        {"LEN(\\#\"x\")", "Errore nel formato del parametro", fails},
    };
    EXPECT_CASES(cases);
}

// Halves are rounded in two ways: ROUND goes away from zero (2.5 gives 3, -2.5 gives -3), while
// NUM2STR goes to the even number (2.5 gives "due", 3.5 gives "quattro"). The second parameter of
// ROUND is a power of ten, so 2 rounds 1234.567 to hundreds, 1200, and -2 to hundredths, 1234.57.
TEST_F(FormulaTest, NumberFunctions) {
    // Rounding has to carry into the larger unit: 59.96 seconds become 1' 00" and 1.999 with two
    // decimals becomes "due/00". MIN_2_DAYS divides by the hours of a working day, so 960 minutes
    // at 8 hours are 2 days. A zero divisor there or in MOD gives 0 instead of failing, and MOD
    // keeps the sign of the dividend, so -7 by 3 leaves -1.
    const call_case cases[] = {
        {"PUNTATO(1234567)", "1.234.567"},
        {"PUNTATO(-1234.6)", "-1.235"},
        {"PUNTATO(999)", "999"},
        {"PUNTATO(2.49996)", "3"},
        {"ZERI(5,3)", "005"},
        {"ZERI(-5,3)", "-05"},
        {"ZERI(1234,2)", "1234"},
        {"ZERI(7,0)", "7"},
        {"NUMERO(\"12,5\")", "12.5"},
        {"NUMERO(\" 3 \")+1", "4", true, numeric},
        {"STRING(3.5)", "3.5"},
        {"STRING(2*3)+\"x\"", "6x"},
        {"FORMATTA_NUMERO(3.14159,8,2)", "    3.14"},
        {"FORMATTA_NUMERO(0-2,1,0)", "-2"},
        {"L2E(1936.27)", "1"},
        {"L2E(10000)", "5.164569"},
        {"E2L(2.5)", "4840.675"},
        {"NUM2STR(21)", "ventuno"},
        {"NUM2STR(2.5)", "due"},
        {"NUM2STR(3.5)", "quattro"},
        {"NUM2STR(0-3)", "-tre"},
        {"NUM2STRD(12.5,2)", "dodici/50"},
        {"NUM2STRD(1.999,2)", "due/00"},
        {"NUM2STRD(0-0.5,1)", "-zero/5"},
        {"NUM2STRD(0-1.25,2)", "-uno/25"},
        {"NUM2STRD(7.6,0)", "otto"},
        {"MIN_2_HOURS(45)", "45'"},
        {"MIN_2_HOURS(125)", "2h 05'"},
        {"MIN_2_HOURS(0-30)", "-30'"},
        {"MIN_2_HOURS(0-90.4)", "-1h 30'"},
        {"MIN_2_DAYS(960,8)", "2"},
        {"MIN_2_DAYS(100,0)", "0"},
        {"SECONDI_2_STRING(5)", "5\""},
        {"SECONDI_2_STRING(5.25)", "5.25\""},
        {"SECONDI_2_STRING(65.5)", "1' 05.5\""},
        {"SECONDI_2_STRING(59.96)", "1' 00\""},
        {"SECONDI_2_STRING(3725)", "1h 2' 05\""},
        {"SECONDI_2_STRING(7200)", "2h "},
        {"SECONDI_2_STRING(0-5)", "-5\""},
        {"MOD(0-7,3)", "-1"},
        {"MOD(7,3)", "1"},
        {"MOD(7,0)", "0"},
        {"ROUND(1234.567,2)", "1200"},
        {"ROUND(1234.567,0-2)", "1234.57"},
        {"ROUND(2.5,0)", "3"},
        {"ROUND(0-2.5,0)", "-3"},
        {"AND(12,10)", "8"},
        {"OR(12,10)", "14"},
        {"XOR(12,10)", "6"},
        {"ABS(0-2.5)", "2.5"},
        {"ABS(1/3)", "0.3333333"},
        {"ABS(3)+1", "4", true, numeric},
    };
    EXPECT_CASES(cases);
}

// The same bad parameter ends in two ways: evaluation lets an Error escape to the caller, while
// check mode turns it into a failed outcome with the same text.
TEST_F(FormulaTest, ConversionErrorsStopAPrintButFailAChecks) {
    struct {
        const char* formula;
        const char* message;
    } cases[] = {
        {"NUMERO(\"abc\")", "Il valore <abc> passato alla funzione NUMERO non è un numero"},
        {"CODIFICA_NUMERO(\"12\",\"123456789\")",
         "La stringa di codifica DEVE essere di 10 caratteri"},
        {"NUM2STRD(3.25,0-1)", "errore di conversione"},
        {"MOD(7.5,2)", "'7.5' non è un numero intero valido"},
    };
    for (const auto& c : cases) {
        try {
            eval(c.formula, formula_type::text);
            // Reached only when eval() returned normally; without it a formula that no longer
            // raises would pass unnoticed.
            ADD_FAILURE() << c.formula << " did not raise";
        } catch (const Error& e) {
            EXPECT_EQ(e.text(), QString::fromUtf8(c.message)) << c.formula;
        }
        const outcome checked = check(c.formula, formula_type::text);
        EXPECT_FALSE(checked.ok) << c.formula;
        EXPECT_EQ(checked.text, QString::fromUtf8(c.message)) << c.formula;
    }
}

// MAIUSCOLO is declared as text, so it is refused as a term of a sum before its value counts.
// SECONDI_2_STRING is declared as a number and gets through; the sum then fails with the value 5"
// already put in the place of the call.
TEST_F(FormulaTest, ResultTypeMustSuitTheContext) {
    const outcome o = eval("1+MAIUSCOLO(\"a\")", formula_type::number);
    EXPECT_FALSE(o.ok);
    const QString message =
        "Funzione <MAIUSCOLO>: il risultato non è del tipo necessario al contesto";
    EXPECT_EQ(o.text, message);
    // ASSERT, not EXPECT, because the lines below index the list and must not run when no box was
    // shown.
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text, message);
    EXPECT_EQ(script().shown()[0].caption, "MORVANE");
    EXPECT_EQ(script().shown()[0].icon, Icon::information);
    // The declared type counts, even where the function yields a text.
    EXPECT_EQ(eval("1+SECONDI_2_STRING(5)", formula_type::number).text,
              "Errore nel calcolo della formula.\r\n\r\n1+5\"");
}

// An error inside a parameter is shown at once in a box that carries the name of the called
// function, and the whole formula then fails with the very text of that box.
TEST_F(FormulaTest, FailingParameterShowsItsMessageUnderTheFunctionName) {
    const outcome o = eval("LEN(manca)", formula_type::number);
    EXPECT_FALSE(o.ok);
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].caption, "LEN");
    EXPECT_EQ(script().shown()[0].icon, Icon::error);
    EXPECT_TRUE(script().shown()[0].text.startsWith("Il simbolo <manca> non è una variabile."));
    EXPECT_EQ(o.text, script().shown()[0].text);
}

TEST_F(FormulaTest, PageFunctions) {
    cl_job& job = the_job();
    g->logical_page_count = 2;
    // Three pages before logical page 2 put its first page at 4. Physical page 6 is therefore page
    // 6 - 3 = 3 of its section, and the report has 3 + 4 = 7 pages.
    logical_page(1).physical_page_count = 3;
    cl_logical_page& second = logical_page(2);
    second.physical_page_count = 4;
    g->page_info[2].description = "Allegati";
    g->select_logical_page(2, false, true);
    // Pages 4..7 belong to logical page 2; a record runs over its pages 2 to 3.
    second.mark_record_start(4, 4);
    second.mark_record_end(4, 4);
    // This record covers pages 5 and 6, so on page 6 both the page within the record and the
    // record's page total are 2. The one-page record marked on page 4 must not be counted in.
    second.mark_record_start(5, 4);
    second.mark_record_end(6, 4);
    job.set_current_physical_page(7);
    job.set_current_physical_page(6);
    const call_case cases[] = {
        {"PAGINA()", "6"},
        {"TOT_PAGINE()", "7"},
        {"PAGINA_SEZIONE()", "3"},
        {"TOT_PAGINE_SEZIONE()", "4"},
        {"PAGINA_RECORD()", "2"},
        {"TOT_PAGINE_RECORD()", "2"},
        {"PAGINA_LOGICA_NUMERO()", "2"},
        {"PAGINA_LOGICA_DESCRIZIONE()", "Allegati"},
        // Declared number: only a text formula can show it.
        {"PAGINA_LOGICA_DESCRIZIONE()", "Errore nel calcolo della formula.\r\n\r\nAllegati", fails,
         numeric},
        {"\"pagina \"+PAGINA()+\" di \"+TOT_PAGINE()", "pagina 6 di 7"},
    };
    EXPECT_CASES(cases);
    // Page 7 comes after the end mark on page 6 and lies in no marked record, hence a total of 0.
    job.set_current_physical_page(7);
    EXPECT_EQ(value("TOT_PAGINE_RECORD()"), "0");
}

TEST_F(FormulaTest, PrintDateAndTime) {
    // A fixed print date makes the results independent of the clock.
    the_job().print_date = datetime_to_double(QDateTime(QDate(2024, 3, 5), QTime(14, 30)));
    EXPECT_EQ(value("DATA()"), "05/03/24");
    EXPECT_EQ(value("ORA()"), "14:30");
    // DATA() yields a two-digit year, 05/03/24, and DATA_IN_LETTERE has to read it as 2024.
    EXPECT_EQ(value("DATA_IN_LETTERE(DATA())"), "5 marzo 2024");
    // Zero means that no print date is set, and DATA() falls back to today.
    the_job().print_date = 0;
    EXPECT_EQ(value("DATA()"), cl_data::from_qdate(QDate::currentDate()).write_short());
}

// The box depends on three things set up here: the print status (1 shows it, 3 does not), the
// mode, and the last function called, which silences a box that directly follows another.
TEST_F(FormulaTest, MessageBoxOnlyWhileAPrintIsRequested) {
    g->file_name = "/tmp/fatture.mrv";
    EXPECT_EQ(value("MESSAGEBOX(\"attenzione\",0,0)"), "");
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text, "attenzione");
    EXPECT_EQ(script().shown()[0].caption, "/tmp/fatture.mrv");
    EXPECT_EQ(script().shown()[0].icon, Icon::information);
    // Straight after itself it keeps quiet.
    EXPECT_EQ(value("MESSAGEBOX(\"ancora\",48,0)"), "");
    EXPECT_EQ(script().shown().size(), 1u);
    // LEN("x") runs in between, so the last function is no longer MESSAGEBOX and the box appears
    // again. MESSAGEBOX returns an empty text, so the sum is 1 + 0.
    EXPECT_EQ(value("LEN(\"x\")+LEN(MESSAGEBOX(\"avviso\",48,0))"), "1");
    ASSERT_EQ(script().shown().size(), 2u);
    EXPECT_EQ(script().shown()[1].icon, Icon::warning);
    // Checking shows nothing, nor does a print that is not requested.
    evaluator().set_last_function(0);
    // The last function was cleared just before, so the silence here comes from check mode and not
    // from the rule about repeated boxes.
    EXPECT_TRUE(check("MESSAGEBOX(\"no\",0,1)").ok);
    print_status = 3;
    EXPECT_EQ(value("MESSAGEBOX(\"no\",0,1)"), "");
    EXPECT_EQ(script().shown().size(), 2u);
    // With a stop it raises its text.
    print_status = 1;
    // Without this reset the box could be held back as a repeat, and the icon test at the end
    // would not see it.
    evaluator().set_last_function(0);
    // The inner catch compares the text and throws again, because EXPECT_THROW has to see the
    // Error leave the block.
    EXPECT_THROW(
        {
            try {
                eval("MESSAGEBOX(\"stampa interrotta\",16,1)");
            } catch (const Error& e) {
                EXPECT_EQ(e.text(), "stampa interrotta");
                throw;
            }
        },
        Error);
    EXPECT_EQ(script().shown().back().icon, Icon::error);
}

// Checking a formula with ABORT must succeed with an empty text; otherwise a formula that stops a
// print on purpose could not pass the check.
TEST_F(FormulaTest, AbortStopsOnlyAPrint) {
    EXPECT_THROW(eval("ABORT(\"dati mancanti\")"), Error);
    const outcome checked = check("ABORT(\"dati mancanti\")");
    EXPECT_TRUE(checked.ok);
    EXPECT_EQ(checked.text, "");
}

TEST_F(FormulaTest, FilesAndTheReport) {
    const QString dir = temp_dir();
    const QString report = dir + "/Fatture.MRV";
    QFile file(report);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    const QDateTime when(QDate(2023, 11, 2), QTime(9, 5));
    // Qt changes a file time only on an open file, so the empty report is opened again for it.
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(when, QFileDevice::FileModificationTime));
    file.close();
    g->file_name = report;
    variable("dove", dir);
    EXPECT_EQ(value("REPORT_FILENAME(0)"), "Fatture.MRV");
    EXPECT_EQ(value("REPORT_FILENAME(1)"), report);
    EXPECT_EQ(value("REPORT_DATETIME(0)"), "02/11/23");
    EXPECT_EQ(value("REPORT_DATETIME(1)"), "02/11/23 09:05");
    EXPECT_EQ(value("FILEEXISTS(REPORT_FILENAME(1))"), "T");
    EXPECT_EQ(value("FILEEXISTS(dove+\"/manca.txt\")"), "F");
    // The folders are separated by semicolons and one that does not exist is passed over. The name
    // matches whatever its case, and the result carries the spelling found on disk.
    EXPECT_EQ(value("FINDFULLFILENAME(\"fatture.mrv\",\"/nessuna;\"+dove)"), report);
    // Only the file name of a full path is searched for; a name found nowhere comes back as it was
    // given.
    EXPECT_EQ(value("FINDFULLFILENAME(\"C:\\\\x\\\\Fatture.MRV\",dove)"), report);
    EXPECT_EQ(value("FINDFULLFILENAME(\"altro.mrv\",dove)"), "altro.mrv");
    g->file_name = dir + "/mai_salvato.mrv";
    EXPECT_EQ(value("REPORT_DATETIME(1)"), "");
}

TEST_F(FormulaTest, FormulaInsideAFormula) {
    variable("x", "4", value_types::number);
    // Without owner, the part before the first "+" tells the type.
    variable("sorgente", "x+x*2");
    // With x = 4 the text held by the variable is evaluated as 4 + 4 * 2 = 12.
    EXPECT_EQ(value("VALUTA_FORMULA(sorgente)"), "12");
    EXPECT_EQ(value("VALUTA_FORMULA(\"\\\"a\\\"+\\\"b\\\"\")"), "ab");
    g->file_name = "r.mrv";
    // An error in the inner formula does not fail the outer one: its message becomes the value,
    // and a box captioned with the report's file name shows the faulty formula.
    const outcome o = eval("VALUTA_FORMULA(\"\\\"a\\\"+manca\")", formula_type::text);
    EXPECT_TRUE(o.ok);
    EXPECT_TRUE(o.text.startsWith("Il simbolo <manca>"));
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text, "Formula errata\r\n\r\n\"a\"+manca");
    EXPECT_EQ(script().shown()[0].caption, "r.mrv");
}

TEST_F(FormulaTest, TheFunctionTable) {
    // The table is checked by position, so adding or moving an entry means updating the count or
    // the numbers below.
    EXPECT_EQ(function_help_texts().size(), 53);
    EXPECT_EQ(function_help_texts().first(), "pagina()");
    EXPECT_EQ(function_help_texts()[25], "L2E(importo)  da £ a euro");
    EXPECT_EQ(function_help_texts().last(), "list(query SQL,delimitatore)");
    EXPECT_EQ(find_function(u"MESSAGEBOX"), 44);
    // The lookup itself is case-sensitive and answers 0 for a name it does not find.
    EXPECT_EQ(find_function(u"messagebox"), 0);
    EXPECT_EQ(function_entry(8).result_type, formula_type::number);
    // An unknown name with a parenthesis is read as a name and reported as one.
    EXPECT_TRUE(
        failure("NONESISTE(1)", formula_type::text).startsWith("Il simbolo <NONESISTE(1)>"));
}

} // namespace
} // namespace morv::test
