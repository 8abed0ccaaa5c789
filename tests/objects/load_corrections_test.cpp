// A report whose page is narrower than its objects: the reader moves them back inside,
// says so, and leaves every name as it was, so that formulas naming them still work.

#include "object_records_testing.h"
#include "testkit/mrvtool_run.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace morv::test {
namespace {

// Separates the correction notices from other messages the script may have recorded.
const QString notice_caption = QStringLiteral("Notifica correzioni automatiche");

// Needs pdftotext on the search path. If the program cannot start, the result is empty and the
// checks for expected words fail, which brings the problem to light.
QString pdf_text(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// Builds the too-narrow report once for each test and saves it, so that one test can read it back
// in this process and the other can hand it to the command line programs.
class LoadCorrections : public ObjectRecordsTest {
protected:
    void SetUp() override {
        ObjectRecordsTest::SetUp();
        // A fatal failure here keeps the test body from running, so a tool that was not built
        // shows up with its path.
        ASSERT_TRUE(QFileInfo(mrvtool_path()).isExecutable()) << mrvtool_path();
        // The page is 6 cm wide (227 pixels); two objects start beyond it.
        page().page_width = 6;
        // Doubled by the next formula, 40+2 gives 84, a number that can be looked for in the
        // printed page.
        label_obj& base = make_text(kind::formula, QStringLiteral("base"), 300, 10);
        base.formula = QStringLiteral("40+2");
        base.value_type = value_types::number;
        label_obj& doppio = make_text(kind::formula, QStringLiteral("doppio"), 10, 60);
        doppio.formula = QStringLiteral("base*2");
        doppio.value_type = value_types::number;
        make_text(kind::testo, QStringLiteral("Intestazione"), 400, 110);
        // Fixed sizes make the corrected place predictable: a width of 120 on a page of 227 pixels
        // must end up at left 107. Automatic sizing is switched off, or the text could change the
        // width.
        for (label_obj* t : {&base, &doppio, &page_text(3)}) {
            t->auto_size = false;
            t->set_bounds(t->left(), t->top(), 120, 20);
        }
        report = path(QStringLiteral("stretta.mrv"));
        // The positions beyond the page edge are written as they are; the correction happens on
        // reading.
        ASSERT_TRUE(g->save_report(report));
    }
    // Relies on the object at this position being a text kind, since label() throws Abandon for
    // other kinds.
    label_obj& page_text(int position) { return at(position).label(); }

    QString report;
};

TEST_F(LoadCorrections, TheObjectsKeepTheirNamesAndCarryTheMark) {
    script().clear_shown();
    ASSERT_TRUE(g->load_report(report, QString()));
    QStringList notices;
    for (const auto& shown : script().shown())
        if (shown.caption == notice_caption)
            notices << shown.text;
    // The notices come in object order. The second object lies inside the page and gets none.
    EXPECT_EQ(notices,
              QStringList({"FORMULA <base>\r\nsezione Principale\r\n\r\ntroppo a dx",
                           "TESTO <Intestazione>\r\nsezione Principale\r\n\r\ntroppo a dx"}));
    ASSERT_EQ(page().object_count, 3);
    EXPECT_EQ(at(1).name(), "base");
    EXPECT_EQ(at(1).load_corrections, QStringList({"troppo a dx"}));
    // Moved left until its right edge meets the page edge, with the width kept.
    EXPECT_EQ(at(1).left(), cm_to_screen_x(6) - 120);
    EXPECT_EQ(at(2).name(), "doppio");
    EXPECT_FALSE(at(2).corrected_after_load());
    EXPECT_EQ(at(3).name(), "Intestazione");
    EXPECT_TRUE(at(3).corrected_after_load());
    // Looking it up by its plain name still works, and that is how the formula of the second
    // object reaches it.
    EXPECT_EQ(objects_manager().find_by_name(QStringLiteral("base")), &at(1));

    // Saved again, the report stores the plain names and the corrected places: read once
    // more, nothing needs correcting.
    const QString saved = path(QStringLiteral("salvata.mrv"));
    ASSERT_TRUE(g->save_report(saved));
    const QStringList lines = lines_of(file_bytes(saved));
    EXPECT_TRUE(lines.contains("base"));
    EXPECT_TRUE(lines.contains("Intestazione"));
    // No stored line may be a name wrapped in asterisks. Lines of one or two characters are passed
    // over, because a lone asterisk both begins and ends with one.
    for (const QString& line : lines)
        EXPECT_FALSE(line.startsWith(QLatin1Char('*')) && line.endsWith(QLatin1Char('*')) &&
                     line.size() > 2)
            << line;
    // Drops the notices of the first reading; any that remain after this point come from the
    // corrected copy.
    script().clear_shown();
    ASSERT_TRUE(g->load_report(saved, QString()));
    for (const auto& shown : script().shown())
        EXPECT_NE(shown.caption, notice_caption) << shown.text;
    EXPECT_FALSE(at(1).corrected_after_load());
}

TEST_F(LoadCorrections, ThePrintWorksAndTheToolsShowTheNames) {
    const QString pdf = path(QStringLiteral("stretta.pdf"));
    const tool_run print =
        run_program(QStringLiteral(MRVPRINT_PATH), {QStringLiteral("-o"), pdf, report});
    // Corrections are reported on the error output but do not make the print fail.
    ASSERT_EQ(print.code, 0) << print.err;
    EXPECT_EQ(print.err.count(QStringLiteral("troppo a dx")), 2) << print.err;
    const QString text = pdf_text(pdf);
    // 84 is (40 + 2) * 2, so the second formula found the moved object by its name.
    EXPECT_TRUE(text.contains(QStringLiteral("84"))) << text;
    EXPECT_TRUE(text.contains(QStringLiteral("Intestazione"))) << text;
    EXPECT_FALSE(text.contains(QLatin1Char('*'))) << text;

    const tool_run dump = run_mrvtool({QStringLiteral("dump"), report});
    ASSERT_EQ(dump.code, 0) << dump.err;
    // Takes the objects of the first page from the JSON dump. Absent keys give empty values in Qt,
    // so an unexpected layout ends at the size check below.
    const QJsonArray objects = QJsonDocument::fromJson(dump.out.toUtf8())
                                   .object()[QStringLiteral("pages")]
                                   .toArray()[0]
                                   .toObject()[QStringLiteral("objects")]
                                   .toArray();
    ASSERT_EQ(objects.size(), 3) << dump.out;
    QStringList names;
    for (const QJsonValue& o : objects)
        names << o.toObject()[QStringLiteral("name")].toString();
    EXPECT_EQ(names, QStringList({"base", "doppio", "Intestazione"}));
    EXPECT_EQ(objects[0].toObject()[QStringLiteral("load_corrections")].toArray(),
              QJsonArray({QStringLiteral("troppo a dx")}));
    // The key is left out altogether for an object that was not corrected, not written as an empty
    // list.
    EXPECT_FALSE(objects[1].toObject().contains(QStringLiteral("load_corrections")));

    const tool_run check = run_mrvtool({QStringLiteral("check"), report});
    EXPECT_EQ(check.code, 0) << check.err;
    // The whole output is compared: the file's OK line comes first, followed by one line per
    // corrected object. A corrected report still passes the check with exit code 0.
    EXPECT_EQ(check.out,
              report + ": OK, versione 571\n" + report +
                  ": pagina 1, sezione Principale: FORMULA <base> corretto (troppo a dx)\n" +
                  report +
                  ": pagina 1, sezione Principale: TESTO <Intestazione> corretto (troppo a dx)\n");
}

} // namespace
} // namespace morv::test
