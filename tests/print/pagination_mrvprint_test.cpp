// The command-line print host, run as a program on the demo report.

#include "mrvprint_fixture.h"
#include "print_testing.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace morv::test {
namespace {

// The report is given without folder or extension. The first folder of the search path does not
// exist, so the host has to go on to the second one to find it.
TEST_F(MrvprintTest, PrintsTheReportFoundOnTheSearchPathIntoAPdf) {
    const QString pdf = dir + QStringLiteral("/out/fatture.pdf");
    QDir().mkpath(dir + QStringLiteral("/out"));
    const outcome o =
        run(QStringLiteral(MRVPRINT_PATH),
            {QStringLiteral("-p"), QStringLiteral("/nowhere;") + dir, QStringLiteral("-c"),
             QStringLiteral("DATABASE NAME=") + dir + QStringLiteral("/fatture.db"),
             QStringLiteral("-o"), pdf, QStringLiteral("fatture")});
    EXPECT_EQ(o.code, 0) << o.err.toStdString();
    // The host names the file it wrote on the error stream, not on standard output.
    EXPECT_TRUE(o.err.contains(pdf));
    EXPECT_GE(pdfinfo(pdf).pages, 2);
}

// Two kinds of failure have their own exit codes: 1 when the print itself fails, 2 when the
// arguments are refused.
TEST_F(MrvprintTest, FailsWithTheErrorTextWhenThePrintFails) {
    const outcome missing =
        run(QStringLiteral(MRVPRINT_PATH), {QStringLiteral("-p"), dir, QStringLiteral("nessuno")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("Report non trovato: nessuno")));

    // SQLite can create a missing database file but not a missing folder, so a path below "manca"
    // makes the opening fail for certain.
    const outcome no_db =
        run(QStringLiteral(MRVPRINT_PATH),
            {QStringLiteral("-c"),
             QStringLiteral("DATABASE NAME=") + dir + QStringLiteral("/manca/x.db"),
             QStringLiteral("-o"), dir + QStringLiteral("/x.pdf"),
             dir + QStringLiteral("/fatture.MRV")});
    EXPECT_EQ(no_db.code, 1);
    // A failed print must not leave an output file that could be taken for a result.
    EXPECT_FALSE(QFileInfo::exists(dir + QStringLiteral("/x.pdf")));

    // The value 7 for -m is refused while the arguments are read, so the usage line appears and
    // the report name plays no part.
    const outcome bad = run(QStringLiteral(MRVPRINT_PATH),
                            {QStringLiteral("-m"), QStringLiteral("7"), QStringLiteral("fatture")});
    EXPECT_EQ(bad.code, 2);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("uso: mrvprint")));
}

// Names given with -s address variables: a fixed text of that name is not one, and a
// name without variable stops the print before anything is written.
TEST_F(MrvprintTest, AVariableNameMatchingNoVariableStopsThePrint) {
    // Both names must give the same message, so the existing text object DITTA is treated no
    // differently from a name found nowhere.
    for (const QString name : {QStringLiteral("DITTA"), QStringLiteral("nessuna")}) {
        const QString pdf = dir + QStringLiteral("/") + name + QStringLiteral(".pdf");
        const outcome o =
            run(QStringLiteral(MRVPRINT_PATH),
                {QStringLiteral("-c"),
                 QStringLiteral("DATABASE NAME=") + dir + QStringLiteral("/fatture.db"),
                 QStringLiteral("-s"), name + QStringLiteral("=x"), QStringLiteral("-o"), pdf,
                 dir + QStringLiteral("/fatture.MRV")});
        EXPECT_EQ(o.code, 1) << name.toStdString();
        EXPECT_TRUE(
            o.err.contains(QStringLiteral("Variabile <") + name + QStringLiteral("> non trovata")))
            << o.err.toStdString();
        // Each pass has its own PDF name, so a file found here can only come from this pass.
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
}

// With SOURCE_DATE_EPOCH the same print gives the same bytes, dated at that moment; the
// file stays valid.
TEST_F(MrvprintTest, TheSourceDateMakesTheSamePrintTheSameBytes) {
    // Empty means that no print has been read yet: the first pass fills it and the second compares
    // with it.
    QByteArray first;
    // The two output names differ on purpose, so the comparison also fails if the file name finds
    // its way into the PDF.
    for (const QString name : {QStringLiteral("a.pdf"), QStringLiteral("b.pdf")}) {
        const QString pdf = dir + QLatin1Char('/') + name;
        const outcome o = run(QStringLiteral(MRVPRINT_PATH),
                              {QStringLiteral("-c"),
                               QStringLiteral("DATABASE NAME=") + dir + QStringLiteral("/fatture.db"),
                               QStringLiteral("-o"), pdf, dir + QStringLiteral("/fatture.MRV")},
                              {QStringLiteral("SOURCE_DATE_EPOCH=1700000000")});
        ASSERT_EQ(o.code, 0) << o.err.toStdString();
        QFile file(pdf);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // 1700000000 seconds after the start of 1970 is 14 November 2023, 22:13:20 UTC. The Z
        // shows that the local time zone has no influence.
        EXPECT_TRUE(bytes.contains("/CreationDate (D:20231114221320Z)"));
        // The bytes are compared inside EXPECT_TRUE, so a failure prints the short message and not
        // two whole PDF files.
        if (first.isEmpty())
            first = bytes;
        else
            EXPECT_TRUE(bytes == first) << "two prints differ";
        // Equal bytes could still be equally broken, so qpdf checks the structure too. It ends
        // with 0 only when it finds neither errors nor warnings.
        QProcess check;
        check.start(QStringLiteral("qpdf"), {QStringLiteral("--check"), pdf});
        ASSERT_TRUE(check.waitForFinished(60000));
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
    }
}

} // namespace
} // namespace morv::test
