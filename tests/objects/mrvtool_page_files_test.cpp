// The report tool on logical-page files, and how often it says why a file failed.

#include "object_records_testing.h"
#include "testkit/mrvtool_run.h"

#include "model/report_file/page_file.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace morv::test {
namespace {

// Each test needs the built tool on disk, because it exports a real file and then runs the tool on
// it as a separate process.
class MrvtoolPageFiles : public ObjectRecordsTest {
protected:
    void SetUp() override {
        ObjectRecordsTest::SetUp();
        // A fatal failure in SetUp keeps the test body from running, so a tool that was not built
        // shows up as this one message with its path.
        ASSERT_TRUE(QFileInfo(mrvtool_path()).isExecutable()) << mrvtool_path().toStdString();
    }

    // Page 1 with one text object, exported to its logical-page file.
    QString export_cover(const QString& name) {
        // The helper returns a value, so it can only use EXPECT: the ASSERT macros need a void
        // function. The path comes back even if the export failed.
        g->page_info[1].description = "Copertina";
        label_obj& title = make_text(kind::testo, "titolo", 38, 76);
        // A fixed width: the tool measures texts with the fonts it finds.
        title.auto_size = false;
        title.set_width(113);
        // export_logical_page gets no path as an argument; the target is the external_file of the
        // page, so this has to be set first.
        g->page_info[1].external_file = path(name);
        EXPECT_TRUE(export_logical_page(1, false)) << script().texts().join(" | ");
        return path(name);
    }

    // The file with its version line (the fourth) changed.
    static void set_version_line(const QString& file, const QString& version) {
        // The file must have at least four lines, since index 3 is used unchecked. An ASSERT that
        // fails here leaves only this helper and the calling test goes on. The QFile closes when
        // it goes out of scope, so the new text is on disk before the tool is run.
        QStringList lines = lines_of(file_bytes(file));
        lines[3] = version;
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes_of(lines));
    }
};

TEST_F(MrvtoolPageFiles, DumpShowsTheModelOfTheLogicalPageFile) {
    // The upper case extension is deliberate input: .VXP has to be recognized just like the .vxp
    // of the next tests.
    const QString file = export_cover("copertina.VXP");
    const tool_run run = run_mrvtool({"dump", file});
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    const QJsonObject dump = QJsonDocument::fromJson(run.out.toUtf8()).object();
    EXPECT_EQ(dump["page_file_version"].toInt(), 571) << run.out;
    // A page file has no report settings to show.
    EXPECT_FALSE(dump.contains("settings"));
    const QJsonObject page = dump["page"].toObject();
    EXPECT_EQ(page["description"].toString(), "Copertina");
    ASSERT_EQ(page["sections"].toArray().size(), 1);
    const QJsonArray objects = page["objects"].toArray();
    ASSERT_EQ(objects.size(), 1) << run.out;
    EXPECT_EQ(objects[0].toObject()["kind"].toString(), "TESTO");
    // The left of 38 given in export_cover agrees with pixels at 96 to the inch: 38 / 96 * 2.54 =
    // 1.0054, shown with three decimals as 1.005.
    EXPECT_DOUBLE_EQ(objects[0].toObject()["geometry_cm"].toObject()["left"].toDouble(), 1.005);
}

TEST_F(MrvtoolPageFiles, UpgradeWritesALogicalPageFileAgainNeverAReport) {
    const QString file = export_cover("copertina.vxp");
    // Taken before the version line is changed, so it is the reference for both upgrades below.
    const QByteArray written = file_bytes(file);
    set_version_line(file, "563");
    const tool_run run = run_mrvtool({"upgrade", file});
    ASSERT_EQ(run.code, 0) << run.out << run.err;
    EXPECT_EQ(run.out, file + ": versione 563 -> 571\n");
    // The same page file as the designer exports it, with no report header.
    EXPECT_EQ(lines_of(file_bytes(file)), lines_of(written));
    EXPECT_EQ(run_mrvtool({"check", file}).out, file + ": OK, versione 571\n");

    // The file is already at 571 here, so this run checks that upgrading to a second path still
    // writes a complete copy.
    const tool_run copy = run_mrvtool({"upgrade", file, path("altra.VXP")});
    EXPECT_EQ(copy.code, 0) << copy.out << copy.err;
    EXPECT_EQ(lines_of(file_bytes(path("altra.VXP"))), lines_of(written));
}

// Both directions are refused with code 2, while the failures of MrvtoolSaysOnce give 1. The
// target must not exist afterwards, so the refusal has to come before the output is opened.
TEST_F(MrvtoolPageFiles, UpgradeRefusesToMixReportsAndLogicalPageFiles) {
    const QString page = export_cover("copertina.vxp");
    const tool_run to_report = run_mrvtool({"upgrade", page, path("pagina.mrv")});
    EXPECT_EQ(to_report.code, 2);
    EXPECT_TRUE(to_report.err.contains("una pagina logica si scrive solo su un file \".VXP\""))
        << to_report.err;
    EXPECT_FALSE(QFileInfo::exists(path("pagina.mrv")));

    ASSERT_TRUE(g->save_report(path("r.mrv")));
    const tool_run to_page = run_mrvtool({"upgrade", path("r.mrv"), path("r.vxp")});
    EXPECT_EQ(to_page.code, 2);
    EXPECT_TRUE(to_page.err.contains("un report non si scrive su un file \".VXP\"")) << to_page.err;
    EXPECT_FALSE(QFileInfo::exists(path("r.vxp")));
}

// A verb run on a file that fails: the reason must reach the user exactly once.
struct failure_case {
    const char* name;
    // A function of the folder, because the table is built before a fixture exists and the folder
    // is known only inside a running test. The lambdas capture nothing, so they convert to this
    // plain pointer.
    QStringList (*arguments)(const QString& dir);
    // A UTF-8 fragment of the message, not the whole text.
    const char* said_once;
};

// The names rotto.mrv, nuova.vxp and buono.mrv must match the files written by the test body; the
// folder manca is left uncreated on purpose.
const failure_case failure_cases[] = {
    {"check_of_a_broken_report",
     [](const QString& d) {
         return QStringList{"check", d + "/rotto.mrv"};
     },
     "Lettura file fallita"},
    {"dump_of_a_broken_report",
     [](const QString& d) {
         return QStringList{"dump", d + "/rotto.mrv"};
     },
     "Lettura file fallita"},
    {"upgrade_of_a_broken_report",
     [](const QString& d) {
         return QStringList{"upgrade", d + "/rotto.mrv"};
     },
     "Lettura file fallita"},
    {"check_of_a_too_new_page_file",
     [](const QString& d) {
         return QStringList{"check", d + "/nuova.vxp"};
     },
     "è troppo moderna"},
    {"dump_of_a_too_new_page_file",
     [](const QString& d) {
         return QStringList{"dump", d + "/nuova.vxp"};
     },
     "è troppo moderna"},
    {"upgrade_into_a_missing_folder",
     [](const QString& d) {
         return QStringList{"upgrade", d + "/buono.mrv", d + "/manca/x.mrv"};
     },
     "Salvataggio fallito"},
};

// GoogleTest finds this by the namespace of the type; without it a failing case would be printed
// as raw bytes.
void PrintTo(const failure_case& c, std::ostream* os) {
    *os << c.name;
}

// The parent fixture is already a GoogleTest test class, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class MrvtoolSaysOnce : public MrvtoolPageFiles,
                        public ::testing::WithParamInterface<failure_case> {};

TEST_P(MrvtoolSaysOnce, TheReasonOfAFailureOnce) {
    QFile broken(path("rotto.mrv"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("File formato MORVANE\r\n 571\r\nx\r\n");
    broken.close();
    // Saved before export_cover changes page 1, so the good report holds neither the title nor an
    // external file.
    ASSERT_TRUE(g->save_report(path("buono.mrv")));
    set_version_line(export_cover("nuova.vxp"), "600");

    const tool_run run = run_mrvtool(GetParam().arguments(dir));
    EXPECT_EQ(run.code, 1) << run.out << run.err;
    // Both streams are joined so that a reason written once to each of them counts as two and
    // fails.
    const QString all = run.out + run.err;
    EXPECT_EQ(all.count(QString::fromUtf8(GetParam().said_once)), 1) << all;
}

// The case names become part of the test names, so they must be unique and use only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Verbs, MrvtoolSaysOnce, ::testing::ValuesIn(failure_cases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace morv::test
