// The pagination driver: page ranges and copies, documents per orientation, empty reports
// and runtime questions.

#include "composition_fixture.h"

#include "objects/object_records.h"
#include "print/runtime_questions.h"
#include "testkit/param_names.h"

#include <QProcessEnvironment>

namespace morv::test {
namespace {

// Reports of several logical pages for the tests of ranges, orientations and scripts. Its helpers
// switch the job's current page while they work and must set it back to 1, where the tests expect
// it.
class Pagination : public CompositionTest {
protected:
    // One record per page on each logical page in use.
    void pages_of_one_line(int logical_pages) {
        g->logical_page_count = logical_pages;
        // Page and job index move together, so each section is changed while its own page is the
        // current one.
        for (int n = 1; n <= logical_pages; ++n) {
            the_job().current_page_index = n;
            logical_page(n).section(1)->height = 20;
            logical_page(n).section(1)->group_height = 20;
        }
        the_job().current_page_index = 1;
        one_record_per_logical_page();
    }
    // The object is created on the current page of the job, which is why the index is switched
    // before the call and put back after it. The position returned counts within that page, so the
    // record is looked up there.
    void line_on(int logical) {
        the_job().current_page_index = logical;
        const int position = objects_manager().create(kind::variabile, 1, 0, 0);
        record_at(logical_page(logical), position)->set_bounds(px(1), px(1), px(10), px(0.5));
        the_job().current_page_index = 1;
    }
};

TEST_F(Pagination, PagesTwoToThreeWithTwoCopiesPrintUncollated) {
    pages_of_one_line(3);
    for (int n = 1; n <= 3; ++n)
        line_on(n);
    ASSERT_TRUE(paginate());
    ASSERT_EQ(run->page_count(), 3);
    // The arguments are first page, last page and copies.
    ASSERT_TRUE(run->print_range(2, 3, 2));
    std::vector<int> order;
    for (const printed_page& p : run->printed())
        order.push_back(p.physical_page);
    // Uncollated means that the copies of a page follow each other. Collated copies would give 2,
    // 3, 2, 3.
    EXPECT_EQ(order, (std::vector<int>{2, 2, 3, 3}));
    EXPECT_EQ(job_print_status(1), print_status::done);
    const QStringList pdf = pdf_pages_text(Printer().last_document()->output_file);
    // The copies are real pages of the PDF: two pages printed twice make four.
    ASSERT_EQ(pdf.size(), 4);
    EXPECT_TRUE(pdf[0].contains(QStringLiteral("pagina logica 2")));
    EXPECT_TRUE(pdf[3].contains(QStringLiteral("pagina logica 3")));
}

TEST_F(Pagination, ALandscapePageBetweenPortraitPagesMakesThreeDocuments) {
    pages_of_one_line(3);
    for (int n = 1; n <= 3; ++n)
        line_on(n);
    // Page 2 alone changes orientation, so pages 1 and 3 are alike but not neighbours.
    logical_page(2).landscape = true;
    ASSERT_TRUE(paginate());
    ASSERT_TRUE(run->print_range(1, 3, 1));
    std::vector<int> documents;
    for (const printed_page& p : run->printed())
        documents.push_back(p.document);
    // A new document starts at each change of orientation. Page 3 does not return to document 1,
    // as that would break the order of the pages.
    EXPECT_EQ(documents, (std::vector<int>{1, 2, 3}));
    const QStringList files = QDir(pdf_dir()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    ASSERT_EQ(files.size(), 3);
    int landscape = 0;
    // The listing says nothing about print order, so the files are only counted: one page each,
    // and exactly one wider than high.
    for (const QString& f : files) {
        const PdfInfo info = pdfinfo(pdf_dir() + QLatin1Char('/') + f);
        EXPECT_EQ(info.pages, 1);
        landscape += info.width > info.height ? 1 : 0;
    }
    EXPECT_EQ(landscape, 1);
}

// The print host joins the documents of one job into the file asked for: a landscape page
// between portrait pages makes three documents, and their pages keep the report's order.
TEST_F(Pagination, ThePrintHostJoinsTheDocumentsOfAJobInTheirOrder) {
    // The format must be installed before save_report below can write the report for the host to
    // read.
    install_report_file_format();
    g->logical_page_count = 3;
    for (int n = 1; n <= 3; ++n) {
        the_job().current_page_index = n;
        const int position = objects_manager().create(kind::testo, 1, 0, 0);
        // Each page carries a fixed text with its own number, by which its place in the joined
        // file is recognised later.
        label_obj& t = record_at(logical_page(n), position)->label();
        t.caption = QStringLiteral("pagina logica %1").arg(n);
        t.set_bounds(px(1), px(1), px(10), px(0.5));
    }
    the_job().current_page_index = 1;
    logical_page(2).landscape = true;
    // An empty file is an empty SQLite database: the report reads no table.
    const QString database = temp_dir() + QStringLiteral("/vuoto.db");
    QFile empty(database);
    // Opening for writing creates the file, and closing it at once leaves it with no bytes.
    ASSERT_TRUE(empty.open(QIODevice::WriteOnly));
    empty.close();
    g->db_alias_or_driver = QStringLiteral("SQLITE");
    g->db_params = QStringList{QStringLiteral("DATABASE NAME=") + database};
    g->dont_write_version = true;
    const QString report = temp_dir() + QStringLiteral("/orientamenti.MRV");
    ASSERT_TRUE(g->save_report(report));

    const QString pdf = temp_dir() + QStringLiteral("/orientamenti.pdf");
    // The host is a separate process and shares no memory with this test, so report, database and
    // settings reach it only through files, arguments and environment.
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets Qt run without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("MORVANE_CONFIG_DIR"), config_dir());
    // A PDF folder inherited from the surrounding environment must not reach the host, so that the
    // output place comes from -o alone.
    env.remove(QStringLiteral("MORVANE_PDF_DIR"));
    host.setProcessEnvironment(env);
    host.start(QStringLiteral(MRVPRINT_PATH), {QStringLiteral("-o"), pdf, report});
    ASSERT_TRUE(host.waitForFinished(120000));
    ASSERT_EQ(host.exitCode(), 0) << host.readAllStandardError().toStdString();

    // The page count shows that nothing was lost in joining. The loop below then checks the order,
    // since page n must hold text n.
    ASSERT_EQ(pdfinfo(pdf).pages, 3);
    for (int n = 1; n <= 3; ++n)
        EXPECT_TRUE(pdf_page_text(pdf, n).contains(QStringLiteral("pagina logica %1").arg(n)))
            << "page " << n << ": " << pdf_page_text(pdf, n).toStdString();
}

TEST_F(Pagination, AnAllEmptyReportSaysThereIsNothingToPrint) {
    g->logical_page_count = 2;
    g->page_info[1].description = QStringLiteral("Fatture");
    g->page_info[2].description = QStringLiteral("Riepilogo");
    // Page 2 is empty as well but has its message switched off, so only "Fatture" is reported
    // before the closing message.
    g->page_info[2].message_if_not_printed = false;
    // This walker delivers no record for any section, which makes every page empty.
    set_records_walker([](cl_sezione&, record_chain&) { return 0; });
    EXPECT_FALSE(paginate());
    EXPECT_EQ(script().texts(),
              (QStringList{QStringLiteral("Fatture\r\n\r\nPagina non stampata perchè vuota"),
                           QStringLiteral("Nessuna pagina da stampare")}));
    // The run object exists even after a failed pagination and reports zero pages.
    EXPECT_EQ(run->page_count(), 0);
}

TEST_F(Pagination, AClosingScriptFailureThatReachesTheDriverIsShownAndTheRunGoesOn) {
    pages_of_one_line(1);
    line_on(1);
    auto& scripts = the_job().print.scripts;
    // Puts the job's script hook back when the test ends, also when an ASSERT leaves it early. It
    // holds a reference to the hook and a copy of its first content; without it the throwing hook
    // could outlive the test.
    struct restore {
        std::function<void(bool)>& hook;
        std::function<void(bool)> kept;
        ~restore() { hook = kept; }
    } restored{scripts, scripts};
    // The hook is called with true for the opening scripts and false for the closing ones. Only
    // the closing call throws, so the pages are already made when the error comes.
    scripts = [](bool pre) {
        if (!pre)
            throw Error(QStringLiteral("tabella assente"));
    };
    // The error is shown but does not turn the result into a failure: the page that was made
    // remains.
    ASSERT_TRUE(paginate());
    EXPECT_EQ(run->page_count(), 1);
    EXPECT_EQ(
        script().texts(),
        QStringList{QStringLiteral(
            "Errore durante l'esecuzione d'uno script SQL conclusivo\r\n\r\ntabella assente")});
}

TEST_F(Pagination, ACancelledRuntimeQuestionStopsThePagination) {
    label_obj& q = text(1, QStringLiteral("ANNO"), 1);
    q.variable_kind = variable_kinds::parameter;
    q.runtime_question = true;
    q.question_title = QStringLiteral("Anno");
    q.question_text = QStringLiteral("Anno di riferimento");
    rows.push_back({1, {}});
    // An empty optional stands for a form the user cancelled. It has to be queued before paginate,
    // which asks the question.
    script().push_form(std::nullopt);
    EXPECT_FALSE(paginate());
    EXPECT_TRUE(script().texts().contains(QStringLiteral("Stampa fallita")));
}

struct answer_case {
    int value_type;
    QString typed;
    QString stored; // empty: refused with "Valore non valido"
};

class Answers : public ::testing::TestWithParam<answer_case> {};

// The value type and the text typed: "number12_5".
std::string answer_case_name(const ::testing::TestParamInfo<answer_case>& info) {
    // Types other than logical and number are named "text". GoogleTest allows only letters, digits
    // and underscores in these names, hence the conversion of the typed text.
    const int t = info.param.value_type;
    const char* type = t == value_types::logical  ? "logical"
                       : t == value_types::number ? "number"
                                                  : "text";
    return param_name_from(QString::fromLatin1(type) + QLatin1Char(' ') + info.param.typed);
}

TEST_P(Answers, AnswersAreCheckedByValueType) {
    label_obj o(kind::variabile, 1);
    o.value_type = GetParam().value_type;
    QString answer = GetParam().typed;
    // The answer is passed by reference and may be rewritten: "si" goes in and "T" comes out.
    const bool ok = validate_answer(o, answer);
    // An empty stored text marks a refusal, so this table cannot describe an answer that is
    // accepted and stored as empty.
    EXPECT_EQ(ok, !GetParam().stored.isEmpty());
    if (ok) {
        EXPECT_EQ(answer, GetParam().stored);
    }
}

// "No" with a capital shows that case does not matter for logical answers. The number keeps its
// decimal comma as typed and is not turned into a point.
INSTANTIATE_TEST_SUITE_P(
    Types, Answers,
    ::testing::Values(answer_case{value_types::logical, QStringLiteral("si"), QStringLiteral("T")},
                      answer_case{value_types::logical, QStringLiteral("No"), QStringLiteral("F")},
                      answer_case{value_types::logical, QStringLiteral("forse"), QString()},
                      answer_case{value_types::number, QStringLiteral("12,5"),
                                  QStringLiteral("12,5")},
                      answer_case{value_types::number, QStringLiteral("dodici"), QString()},
                      answer_case{value_types::text, QStringLiteral("x"), QStringLiteral("x")}),
    answer_case_name);

TEST_F(Pagination, AQuestionAnsweredWithAnInvalidValueIsAskedAgain) {
    label_obj& q = text(1, QStringLiteral("STAMPA_TOTALI"), 1);
    q.variable_kind = variable_kinds::parameter;
    q.value_type = value_types::logical;
    q.runtime_question = true;
    q.question_text = QStringLiteral("Stampo i totali?");
    rows.push_back({1, {}});
    // The forms are answered in the order queued. "boh" is no logical value, so the question comes
    // back and takes "si".
    script().push_form(QStringList{QStringLiteral("boh")});
    script().push_form(QStringList{QStringLiteral("si")});
    ASSERT_TRUE(paginate());
    EXPECT_TRUE(script().texts().contains(QStringLiteral("Valore non valido")));
    // The object holds the checked form "T" and not the text typed, so the second answer went
    // through the same check.
    EXPECT_EQ(q.printable, QStringLiteral("T"));
}

} // namespace
} // namespace morv::test
