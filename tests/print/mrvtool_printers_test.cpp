// "mrvtool printers": the list as the printer layer sees it, as text and as JSON.

#include "print_testing.h"

#include "testkit/testkit.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>

namespace morv {
namespace {

using test::CupsTestServer;

// Starts the tool as a program and checks its exit code, stdout and stderr. One test gives it a
// private CUPS server with a single queue and compares the JSON and the text form of the list; the
// other points it at a socket where nobody listens and tries arguments it must refuse. The
// CUPS_SERVER variable keeps the printers of the machine out of the result, so the counts and the
// order can be checked exactly.
struct ToolRun {
    int code = -1;
    QString out;
    QString err;
};

ToolRun mrvtool(const QStringList& arguments, const QString& cups_server, bool builtin = true) {
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("CUPS_SERVER"), cups_server);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // Removing the variable, and not merely leaving it alone, keeps a value set in the tester's
    // own environment from hiding the built-in PDF printer. The value 0 turns that printer off.
    if (builtin)
        env.remove(QStringLiteral("MORVANE_PDF_PRINTER"));
    else
        env.insert(QStringLiteral("MORVANE_PDF_PRINTER"), QStringLiteral("0"));
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(MRVTOOL_PATH), arguments);
    p.waitForFinished(60000);
    return {p.exitCode(), QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}

TEST(MrvtoolPrinters, ListsQueuesWithPaperResolutionsAndTrays) {
    CupsTestServer server;
    ASSERT_TRUE(server.ok()) << server.why().toStdString();
    ASSERT_TRUE(server.add_queue(QStringLiteral("trays"), QStringLiteral("file:///dev/null"),
                                 test::printer_fixture(QStringLiteral("two_trays.ppd"))));
    // The queue is made the default explicitly, which the checks on "default" and on the star in
    // the text output rely on.
    ASSERT_TRUE(server.set_default(QStringLiteral("trays")));

    const ToolRun json =
        mrvtool({QStringLiteral("printers"), QStringLiteral("--json")}, server.socket());
    ASSERT_EQ(json.code, 0) << json.err.toStdString();
    const QJsonArray printers =
        QJsonDocument::fromJson(json.out.toUtf8()).object()[QStringLiteral("printers")].toArray();
    // The one CUPS queue comes first and the built-in PDF printer after it.
    ASSERT_EQ(printers.size(), 2);
    const QJsonObject trays = printers[0].toObject();
    EXPECT_EQ(trays[QStringLiteral("name")].toString(), QStringLiteral("trays"));
    EXPECT_EQ(trays[QStringLiteral("device")].toString(), QStringLiteral("trays"));
    EXPECT_TRUE(trays[QStringLiteral("default")].toBool());
    EXPECT_EQ(
        trays[QStringLiteral("trays")].toArray(),
        QJsonArray({QStringLiteral("Cassetto superiore"), QStringLiteral("Cassetto inferiore")}));
    EXPECT_EQ(trays[QStringLiteral("resolutions")].toArray(),
              QJsonArray({QStringLiteral("600x600dpi")}));
    const QJsonArray media = trays[QStringLiteral("media")].toArray();
    ASSERT_EQ(media.size(), 2);
    EXPECT_EQ(media[0].toObject()[QStringLiteral("name")].toString(),
              QStringLiteral("iso_a4_210x297mm"));
    // The tolerance leaves room for sizes rounded to whole points: 595 points are 209.9 mm.
    EXPECT_NEAR(media[0].toObject()[QStringLiteral("width_mm")].toDouble(), 210, 0.2);
    const QJsonObject builtin = printers[1].toObject();
    EXPECT_EQ(builtin[QStringLiteral("name")].toString(), QStringLiteral("Morvane PDF"));
    EXPECT_FALSE(builtin[QStringLiteral("default")].toBool());
    EXPECT_EQ(builtin[QStringLiteral("resolutions")].toArray(),
              QJsonArray({QStringLiteral("300x300dpi"), QStringLiteral("600x600dpi")}));

    const ToolRun text = mrvtool({QStringLiteral("printers")}, server.socket());
    ASSERT_EQ(text.code, 0);
    // The default printer's line starts with a star and a blank, the others with two blanks, so
    // the names line up.
    EXPECT_TRUE(text.out.startsWith(QStringLiteral("* trays  [predefinita]\n")))
        << text.out.toStdString();
    EXPECT_TRUE(
        text.out.contains(QStringLiteral("cassetti: Cassetto superiore, Cassetto inferiore")));
    EXPECT_TRUE(text.out.contains(QStringLiteral("  Morvane PDF\n")));
}

TEST(MrvtoolPrinters, NoPrinterAndBadArguments) {
    const QString nobody = test::temp_dir() + QStringLiteral("/nobody.sock");
    // With no server to answer and the built-in printer off, the list is empty. That is a valid
    // answer, so the code is 0 and the JSON form still prints a document.
    const ToolRun empty =
        mrvtool({QStringLiteral("printers"), QStringLiteral("--json")}, nobody, false);
    ASSERT_EQ(empty.code, 0);
    EXPECT_TRUE(QJsonDocument::fromJson(empty.out.toUtf8())
                    .object()[QStringLiteral("printers")]
                    .toArray()
                    .isEmpty());
    EXPECT_EQ(mrvtool({QStringLiteral("printers")}, nobody, false).out,
              QStringLiteral("Nessuna stampante installata nel sistema\n"));
    // Wrong usage gives code 2 with the reason on stderr: an unknown option is named, and after an
    // unknown command the message mentions "printers".
    const ToolRun bad = mrvtool({QStringLiteral("printers"), QStringLiteral("--xml")}, nobody);
    EXPECT_EQ(bad.code, 2);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("--xml")));
    const ToolRun unknown = mrvtool({QStringLiteral("stampa")}, nobody);
    EXPECT_EQ(unknown.code, 2);
    EXPECT_TRUE(unknown.err.contains(QStringLiteral("printers")));
}

} // namespace
} // namespace morv
