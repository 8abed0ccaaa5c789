// The report's stored procedures: declarations, the parsed table, and calls from
// formulas, scripts and section scripts with typed parameters.

#include "report_fixture.h"
#include "walk_data.h"

#include "data/query/sql_scripts.h"
#include "testkit/param_names.h"

namespace morv::test {
namespace {

struct declaration_case {
    const char* line;
    const char* failure; // empty when accepted
};

class Declarations : public ::testing::TestWithParam<declaration_case> {};

TEST_P(Declarations, ParseOneLine) {
    sp_type parsed;
    // The parser returns its failure message, and an empty string means the line was accepted.
    EXPECT_EQ(parse_stored_proc_line(QString::fromUtf8(GetParam().line), parsed),
              QString::fromUtf8(GetParam().failure));
}

// Type names are read without regard to case, and blanks may follow a comma or come before the
// result type. VOID is good as a result but not as a parameter, and BOOLEAN is refused as a
// result. Messages number parameters from 1. Twelve parameters are the limit: A to L pass, and
// adding M fails.
INSTANTIATE_TEST_SUITE_P(
    Table, Declarations,
    ::testing::Values(
        declaration_case{"saldo(P1:STRING,P2:INTEGER):DOUBLE", ""},
        declaration_case{"vuota():VOID", ""},
        declaration_case{"x(a:smallint, b:currency):  string", ""},
        declaration_case{"saldo", "Parentesi non trovata"},
        declaration_case{"saldo(P1:STRING)", "Errore nel tipo di risultato"},
        declaration_case{"saldo(P1:STRING):BOOLEAN", "Errore nel tipo di risultato"},
        declaration_case{"saldo(P1:STRING)DOUBLE", "Errore nel tipo di risultato"},
        declaration_case{"saldo(P1:STRING:DOUBLE", "Parentesi non chiusa"},
        declaration_case{"saldo(P1 STRING):DOUBLE", "parametro #1: errore sul parametro"},
        // No blank between a parameter's colon and its type.
        declaration_case{"saldo(P1: STRING):DOUBLE",
                         "parametro #1: tipo parametro non valido o non riconosciuto"},
        declaration_case{"saldo(P1:STRING,P2:DATE):DOUBLE",
                         "parametro #2: tipo parametro non valido o non riconosciuto"},
        declaration_case{"saldo(P1:VOID):DOUBLE",
                         "parametro #1: tipo parametro non valido o non riconosciuto"},
        declaration_case{"molti(A:STRING,B:STRING,C:STRING,D:STRING,E:STRING,F:STRING,G:STRING,"
                         "H:STRING,I:STRING,J:STRING,K:STRING,L:STRING):VOID",
                         ""},
        declaration_case{"troppi(A:STRING,B:STRING,C:STRING,D:STRING,E:STRING,F:STRING,G:STRING,"
                         "H:STRING,I:STRING,J:STRING,K:STRING,L:STRING,M:STRING):VOID",
                         "Troppi parametri"}),
    input_name<&declaration_case::line>());

TEST(DeclarationTable, TheParsedEntries) {
    sp_type p;
    ASSERT_EQ(parse_stored_proc_line("saldo(P1:STRING,P2:integer):DOUBLE", p), "");
    // Names are stored in upper case, whatever the case of the declaration.
    EXPECT_EQ(p.name(), "SALDO");
    EXPECT_EQ(p.parameter_count(), 2);
    EXPECT_EQ(p.result_type(), sp_types::double_type);
    // Parameters start at index 1 of entry, so the last one is at parameter_count().
    EXPECT_EQ(p.entry[1].name, "P1");
    EXPECT_EQ(p.entry[1].type, sp_types::string_type);
    EXPECT_EQ(p.entry[2].type, sp_types::integer_type);
    EXPECT_EQ(p.entry[2].direction, 1);
}

TEST(DeclarationTable, CommentsLimitAndFailures) {
    QStringList lines{"// the report's procedures", ""};
    for (int i = 1; i <= 13; ++i)
        lines << QString("p%1():INTEGER").arg(i);
    // The comment and the blank line do not count, so thirteen declarations meet a limit of
    // twelve. The call reports failure yet keeps p1 to p12, unlike a line that cannot be parsed,
    // which empties the table.
    EXPECT_FALSE(parse_stored_procs(lines, true));
    EXPECT_EQ(stored_proc_count(), 12);
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text, "max 12 stored procedures");
    EXPECT_EQ(script().shown()[0].caption, "Stored procedures");
    // The answer is the position counted from 1, which leaves 0 free to mean not found.
    EXPECT_EQ(find_stored_proc("p12"), 12);
    EXPECT_EQ(find_stored_proc("p13"), 0);

    // The last declaration of a name is the one found.
    EXPECT_TRUE(parse_stored_procs({"doppio():INTEGER", "doppio(a:STRING):STRING"}, false));
    // Blanks around the name and its case are ignored. Position 2, rather than 14, also shows that
    // each parse starts a new table instead of adding to the old one.
    EXPECT_EQ(find_stored_proc(" Doppio "), 2);

    // A failing line leaves nothing declared.
    script().clear_shown();
    // The first line is valid and still gets lost with the second. The message gives the reason,
    // an empty line, then the text of the offending declaration.
    EXPECT_FALSE(parse_stored_procs({"buona():INTEGER", "cattiva(a: STRING):INTEGER"}, true));
    EXPECT_EQ(stored_proc_count(), 0);
    EXPECT_EQ(script().texts(),
              QStringList{"parametro #1: tipo parametro non valido o non riconosciuto\r\n\r\n"
                          "cattiva(a: STRING):INTEGER"});
    clear_stored_procs();
}

// Works on one PostgreSQL database through two connections: "db_setup" creates the schema and
// reads back the effects, "db_report" carries the calls under test. A procedure has to exist
// twice, in the server and in the declared table, with matching parameters.
class ProcedureCalls : public ReportTest {
protected:
    void SetUp() override {
        ReportTest::SetUp();
        ASSERT_TRUE(PostgresCluster::available()) << "PostgreSQL 15 is not installed";
        PostgresCluster& cluster = PostgresCluster::shared();
        pg = cluster.create_database("procs");
        setup = postgres_database("db_setup", pg);
        setup->execute(invoice_schema_and_data);
        // The bodies are quoted literals, so quotes inside them are doubled. registra returns
        // nothing, so the visti table is there to prove that it ran.
        setup->execute("CREATE FUNCTION somma(a integer, b integer) RETURNS integer "
                       "LANGUAGE sql AS 'SELECT a + b';"
                       "CREATE FUNCTION saluto(t text) RETURNS text LANGUAGE sql AS "
                       "'SELECT ''Buongiorno '' || t';"
                       "CREATE FUNCTION meta(x double precision) RETURNS double precision "
                       "LANGUAGE sql AS 'SELECT x / 2';"
                       "CREATE TABLE visti (n integer);"
                       "CREATE PROCEDURE registra(n integer) LANGUAGE sql AS "
                       "'INSERT INTO visti VALUES (n)';");
        use_driver("POSTGRESQL", cluster.params(pg));
        // The order matters: a successful call answers with the position declared here, so somma
        // is 1, saluto 2, meta 3 and registra 4.
        ASSERT_TRUE(
            parse_stored_procs({"somma(A:INTEGER,B:INTEGER):INTEGER", "saluto(T:STRING):STRING",
                                "meta(X:DOUBLE):DOUBLE", "registra(N:INTEGER):VOID"},
                               true));
        main_section("MAIN", QString());
        // The section must already be on the page, because section(1) is the one just added. The
        // value 12 is what $CODE gives in the tests below.
        code = &variable(*current_page().section(1), "CODE", variable_kinds::parameter);
        code->example_value = "12";
    }

    // call_stored_proc cuts the call it handled off the front of the text, so it gets a copy and
    // what remains goes to rest. The answer is the declared position, 0 if the text is no call to
    // a declared procedure, or -1 with the message in result. "SOMMA(2, 3) + 1" answers 1, sets
    // result to "5" and leaves " + 1".
    int call(const QString& text, QString& result, bool check = false) {
        QString call_text = text;
        const int answer = call_stored_proc("db_report", call_text, result, true, check);
        rest = call_text;
        return answer;
    }

    QString pg;
    std::unique_ptr<Database> setup;
    label_obj* code = nullptr;
    QString rest;
};

TEST_F(ProcedureCalls, TypedParametersAndResults) {
    ASSERT_TRUE(open_report_database());
    QString result;
    EXPECT_EQ(call("SOMMA(2, 3) + 1", result), 1);
    EXPECT_EQ(result, "5");
    EXPECT_EQ(rest, " + 1");
    // Parameters are formulas, substituted before and after their evaluation.
    EXPECT_EQ(call("somma($CODE, 2*4)", result), 1);
    // $CODE becomes 12 and 2*4 is worked out to 8 before the call, so the server adds 12 and 8.
    EXPECT_EQ(result, "20");
    EXPECT_EQ(call("saluto(\"Rossi\")", result), 2);
    EXPECT_EQ(result, "Buongiorno Rossi");
    // Between the \# marks the comma is a decimal one and does not separate parameters: 2,5 goes
    // in as one number, and half of it comes back with a point as 1.25.
    EXPECT_EQ(call("meta(\\#2,5\\#)", result), 3);
    EXPECT_EQ(result, "1.25");
    EXPECT_EQ(call("meta(5)", result), 3);
    EXPECT_EQ(result, "2.5");
    // A procedure without a result still answers with its position; the row in visti shows that
    // the call went through.
    EXPECT_EQ(call("REGISTRA(7)", result), 4);
    EXPECT_EQ(rows_of("db_setup", "SELECT n FROM visti"), QStringList{"n=7"});
}

TEST_F(ProcedureCalls, CheckModeAndFailures) {
    QString result;
    // Check mode gives a sample value of the declared result type instead of the real one: "ABC"
    // for STRING, and "10" for INTEGER where somma(1,2) would give 3.
    EXPECT_EQ(call("saluto(1)", result, true), 2);
    EXPECT_EQ(result, "ABC");
    EXPECT_EQ(call("somma(1,2)", result, true), 1);
    EXPECT_EQ(result, "10");
    // Only check mode refuses a VOID procedure; the plain call REGISTRA(7) is accepted above.
    EXPECT_EQ(call("registra(1)", result, true), -1);
    EXPECT_EQ(result,
              "Le stored procedures utilizzate nelle formule devono restituire un risultato!");

    EXPECT_EQ(call("somma(1)", result), -1);
    EXPECT_EQ(result, "numero di parametri scorretto");
    // The one closing bracket pairs with the inner "(2", so the bracket of the call itself stays
    // open.
    EXPECT_EQ(call("somma(1, (2)", result), -1);
    EXPECT_EQ(result, "Parentesi non chiusa");
    // A \# without its partner hides what follows, the closing bracket included, and so ends in
    // the same message.
    EXPECT_EQ(call("somma(\\#1, 2)", result), -1);
    EXPECT_EQ(result, "Parentesi non chiusa");
    EXPECT_EQ(call("somma(1,\\#2)", result), -1);
    EXPECT_EQ(result, "Parentesi non chiusa");
    EXPECT_EQ(call("somma(\"uno\", 2)", result), -1);
    EXPECT_TRUE(result.contains("uno")) << result.toStdString();
    // An undeclared name, or a declared one without brackets, is not a failure: 0 tells the caller
    // that this text is not a procedure call.
    EXPECT_EQ(call("altra(1)", result), 0);
    EXPECT_EQ(call("somma", result), 0);

    // SQLite has no stored procedures, and says so.
    const QString file = new_sqlite_file();
    auto lite = sqlite_database("db_lite", file);
    QString text = "somma(1,2)";
    // Called directly because call() is tied to "db_report". The driver's error comes back as -1
    // and a text in result, not as an exception.
    EXPECT_EQ(call_stored_proc("db_lite", text, result, false, false), -1);
    EXPECT_TRUE(result.startsWith("Il database SQLite non dispone di stored procedures"));
}

TEST_F(ProcedureCalls, FormulasCallDeclaredProcedures) {
    // The call is replaced by its value and the formula goes on from there: 2+3 gives 5, times 2
    // gives 10.
    EXPECT_EQ(
        evaluate_formula("somma(2,3)*2", 0, formula_type::number, formula_mode::evaluation).value,
        "10");
    const formula_result text =
        evaluate_formula("saluto(\"Bianchi\")", 0, formula_type::any, formula_mode::evaluation);
    EXPECT_EQ(text.value, "Buongiorno Bianchi");
    // With any type asked for, the formula takes the type from the STRING result of the
    // declaration.
    EXPECT_EQ(text.type, formula_type::text);
    // The designer refuses a formula that calls a procedure without a result.
    const formula_result check =
        evaluate_formula("registra(1)", 0, formula_type::number, formula_mode::check);
    EXPECT_FALSE(check.ok);
    EXPECT_TRUE(check.message.endsWith("devono restituire un risultato!"));
}

TEST_F(ProcedureCalls, ScriptsCallProceduresOrRunSql) {
    // A script that calls a declared procedure goes through the procedure path, with $CODE as 12;
    // the next one is plain SQL and is sent as it is.
    g->sql_pre_01 = {"registra($CODE)"};
    g->sql_pre_02 = {"INSERT INTO visti VALUES (3)"};
    run_report_scripts(report_scripts::pre);
    cl_sezione& customers = *current_page().section(1);
    customers.set_name("CLIENTI");
    customers.sql_select = {"SELECT id FROM clienti ORDER BY id"};
    // Runs once for each customer row, with CLIENTI.ID read from the current one: ids 1, 2 and 3
    // insert 100, 200 and 300. The section name must be set first, since the reference is resolved
    // by it.
    customers.sql_scripts = {"REGISTRA(CLIENTI.ID * 100)"};
    walk_lines();
    EXPECT_EQ(rows_of("db_setup", "SELECT n FROM visti ORDER BY n"),
              (QStringList{"n=3", "n=12", "n=100", "n=200", "n=300"}));
    EXPECT_TRUE(script().shown().empty()) << shown_texts().join("\n").toStdString();

    // A call that fails in a section script abandons the whole walk, after showing the reason,
    // instead of moving on to the next row.
    customers.sql_scripts = {"somma(1)"};
    EXPECT_TRUE(abandons([&] { walk_lines(); }));
    EXPECT_TRUE(script().shown().back().text.contains("numero di parametri scorretto"));
}

} // namespace
} // namespace morv::test
