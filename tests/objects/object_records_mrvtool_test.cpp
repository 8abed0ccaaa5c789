// The report tool's verbs check, upgrade and dump, run as a program.

#include "testkit/mrvtool_run.h"
#include "object_records_testing.h"

#include "model/report_file/page_file.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

namespace morv::test {
namespace {

QString fixture(const QString& name) {
    return source_dir() + "/tests/model/fixtures/report_file/" + name;
}

class MrvtoolTest : public ObjectRecordsTest {
protected:
    // The base fixture is set up first. A failed ASSERT in SetUp keeps the test body from running,
    // so a tool that was not built shows up as one clear failure.
    void SetUp() override {
        ObjectRecordsTest::SetUp();
        ASSERT_TRUE(QFileInfo(mrvtool_path()).isExecutable()) << mrvtool_path().toStdString();
    }
};

TEST_F(MrvtoolTest, CheckSaysOkWithTheVersionOrTheMessage) {
    QFile::copy(fixture("report_v1.MRV"), path("vecchio.mrv"));
    QFile broken(path("rotto.mrv"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // The heading and the version line are well formed; the content breaks off right after them,
    // so the failure comes from the body and not from the version.
    broken.write("File formato MORVANE\r\n 571\r\nx\r\n");
    broken.close();
    const tool_run ok = run_mrvtool({"check", path("vecchio.mrv"), fixture("report_v563.MRV")});
    EXPECT_EQ(ok.code, 0) << ok.err;
    // The fixture named v1 is reported as version 256.
    EXPECT_EQ(ok.out, path("vecchio.mrv") + ": OK, versione 256\n" + fixture("report_v563.MRV") +
                          ": OK, versione 563\n");

    // One good file is followed by two bad ones. The exit code is 1, yet there is still one output
    // line for each file in argument order, so a failure does not stop the run. The reason for
    // refusing version 600 goes to the error stream.
    const tool_run bad =
        run_mrvtool({"check", path("vecchio.mrv"), path("rotto.mrv"), fixture("report_v600.MRV")});
    EXPECT_EQ(bad.code, 1);
    const QStringList lines = bad.out.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3) << bad.out;
    EXPECT_TRUE(lines[1].startsWith(path("rotto.mrv") + ": Lettura file fallita")) << lines[1];
    EXPECT_TRUE(lines[2].contains("Lettura file fallita")) << lines[2];
    EXPECT_TRUE(bad.err.contains("La versione del file è successiva a quella di MORVANE"))
        << bad.err;
}

TEST_F(MrvtoolTest, CheckReadsLogicalPageFiles) {
    // The export takes its target from external_file, so the path has to be set before
    // export_logical_page is called.
    g->page_info[1].external_file = path("pagina.vxp");
    ASSERT_TRUE(export_logical_page(1, false));
    const tool_run run = run_mrvtool({"check", path("pagina.vxp")});
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_EQ(run.out, path("pagina.vxp") + ": OK, versione 571\n");
}

TEST_F(MrvtoolTest, UpgradeWritesVersion571InPlaceWithABackup) {
    ASSERT_TRUE(QFile::copy(fixture("report_v525.MRV"), path("r.mrv")));
    // The original bytes are read before the upgrade, because the tool overwrites r.mrv. They must
    // turn up unchanged in the backup r.~MR.
    const QByteArray old = file_bytes(path("r.mrv"));
    const tool_run run = run_mrvtool({"upgrade", path("r.mrv")});
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_EQ(run.out, path("r.mrv") + ": versione 525 -> 571\n");
    EXPECT_EQ(file_bytes(path("r.~MR")), old);
    const QStringList lines = lines_of(file_bytes(path("r.mrv")));
    EXPECT_EQ(lines[1], " 571");

    // The upgraded report holds the same model, except the version and a new history line.
    const tool_run before = run_mrvtool({"dump", path("r.~MR")});
    // The backup still holds version 525, so dumping both files compares the model before and
    // after the upgrade.
    const tool_run after = run_mrvtool({"dump", path("r.mrv")});
    ASSERT_EQ(after.code, 0) << after.err;
    QJsonObject a = QJsonDocument::fromJson(before.out.toUtf8()).object();
    QJsonObject b = QJsonDocument::fromJson(after.out.toUtf8()).object();
    EXPECT_EQ(a["report_version"].toInt(), 525);
    EXPECT_EQ(b["report_version"].toInt(), 571);
    // An ASSERT, because the next check reads element 0.
    ASSERT_EQ(b["save_history"].toArray().size(), 1);
    EXPECT_TRUE(
        b["save_history"].toArray()[0].toString().contains("aggiornamento dalla versione 525"));
    // What is expected to differ is taken out of both dumps, so that the final comparison covers
    // all the rest, including keys this test does not name.
    for (const char* key : {"report_version", "save_history"}) {
        a.remove(key);
        b.remove(key);
    }
    // The writer stores the printer's paper height of the moment of saving.
    QJsonObject sa = a["settings"].toObject(), sb = b["settings"].toObject();
    // toObject() returns a copy, so the change to settings has no effect on a and b until the
    // copies are put back below.
    sa.remove("paper_height");
    sb.remove("paper_height");
    a["settings"] = sa;
    b["settings"] = sb;
    EXPECT_EQ(a, b);
}

TEST_F(MrvtoolTest, UpgradeToAnotherFileLeavesTheSourceAlone) {
    ASSERT_TRUE(QFile::copy(fixture("report_v263.MRV"), path("in.mrv")));
    const QByteArray old = file_bytes(path("in.mrv"));
    const tool_run run = run_mrvtool({"upgrade", path("in.mrv"), path("out.mrv")});
    EXPECT_EQ(run.code, 0) << run.out << run.err;
    // With a separate target the source keeps its bytes and no backup appears beside it.
    EXPECT_EQ(file_bytes(path("in.mrv")), old);
    EXPECT_FALSE(QFileInfo::exists(path("in.~MR")));
    const tool_run check = run_mrvtool({"check", path("out.mrv")});
    EXPECT_EQ(check.out, path("out.mrv") + ": OK, versione 571\n");
    // A refused source gives exit code 1 and must not leave an output file behind, not even an
    // empty one.
    EXPECT_EQ(run_mrvtool({"upgrade", fixture("report_v600.MRV"), path("x.mrv")}).code, 1);
    EXPECT_FALSE(QFileInfo::exists(path("x.mrv")));
}

TEST_F(MrvtoolTest, DumpShowsObjectsWithGeometryInCentimetres) {
    label_obj& t = make_text(kind::variabile, "importo", 38, 76);
    // The width is set by hand to 113, with automatic sizing off, so that the dump can be checked
    // against a known number.
    t.auto_size = false;
    t.set_width(113);
    bmp_obj& image = make(kind::bitmap).bitmap();
    image.caption = "logo";
    image.picture = QImage(8, 4, QImage::Format_RGB32);
    image.picture.fill(Qt::red);
    ASSERT_TRUE(g->save_report(path("d.mrv")));
    const tool_run run = run_mrvtool({"dump", path("d.mrv")});
    ASSERT_EQ(run.code, 0) << run.err;
    const QJsonObject dump = QJsonDocument::fromJson(run.out.toUtf8()).object();
    const QJsonArray objects = dump["pages"].toArray()[0].toObject()["objects"].toArray();
    ASSERT_EQ(objects.size(), 2);
    const QJsonObject text = objects[0].toObject();
    EXPECT_EQ(text["kind"].toString(), "VARIABILE");
    // The expected values fit 96 pixels to the inch, rounded to three decimals: 38 * 2.54 / 96 =
    // 1.00542 gives 1.005, 76 gives 2.011 and 113 gives 2.99.
    EXPECT_DOUBLE_EQ(text["geometry_cm"].toObject()["left"].toDouble(), 1.005);
    EXPECT_DOUBLE_EQ(text["geometry_cm"].toObject()["top"].toDouble(), 2.011);
    EXPECT_DOUBLE_EQ(text["geometry_cm"].toObject()["width"].toDouble(), 2.99);
    const QJsonObject picture = objects[1].toObject()["picture"].toObject();
    EXPECT_EQ(picture["width"].toInt(), 8);
    // The picture appears as its size and a SHA-1 digest, whose 20 bytes make 40 hexadecimal
    // digits.
    EXPECT_EQ(picture["sha1"].toString().size(), 40);
    // Stable: the same file dumps the same text.
    EXPECT_EQ(run_mrvtool({"dump", path("d.mrv")}).out, run.out);
    // A missing argument gives 2, which keeps wrong usage apart from the 1 returned for a file
    // that fails.
    EXPECT_EQ(run_mrvtool({"dump"}).code, 2);
}

} // namespace
} // namespace morv::test
