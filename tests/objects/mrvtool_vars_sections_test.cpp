// mrvtool vars and sections, run as a program on a report the test saves: the variables a
// script gives values with -s, and the tree of logical pages and sections with the names
// SQL texts use for them.

#include "object_records_testing.h"
#include "testkit/mrvtool_run.h"

#include "model/sezione.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace morv::test {
namespace {

// SetUp builds one report in memory and saves it as r.mrv; the tests only run the tool on that
// file. The expected texts, counts and section numbers below all depend on this model, so a change
// here has to be followed in every test.
class MrvtoolListings : public ObjectRecordsTest {
protected:
    void SetUp() override {
        ObjectRecordsTest::SetUp();
        ASSERT_TRUE(QFileInfo(mrvtool_path()).isExecutable()) << mrvtool_path().toStdString();
        // Page 1: a year asked at print time, customers with their orders, hidden totals.
        label_obj& year = make_text(kind::variabile, "ANNO");
        year.variable_kind = variable_kinds::parameter;
        year.value_type = value_types::number;
        year.runtime_question = true;
        year.question_title = "Anno";
        year.question_text = "Di quale anno?";
        year.example_value = "2026";
        // A plain text, there to prove that vars leaves it out: four objects are saved and three
        // are listed.
        make_text(kind::testo, "TITOLO");
        // The first argument is the number of the parent section. Numbers follow the order of
        // creation after the main section 1: CLIENTI is 2, ORDINI (parent 2) is 3 and TOTALI
        // (parent 1 again) is 4.
        cl_sezione& customers = add_section(1, 2, 10, 5);
        customers.set_name("CLIENTI");
        // Two lines on purpose: the JSON keeps them as two array entries, while the text tree
        // joins them with a space.
        customers.sql_select = {"SELECT id, nome", "FROM clienti"};
        cl_sezione& orders = add_section(2, 1, 3, 3);
        orders.set_name("ORDINI");
        orders.sql_select = {"SELECT * FROM ordini WHERE cliente = CLIENTI.id"};
        cl_sezione& totals = add_section(1, 15, 3, 3);
        totals.set_name("TOTALI");
        totals.dont_print = true;
        // Placed in section 2 with no variable kind or example value set, so the listings show
        // what a variable gets by default: a database column of type text with ABC as its default.
        label_obj& name = make(kind::variabile, 2).label();
        name.caption = "NOME";
        name.font = fixed_font();
        // Page 2: a note the host may set.
        g->logical_page_count = 2;
        g->page_info[2].description = "Allegato";
        // New objects go to the selected page, so page 2 must be selected before NOTA is made.
        // Page 1 is selected again before the save.
        g->select_logical_page(2, false, true);
        label_obj& note = make_text(kind::variabile, "NOTA");
        note.variable_kind = variable_kinds::parameter;
        note.example_value = "";
        g->select_logical_page(1, false, true);
        ASSERT_TRUE(g->save_report(path("r.mrv"))) << script().texts().join(" | ");
    }
};

TEST_F(MrvtoolListings, VarsListsEveryVariableWithWhatAScriptNeeds) {
    const tool_run run = run_mrvtool({"vars", "--json", path("r.mrv")});
    ASSERT_EQ(run.code, 0) << run.err;
    // Standard error must stay empty, so a script that reads both streams still gets plain JSON.
    EXPECT_EQ(run.err, "");
    const QJsonArray vars =
        QJsonDocument::fromJson(run.out.toUtf8()).object()["variables"].toArray();
    ASSERT_EQ(vars.size(), 3) << run.out;
    const QJsonObject year = vars[0].toObject();
    EXPECT_EQ(year["name"].toString(), "ANNO");
    EXPECT_EQ(year["page"].toInt(), 1);
    EXPECT_EQ(year["section"].toString(), "Principale");
    EXPECT_EQ(year["kind_name"].toString(), "parametro");
    EXPECT_EQ(year["type_name"].toString(), "numero");
    EXPECT_TRUE(year["runtime_question"].toBool());
    EXPECT_EQ(year["question_text"].toString(), "Di quale anno?");
    // The default a script sees is the example value of the variable.
    EXPECT_EQ(year["default"].toString(), "2026");
    const QJsonObject name = vars[1].toObject();
    EXPECT_EQ(name["name"].toString(), "NOME");
    EXPECT_EQ(name["section"].toString(), "CLIENTI");
    EXPECT_EQ(name["kind_name"].toString(), "colonna database");
    EXPECT_EQ(name["type_name"].toString(), "testo");
    EXPECT_FALSE(name["runtime_question"].toBool());
    const QJsonObject note = vars[2].toObject();
    EXPECT_EQ(note["name"].toString(), "NOTA");
    EXPECT_EQ(note["page"].toInt(), 2);
    // Neither main section is named here: page 1 shows Principale and page 2 shows Principale_2,
    // which keeps the two apart in SQL.
    EXPECT_EQ(note["section"].toString(), "Principale_2");
    EXPECT_EQ(note["default"].toString(), "");
}

TEST_F(MrvtoolListings, VarsAsATableHasOneLinePerVariable) {
    const tool_run run = run_mrvtool({"vars", path("r.mrv")});
    ASSERT_EQ(run.code, 0) << run.err;
    const QStringList lines = run.out.split('\n', Qt::SkipEmptyParts);
    // One heading and three variables.
    ASSERT_EQ(lines.size(), 4) << run.out;
    // simplified() turns each run of padding into one space, so these comparisons ignore the
    // column widths. TIPO holds what the JSON calls kind_name and VALORE holds type_name.
    EXPECT_EQ(lines[0].simplified(), "NOME PAGINA SEZIONE TIPO VALORE DOMANDA PREDEFINITO");
    EXPECT_EQ(lines[1].simplified(), "ANNO 1 Principale parametro numero sì 2026");
    EXPECT_EQ(lines[2].simplified(), "NOME 1 CLIENTI colonna database testo no ABC");
    // The empty default of NOTA leaves nothing after the last column, not even a placeholder.
    EXPECT_EQ(lines[3].simplified(), "NOTA 2 Principale_2 parametro testo no");
    // The columns line up: every value starts where its heading does.
    EXPECT_EQ(lines[1].indexOf("parametro"), lines[0].indexOf("TIPO"));
}

// The whole output is compared, spaces included. Each level of the tree is indented by two more
// spaces, and children are written before the next sibling, so ORDINI comes before TOTALI. Page 1
// has no description and gets its number in brackets as title, while page 2 shows Allegato.
TEST_F(MrvtoolListings, SectionsShowsTheTreeWithTheNamesSqlUses) {
    const tool_run run = run_mrvtool({"sections", path("r.mrv")});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out,
              "pagina logica 1: (pagina logica 1)\n"
              "  1 Principale  (nell'SQL Principale.CAMPO)  (senza SQL)\n"
              "    2 CLIENTI  (nell'SQL CLIENTI.CAMPO)  SELECT id, nome FROM clienti\n"
              "      3 ORDINI  (nell'SQL ORDINI.CAMPO)  SELECT * FROM ordini WHERE cliente = "
              "CLIENTI.id\n"
              "    4 TOTALI  (nell'SQL TOTALI.CAMPO)  [non stampata]  (senza SQL)\n"
              "pagina logica 2: Allegato\n"
              "  1 Principale_2  (nell'SQL Principale_2.CAMPO)  (senza SQL)\n");
}

TEST_F(MrvtoolListings, SectionsAsJsonNestsChildrenUnderTheirParent) {
    const tool_run run = run_mrvtool({"sections", "--json", path("r.mrv")});
    ASSERT_EQ(run.code, 0) << run.err;
    const QJsonArray pages = QJsonDocument::fromJson(run.out.toUtf8()).object()["pages"].toArray();
    ASSERT_EQ(pages.size(), 2) << run.out;
    // The page lists only its top section; the others are reached through the nested sections
    // arrays, in the same order as in the text tree.
    const QJsonObject main = pages[0].toObject()["sections"].toArray()[0].toObject();
    EXPECT_EQ(main["sql_alias"].toString(), "Principale");
    const QJsonArray children = main["sections"].toArray();
    ASSERT_EQ(children.size(), 2);
    const QJsonObject customers = children[0].toObject();
    EXPECT_EQ(customers["number"].toInt(), 2);
    EXPECT_EQ(customers["sql_alias"].toString(), "CLIENTI");
    EXPECT_EQ(customers["sql_select"].toArray().size(), 2);
    const QJsonObject orders = customers["sections"].toArray()[0].toObject();
    EXPECT_EQ(orders["sql_alias"].toString(), "ORDINI");
    // The parent is repeated as a number, although the nesting already shows it, and it must agree
    // with the section that encloses it.
    EXPECT_EQ(orders["parent"].toInt(), 2);
    // The second child of the main section is TOTALI, the only one with dont_print set.
    EXPECT_TRUE(children[1].toObject()["dont_print"].toBool());
    EXPECT_EQ(pages[1].toObject()["title"].toString(), "Allegato");
}

} // namespace
} // namespace morv::test
