// Walking a report's sections record by record into print sections, with the flags of
// each section and the variables of kinds 0 to 4.

#include "report_fixture.h"
#include "walk_data.h"

#include "data/query/sql_scripts.h"

namespace morv::test {
namespace {

// Base of the walk tests: a report whose database is a new SQLite file filled with customers,
// invoices and invoice lines. The tests build sections on it, walk them and compare the recorded
// print sections.
class RecordWalk : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        file = new_sqlite_file();
        // The file is filled through a connection of its own before the report is pointed at it,
        // so the walk finds the tables in place.
        sqlite_database("db_setup", file)->execute(invoice_schema_and_data);
        use_sqlite(file);
    }

    // customers -> invoices -> lines, each child query built from its parent's record.
    void three_levels() {
        // The main section is number 1. The first argument of add_section is the parent's number:
        // FATTURE becomes section 2 under 1, and RIGHE section 3 under 2.
        customers = &main_section("CLIENTI", "SELECT id, nome FROM clienti ORDER BY id");
        // CLIENTI.ID is not a table column but a reference to the parent section: the value of its
        // current record replaces it before the query runs, so customer 1 gives "cliente = 1".
        // FATTURE.ID works the same way one level down.
        invoices = &add_section(1, "FATTURE",
                                "SELECT id, numero, data FROM fatture\nWHERE cliente = CLIENTI.ID "
                                "ORDER BY id");
        lines = &add_section(2, "RIGHE",
                             "SELECT descr, qta, prezzo FROM righe WHERE fattura = FATTURE.ID "
                             "ORDER BY id");
        variable(*customers, "NOME", variable_kinds::database_column);
        variable(*invoices, "NUMERO", variable_kinds::database_column);
        // The column is named explicitly here; the variables without a fourth argument read the
        // column that bears their own name.
        variable(*invoices, "DATA", variable_kinds::database_column, "data");
        variable(*lines, "DESCR", variable_kinds::database_column);
        variable(*lines, "QTA", variable_kinds::database_column);
        variable(*lines, "PREZZO", variable_kinds::database_column);
    }

    QString file;
    // Plain pointers to sections of the report, null until three_levels has run. Tests change
    // flags and SQL through them between walks.
    cl_sezione* customers = nullptr;
    cl_sezione* invoices = nullptr;
    cl_sezione* lines = nullptr;
};

TEST_F(RecordWalk, ThreeLevels) {
    three_levels();
    // A section without records still gets one blank pass, with empty text and dates and with 0
    // for numbers. Invoice A/2 therefore has a blank line, and the customer without invoices has a
    // blank invoice with a blank line under it.
    EXPECT_EQ(walk_lines(), (QStringList{
                                "CLIENTI: NOME=D'Angelo & figli",
                                "FATTURE: NUMERO=A/1 DATA=31/01/2024",
                                "RIGHE: DESCR=Caffè \"speciale\" QTA=2 PREZZO=3.25",
                                "RIGHE: DESCR=Zucchero QTA=10 PREZZO=0.1",
                                "FATTURE: NUMERO=A/2 DATA=29/02/2024",
                                "RIGHE: DESCR= QTA=0 PREZZO=0",
                                "CLIENTI: NOME=Perù Import",
                                "FATTURE: NUMERO=B/7 DATA=31/12/2023",
                                "RIGHE: DESCR=Tè verde QTA=1 PREZZO=12",
                                "CLIENTI: NOME=Senza fatture",
                                "FATTURE: NUMERO= DATA=",
                                "RIGHE: DESCR= QTA=0 PREZZO=0",
                            }));
    // The empty passes are captured as empty; every query is closed afterwards.
    EXPECT_TRUE(chain.entries[5].empty.begin()->second);
    // Entry 3 is the Zucchero line, a real record; entry 5 is the blank line under A/2.
    EXPECT_FALSE(chain.entries[3].empty.begin()->second);
    // Sections are numbered from 1, and a null query means that nothing is left open on that
    // section.
    for (int s = 1; s <= 3; ++s)
        EXPECT_EQ(open_section_query(*current_page().section(s)), nullptr);
    EXPECT_TRUE(script().shown().empty()) << shown_texts().join("\n").toStdString();
}

TEST_F(RecordWalk, ResultCountsPassesThatProducedOutput) {
    three_levels();
    // Lines without records now give no pass. Invoices depend on their lines, so A/2 goes too, and
    // so does the blank invoice of the last customer.
    lines->stampa_anche_se_vuota = false;
    invoices->print_only_if_subsection_has_records = true;
    // The result counts passes of the section handed in, here the three customers, not the eight
    // print sections recorded.
    EXPECT_EQ(walk_records(*customers, chain), 3);
    EXPECT_EQ(chain.lines(), (QStringList{
                                 "CLIENTI: NOME=D'Angelo & figli",
                                 "FATTURE: NUMERO=A/1 DATA=31/01/2024",
                                 "RIGHE: DESCR=Caffè \"speciale\" QTA=2 PREZZO=3.25",
                                 "RIGHE: DESCR=Zucchero QTA=10 PREZZO=0.1",
                                 "CLIENTI: NOME=Perù Import",
                                 "FATTURE: NUMERO=B/7 DATA=31/12/2023",
                                 "RIGHE: DESCR=Tè verde QTA=1 PREZZO=12",
                                 "CLIENTI: NOME=Senza fatture",
                             }));
    // Customers now depend on their invoices as well. "Senza fatture" has none and its blank pass
    // is switched off, so the customer disappears and the result is 2.
    customers->print_only_if_subsection_has_records = true;
    invoices->stampa_anche_se_vuota = false;
    // A fresh recorder, so that the size counts the second walk alone: 2 customers, 2 invoices and
    // 3 lines.
    chain = recording_chain();
    EXPECT_EQ(walk_records(*customers, chain), 2);
    EXPECT_EQ(chain.entries.size(), 7u);
}

TEST_F(RecordWalk, SectionFlags) {
    three_levels();
    // Blank: one pass whatever the query gives, captured as empty.
    invoices->senza_dati = true;
    QStringList got = walk_lines();
    // One invoice pass for each of the 3 customers, instead of the 4 of a normal walk, where the
    // first customer has two.
    EXPECT_EQ(got.filter("FATTURE:").size(), 3);
    EXPECT_TRUE(chain.entries[1].empty.begin()->second);
    // Flags stay on the section between walks, so each is cleared before the next one is tried.
    invoices->senza_dati = false;
    // Not printed: no print section, and none of its children.
    invoices->dont_print = true;
    EXPECT_EQ(walk_lines(),
              (QStringList{"CLIENTI: NOME=D'Angelo & figli", "CLIENTI: NOME=Perù Import",
                           "CLIENTI: NOME=Senza fatture"}));
    invoices->dont_print = false;
    // Counted records and record codes.
    invoices->conta_records = true;
    // The name under which a pass is counted. It is recorded four times: for A/1, A/2 and B/7, and
    // for the blank invoice of the customer without any.
    invoices->record_name = "fatture";
    // Names the column whose value becomes the record code, shown by the recorder after "#".
    invoices->codice_record = "numero";
    got = walk_lines();
    EXPECT_EQ(chain.counted, (QStringList{"fatture", "fatture", "fatture", "fatture"}));
    EXPECT_TRUE(got.contains("FATTURE: NUMERO=A/2 DATA=29/02/2024 #A/2"));
}

TEST_F(RecordWalk, MainSectionWithoutSqlPrintsOnce) {
    // With a null SQL text the main section makes a single pass and the walk returns 1. A child
    // section without SQL is an error, as the next test shows.
    cl_sezione& main = main_section("PAGINA", QString());
    fixed_text(main, "titolo");
    variable(main, "PARAM", variable_kinds::parameter).example_value = "uno";
    EXPECT_EQ(walk_records(main, chain), 1);
    EXPECT_EQ(chain.lines(), QStringList{"PAGINA: PARAM="});
    // A parameter's print section value is empty; the object holds its example value.
    EXPECT_EQ(record_at(2)->label().printable, "uno");
}

TEST_F(RecordWalk, EmptyChildSqlIsRefused) {
    three_levels();
    lines->sql_select.clear();
    // The walk is given up with one information message that names the section; it does not treat
    // the missing SQL as an empty result.
    EXPECT_TRUE(abandons([&] { walk_lines(); }));
    EXPECT_EQ(shown_texts(), QStringList{"Sezione <RIGHE> : nessun comando SQL"});
    EXPECT_EQ(script().shown()[0].icon, Icon::information);
}

TEST_F(RecordWalk, FailingQueryNamesSectionAndSql) {
    three_levels();
    // The table does not exist, so the failure comes from running the query and not from a check
    // of its text.
    lines->sql_select = {"SELECT nulla FROM assente"};
    EXPECT_TRUE(abandons([&] { walk_lines(); }));
    ASSERT_EQ(script().shown().size(), 1u);
    // Just the start is compared, which leaves the text after the SQL free.
    EXPECT_TRUE(script().shown()[0].text.startsWith(
        "Sezione <RIGHE> : errore durante l'esecuzione del comando SQL\r\n\r\nSELECT nulla FROM "
        "assente"))
        << script().shown()[0].text;
    EXPECT_EQ(script().shown()[0].icon, Icon::error);
    // With more than one logical page the page is named.
    g->logical_page_count = 2;
    // Earlier messages are removed so that index 0 is the one from this walk.
    script().clear_shown();
    EXPECT_TRUE(abandons([&] { walk_lines(); }));
    EXPECT_TRUE(script().shown()[0].text.startsWith("Sezione <RIGHE> (page 1) : errore"));
}

TEST_F(RecordWalk, MissingColumnStopsTheWalk) {
    three_levels();
    // The query of RIGHE does not select sconto. The walk stops with the section, the object and
    // the column named, rather than printing an empty value.
    variable(*lines, "SCONTO", variable_kinds::database_column, "sconto");
    EXPECT_TRUE(abandons([&] { walk_lines(); }));
    EXPECT_EQ(shown_texts(),
              QStringList{"Sezione: <RIGHE>|campo: <SCONTO>||colonna: <SCONTO>||colonna non "
                          "trovata nella query"});
}

TEST_F(RecordWalk, ColumnNamesAndValuesAreSubstituted) {
    three_levels();
    // The column is named through a reference; a text value holding a reference is
    // substituted too.
    variable(*customers, "QUALE", variable_kinds::parameter).example_value = "nome";
    // $QUALE is replaced by the parameter's value, nome, so NOME2 reads the same column as NOME.
    variable(*customers, "NOME2", variable_kinds::database_column, "$QUALE");
    // The stored text now holds a reference itself: "Ditta $QUALE" must come out as "Ditta nome".
    // Customer 3 is the last in the order, hence the last() below.
    sqlite_database("db_more", file)
        ->execute("UPDATE clienti SET nome = 'Ditta $QUALE' WHERE id = 3");
    const QStringList got = walk_lines();
    EXPECT_EQ(got.filter("CLIENTI:").last(), "CLIENTI: NOME=Ditta nome QUALE= NOME2=Ditta nome");
}

TEST_F(RecordWalk, RunningTotal) {
    three_levels();
    label_obj& total = variable(*lines, "TOTQTA", variable_kinds::database_column, "qta");
    total.running_total = true;
    total.value_type = value_types::number;
    QStringList values;
    walk_lines();
    // Recorded values are keyed by the object's index in the manager, so the total is looked up by
    // that.
    const int index = objects_manager().index_of_record(&total);
    for (const auto& e : chain.entries)
        if (e.section == 3)
            values << e.values.at(index);
    // The lines have 2, 10, blank, 1 and blank. The sum runs across invoices and customers, and a
    // blank pass adds 0 and repeats the total: 2, 12, 12, 13, 13.
    EXPECT_EQ(values, (QStringList{"2", "12", "12", "13", "13"}));
    // Each walk of the page starts again.
    walk_lines();
    // Entry 2 is the first line of the new walk. Had the sum carried on from 13, it would read 15.
    EXPECT_EQ(chain.entries[2].values.at(index), "2");
}

TEST_F(RecordWalk, GroupFunctionOnTheChild) {
    three_levels();
    // The expression is evaluated over the records of the child section's query, once for each
    // invoice. The coalesce turns the NULL sum of an invoice without lines into 0.
    variable(*invoices, "TOTALE", variable_kinds::sql_group, "coalesce(sum(qta * prezzo), 0)");
    // The filter leaves A/1 with 2 * 3.25 = 6.5. If the literal were changed to capitals, Zucchero
    // would stay in and add 10 * 0.1, giving 7.5.
    lines->sql_select = {"SELECT descr, qta, prezzo FROM righe WHERE fattura = FATTURE.ID "
                         "AND descr <> 'Zucchero' ORDER BY id"};
    const QStringList got = walk_lines();
    // The literal keeps its case in the aggregate: 'Zucchero' is left out.
    EXPECT_EQ(got.filter("FATTURE:"), (QStringList{"FATTURE: NUMERO=A/1 DATA=31/01/2024 TOTALE=6.5",
                                                   "FATTURE: NUMERO=A/2 DATA=29/02/2024 TOTALE=0",
                                                   "FATTURE: NUMERO=B/7 DATA=31/12/2023 TOTALE=12",
                                                   "FATTURE: NUMERO= DATA= TOTALE=0"}));
}

TEST_F(RecordWalk, GroupFunctionFailures) {
    three_levels();
    // First failure: an empty expression. The same object is then changed for the two cases that
    // follow.
    label_obj& total = variable(*invoices, "TOTALE", variable_kinds::sql_group, "");
    EXPECT_TRUE(abandons([&] { walk_lines(); }));
    // Asserted because back() on an empty list is undefined.
    ASSERT_FALSE(script().shown().empty());
    EXPECT_TRUE(script().shown().back().text.contains(
        "errore durante la valutazione dell'espressione SQL"));
    EXPECT_TRUE(
        script().shown().back().text.contains("TOTALEL'espressione SQL non può essere vuota"));

    // The expression is valid now, so the error can come only from the child query, which has no
    // FROM clause to evaluate it on.
    total.column_text = "count(*)";
    lines->sql_select = {"SELECT 1 AS uno"};
    script().clear_shown();
    EXPECT_TRUE(abandons([&] { walk_lines(); }));
    EXPECT_TRUE(script().shown().back().text.contains(
        "La query della sezione figlia manca della clausola FROM"));

    // Without a child section.
    lines->sql_select = {"SELECT descr, qta, prezzo FROM righe"};
    // Moves the variable to RIGHE, the innermost section, which has no child to aggregate. The
    // child query was repaired first, so the previous error cannot come up again.
    total.section = 3;
    script().clear_shown();
    EXPECT_TRUE(abandons([&] { walk_lines(); }));
    EXPECT_TRUE(script().shown().back().text.contains(
        "L'espressione SQL dovendosi elaborare sulla sezione figlia, quest'ultima non può mancare"))
        << shown_texts().join("\n").toStdString();
}

TEST_F(RecordWalk, OwnCommandVariables) {
    three_levels();
    // The variable runs a command of its own for each invoice, with FATTURE.ID replaced as in a
    // section query; A/1 has two lines.
    label_obj& own = variable(*invoices, "RIGHE_N", variable_kinds::sql,
                              "SELECT count(*) FROM righe WHERE fattura = FATTURE.ID");
    const QStringList got = walk_lines();
    EXPECT_EQ(got.filter("FATTURE:").first(), "FATTURE: NUMERO=A/1 DATA=31/01/2024 RIGHE_N=2");

    struct bad_case {
        const char* command;
        const char* message;
    };
    // The three ways a command is refused: more than one column, nothing but spaces, and an error
    // from the database. In the last case the message also repeats the command.
    for (const bad_case& c : {
             bad_case{"SELECT id, numero FROM fatture",
                      "Oggetto <RIGHE_N>: il comando deve avere come risultato una ed una sola "
                      "colonna"},
             bad_case{"  ", "Oggetto <RIGHE_N>: nessun comando SQL"},
             bad_case{"SELECT x FROM assente",
                      "Sezione: <FATTURE>|campo: <RIGHE_N>||colonna: <SELECT x FROM assente>||"
                      "|errore durante la valutazione dell'espressione SQL||SELECT x FROM assente"},
         }) {
        // The same object takes each bad command in turn, and the messages are cleared so that
        // exactly one is expected per walk.
        own.column_text = c.command;
        script().clear_shown();
        EXPECT_TRUE(abandons([&] { walk_lines(); })) << c.command;
        ASSERT_EQ(script().shown().size(), 1u) << c.command;
        EXPECT_TRUE(shown_texts()[0].startsWith(QString::fromUtf8(c.message)))
            << shown_texts()[0].toStdString();
    }
}

TEST_F(RecordWalk, SectionScriptRunsPerRecord) {
    three_levels();
    auto more = sqlite_database("db_more", file);
    // Created before the walk, since the section script inserts into it. This connection stays
    // open and is used again to read the rows back.
    more->execute("CREATE TABLE visti (fattura INTEGER, cliente VARCHAR(40))");
    // The references stand without quotes, so the substitution must supply them and double the
    // apostrophe in D'Angelo. The blank lines around the command must do no harm.
    invoices->sql_scripts = {"", "INSERT INTO visti VALUES (FATTURE.ID, CLIENTI.NOME)", ""};
    walk_lines();
    // One row for each invoice pass, in the order of insertion. The blank pass runs the script too
    // and stores NULL as the invoice.
    EXPECT_EQ(
        rows_of("db_more", "SELECT fattura, cliente FROM visti ORDER BY rowid"),
        (QStringList{"fattura=10\tcliente=D'Angelo & figli", "fattura=11\tcliente=D'Angelo & figli",
                     "fattura=12\tcliente=Perù Import", "fattura=NULL\tcliente=Senza fatture"}));

    // A failing script abandons the walk with a single message that holds the script's text and
    // has the report's file name in its caption.
    invoices->sql_scripts = {"INSERT INTO assente VALUES (1)"};
    EXPECT_TRUE(abandons([&] { walk_lines(); }));
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_TRUE(
        script().shown()[0].text.startsWith("Errore durante l'esecuzione dell'SQL section "
                                            "script\r\n\r\nINSERT INTO assente VALUES (1)"));
    EXPECT_EQ(script().shown()[0].caption, "Morvane: " + g->file_name);
}

TEST_F(RecordWalk, CancelStopsBeforeTheNextRecord) {
    three_levels();
    // Cancel is raised while the third print section is appended: customer, invoice A/1 and its
    // first line. The walk must notice it before Zucchero, so the count stays at 3.
    chain.on_append = [this](int size) { chain.cancel = size == 3; };
    recording_chain& c = chain;
    EXPECT_TRUE(abandons([&] { walk_records(*customers, c); }));
    EXPECT_EQ(chain.entries.size(), 3u);
    // Cancelling abandons the walk like an error does, but without a message.
    EXPECT_TRUE(script().shown().empty());
}

TEST_F(RecordWalk, FormulasAreResetPerRecord) {
    three_levels();
    label_obj& f = formula_object(*lines, "IMPORTO", "QTA*PREZZO");
    f.value_type = value_types::number;
    // Set as if a value were left over from an earlier record. The walk must clear it, or IMPORTO
    // would keep the product of old QTA and PREZZO values.
    f.computed = true;
    walk_lines();
    EXPECT_FALSE(f.computed);
}

} // namespace
} // namespace morv::test

namespace morv::test {
namespace {

// Same set-up under its own suite name, for walks made while a key is held down.
class RecordWalkKeys : public RecordWalk {};

TEST_F(RecordWalkKeys, CtrlShowsEachSectionQueryBeforeItRuns) {
    // A local reference that hides the fixture's pointer of the same name; three_levels is not
    // used here. The WHERE leaves one customer, so each of the two queries runs once.
    cl_sezione& customers = main_section("CLIENTI", "SELECT id FROM clienti WHERE id = 1");
    add_section(1, "FATTURE", "SELECT id FROM fatture WHERE cliente = CLIENTI.ID ORDER BY id");
    // Holds Ctrl, the second flag, for the whole walk.
    script().hold_keys({false, true, false, false});
    walk_records(customers, chain);
    ASSERT_EQ(script().shown().size(), 2u);
    EXPECT_EQ(script().shown()[0].caption, "CLIENTI");
    EXPECT_EQ(script().shown()[0].text, "SELECT id FROM clienti WHERE id = 1");
    // Messages come in the order in which the queries run, parent first, with the section's name
    // as caption. The child's text is shown after substitution, with "cliente = 1" in place of
    // CLIENTI.ID.
    EXPECT_EQ(script().shown()[1].caption, "FATTURE");
    EXPECT_EQ(script().shown()[1].text, "SELECT id FROM fatture WHERE cliente = 1 ORDER BY id");
}

} // namespace
} // namespace morv::test

namespace morv::test {
namespace {

// A report's own database that cannot be opened stops the walk with the connection's
// error; a query that the local database would answer never runs there instead. A
// report that names no database reads the local one.
class RecordWalkConnection : public RecordWalk {};

TEST_F(RecordWalkConnection, AFailedConnectionStopsTheWalkBeforeAnyQuery) {
    // Replaces the database chosen in SetUp with a file that does not exist.
    use_sqlite(temp_dir() + "/assente.db");
    // Needs no table, so any database could answer it. An empty list of entries therefore shows
    // that it was not run on another connection.
    cl_sezione& main = main_section("MAIN", "SELECT 'locale' AS nome");
    variable(main, "NOME", variable_kinds::database_column);
    EXPECT_TRUE(abandons([&] { walk_records(main, chain); }));
    EXPECT_TRUE(chain.entries.empty()) << chain.lines().join("\n").toStdString();
    ASSERT_FALSE(script().shown().empty());
    EXPECT_TRUE(script().shown()[0].text.startsWith("Errore durante la connessione a SQLITE"))
        << shown_texts().join("\n").toStdString();
    EXPECT_TRUE(script().shown()[0].text.contains("assente.db"))
        << shown_texts().join("\n").toStdString();
    // Looks through all the messages, not just the first, because a query error after the
    // connection error would mean that the walk had gone on.
    for (const QString& text : script().texts())
        EXPECT_FALSE(text.contains("errore durante l'esecuzione del comando SQL")) << text;
}

TEST_F(RecordWalkConnection, AReportWithoutDatabaseReadsTheLocalOne) {
    // Takes away the driver set in SetUp. The same query as in the test above now gives its row,
    // from the local database and without a message.
    use_driver(QString(), {});
    cl_sezione& main = main_section("MAIN", "SELECT 'locale' AS nome");
    variable(main, "NOME", variable_kinds::database_column);
    EXPECT_EQ(walk_lines(), QStringList{"MAIN: NOME=locale"});
    EXPECT_TRUE(script().shown().empty()) << shown_texts().join("\n").toStdString();
}

} // namespace
} // namespace morv::test
