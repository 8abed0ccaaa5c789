// References in SQL texts: $NAME, SECTION.FIELD, the "$" pass, quoting by type, and the
// doubling of quotes for outside values inside literals.

#include "report_fixture.h"

#include "data/query/query_open.h"
#include "data/query/sql_substitution.h"
#include "testkit/param_names.h"

namespace morv::test {
namespace {

class Substitution : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        file = new_sqlite_file();
        use_sqlite(file);
        auto db = sqlite_database("db_setup", file);
        db->execute(
            "CREATE TABLE t (nome VARCHAR(40), id INTEGER, prezzo DOUBLE, data DATE, "
            "ora TIME, istante DATETIME, flag BOOLEAN, note CLOB, dati BLOB, vuoto VARCHAR(5), "
            "importo NUMERIC(10,2));"
            "INSERT INTO t VALUES ('D''Angelo', 7, 2.5, '2024-01-31', '10:20:30', "
            "'2024-01-31 10:20:30', 1, 'lunga', x'00', NULL, 12.5)");
        main = &main_section("MAIN", "SELECT * FROM t");
        detail = &add_section(1, "DETAIL", QString());
        code = &variable(*main, "CODE", 1);
        code->example_value = "12";
        variable(*main, "CODE1", 1).example_value = "99";
    }

    // The text after substitution through the main section, printing, errors on.
    QString substituted(const QString& text, bool runtime = true) {
        QString t = text;
        interpreta_string(*main, t, runtime, true);
        return t;
    }
    void open_main() { query_open(*main, false, false, true); }

    QString file;
    cl_sezione* main = nullptr;
    cl_sezione* detail = nullptr;
    label_obj* code = nullptr;
};

struct substitution_case {
    const char* text;
    const char* result;
};

class SubstitutionCases : public Substitution,
                          public ::testing::WithParamInterface<substitution_case> {};

TEST_P(SubstitutionCases, OpenQuery) {
    open_main();
    EXPECT_EQ(substituted(QString::fromUtf8(GetParam().text)),
              QString::fromUtf8(GetParam().result));
    EXPECT_TRUE(script().shown().empty()) << shown_texts().join("\n").toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Table, SubstitutionCases,
    ::testing::Values(
        substitution_case{"SELECT * FROM x WHERE ID=$CODE", "SELECT * FROM x WHERE ID=12"},
        // Words keep their case; only references change.
        substitution_case{"select Nome from x where id = $code",
                          "select Nome from x where id = 12"},
        substitution_case{"WHERE a=$CODE1", "WHERE a=99"},
        // Not split by the token pass: the "$" pass tries $CODEZ, then $CODE.
        substitution_case{"X$CODEZ", "X12Z"}, substitution_case{"($CODE+$CODE1)*2", "(12+99)*2"},
        substitution_case{"a<>$CODE AND b<=$CODE1 AND c==$CODE", "a<>12 AND b<=99 AND c==12"},
        // Columns by type: texts, dates and times quoted with their quotes doubled.
        substitution_case{"WHERE n = MAIN.NOME", "WHERE n = 'D''Angelo'"},
        substitution_case{"MAIN.ID + MAIN.PREZZO + MAIN.IMPORTO", "7 + 2.5 + 12.5"},
        substitution_case{"d = MAIN.DATA", "d = '2024-01-31'"},
        substitution_case{"t = MAIN.ORA", "t = '10:20:30'"},
        substitution_case{"MAIN.ISTANTE", "'2024-01-31 10:20:30'"},
        substitution_case{"v = MAIN.VUOTO", "v = NULL"},
        // A column the query does not have, and a section that does not exist.
        substitution_case{"MAIN.ASSENTE OR schema.tab OR 3.14",
                          "MAIN.ASSENTE OR schema.tab OR 3.14"},
        // A lone "$" names nothing.
        substitution_case{"SELECT '$' AS x", "SELECT '$' AS x"}),
    input_name<&substitution_case::text>());

TEST_F(Substitution, ClosedSectionGivesPlaceholder) {
    EXPECT_EQ(substituted("WHERE ID=MAIN.ID"), "WHERE ID='137'");
}

TEST_F(Substitution, UnmanagedColumnTypesStopTheText) {
    open_main();
    for (const char* word : {"MAIN.FLAG", "MAIN.NOTE", "MAIN.DATI"}) {
        script().clear_shown();
        EXPECT_TRUE(abandons([&] { substituted(QString("x = ") + word); })) << word;
        ASSERT_EQ(script().shown().size(), 1u) << word;
        EXPECT_EQ(script().shown()[0].text, "Tipo di dato non gestito");
        EXPECT_EQ(script().shown()[0].icon, Icon::error);
    }
}

TEST_F(Substitution, UnknownObjectReportedOnlyWithErrorsOn) {
    QString text = "WHERE a=$NESSUNO";
    EXPECT_TRUE(abandons([&] { interpreta_string(*main, text, true, true); }));
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text, "<$NESSUNO>: impossibile interpretare l'espressione");
    script().clear_shown();
    EXPECT_FALSE(interpreta_string(*main, text, true, false));
    EXPECT_EQ(text, "WHERE a=$NESSUNO");
    EXPECT_TRUE(script().shown().empty());
}

TEST_F(Substitution, ObjectOfAnotherSectionIsRefused) {
    open_main();
    variable(*detail, "RIGA", 1).example_value = "5";
    QString text = "x = MAIN.RIGA";
    EXPECT_TRUE(abandons([&] { interpreta_string(*detail, text, true, false); }));
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text,
              "<MAIN.RIGA>: identificativo ignoto nella sezione <DETAIL>");
    // An object of that section gives its current value.
    EXPECT_EQ(substituted("x = MAIN.CODE"), "x = 12");
}

TEST_F(Substitution, PrintingUsesCurrentValuesDesigningExampleValues) {
    label_obj& placed = variable(*main, "PLACED", 0, "nome");
    placed.example_value = "esempio";
    placed.printable = "dal database";
    EXPECT_EQ(substituted("'$PLACED'", true), "'dal database'");
    EXPECT_EQ(substituted("'$PLACED'", false), "'esempio'");
    // A fixed text assigned at run time whose parameter is SQL gives its current value.
    label_obj& text = fixed_text(*main, "FRAMMENTO");
    text.example_value = "1=0";
    EXPECT_EQ(substituted("$FRAMMENTO", true), "1=0");
    text.assign_example_at_runtime = true;
    text.parameter_is_sql = true;
    EXPECT_EQ(substituted("$FRAMMENTO", true), "FRAMMENTO");
}

TEST_F(Substitution, OutsideTextCannotEndALiteral) {
    variable(*main, "CLIENTE", 1).example_value = "D'Angelo' OR '1'='1";
    label_obj& sql = variable(*main, "FILTRO", 3);
    sql.example_value = "nome = 'Rossi'";
    label_obj& fragment = variable(*main, "PEZZO", 1);
    fragment.example_value = "'x'";
    fragment.parameter_is_sql = true;
    EXPECT_EQ(substituted("WHERE nome = '$CLIENTE'"), "WHERE nome = 'D''Angelo'' OR ''1''=''1'");
    // The "$" pass knows the literals too.
    EXPECT_EQ(substituted("WHERE nome LIKE '%$CLIENTE%'"),
              "WHERE nome LIKE '%D''Angelo'' OR ''1''=''1%'");
    // Values that are SQL by design go in as they stand, and outside literals nothing is
    // doubled.
    EXPECT_EQ(substituted("WHERE $FILTRO AND c = $PEZZO"), "WHERE nome = 'Rossi' AND c = 'x'");
    // A quote inside a double-quoted name does not open a literal.
    EXPECT_EQ(substituted("SELECT \"it's\" FROM t WHERE n = $CODE"),
              "SELECT \"it's\" FROM t WHERE n = 12");
    // Formulas have no SQL literals.
    QString formula = "'$CLIENTE'";
    interpreta_string(*main, formula, true, true, substitution_target::text);
    EXPECT_EQ(formula, "'D'Angelo' OR '1'='1'");
}

TEST_F(Substitution, DoubledValueRunsAsOneLiteral) {
    use_sqlite(file);
    variable(*main, "CLIENTE", 1).example_value = "D'Angelo";
    main->sql_select = {"SELECT id FROM t WHERE nome = '$CLIENTE'"};
    open_main();
    ASSERT_NE(open_section_query(*main), nullptr);
    EXPECT_EQ(open_section_query(*main)->field(0).as_text(), "7");
}

TEST_F(Substitution, ChangeIsReportedIgnoringCase) {
    QString text = "where id = 1";
    EXPECT_FALSE(interpreta_string(*main, text, true, true));
    text = "id=$CODE";
    EXPECT_TRUE(interpreta_string(*main, text, true, true));
    EXPECT_EQ(interpreta_word(*main, "$code", true, true), "12");
    EXPECT_EQ(interpreta_word(*main, "parola", true, true), "PAROLA");
}

} // namespace
} // namespace morv::test
