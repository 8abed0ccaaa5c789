// The built-in PDF printer and the system spooler that lists it after the CUPS queues.

#include "spooler_test_server.h"

#include "platform/printer_port.h"
#include "platform/spooler.h"
#include "platform/spooler_builtin_pdf.h"
#include "support/errors.h"
#include "testkit/testkit.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace morv {
namespace {

// Writes to a fixed name, so a second call with the same folder replaces the first document. The
// file is closed when the function returns, which makes the data ready for the job that reads it.
QString write_file(const QString& folder, const QByteArray& data) {
    const QString path = folder + QStringLiteral("/source.pdf");
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(data);
    return path;
}

// Gives an empty array when the file cannot be opened, which then fails the comparison with the
// expected bytes.
QByteArray read_file(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

TEST(BuiltinPdfPrinter, OffersA4LetterTwoResolutionsAndTwoTrays) {
    const DestinationInfo info = builtin_pdf_info();
    EXPECT_EQ(info.name, QStringLiteral("Morvane PDF"));
    ASSERT_EQ(info.media.size(), 2);
    EXPECT_EQ(info.media[0].name, QStringLiteral("iso_a4_210x297mm"));
    EXPECT_EQ(info.media[1].name, QStringLiteral("na_letter_8.5x11in"));
    EXPECT_EQ(info.resolutions, (QList<SpoolerResolution>{{300, 300}, {600, 600}}));
    ASSERT_EQ(info.trays.size(), 2);
    // Defaults are positions in the lists above, so 0 stands for A4 and for the first tray.
    EXPECT_EQ(info.default_media, 0);
    EXPECT_EQ(info.default_tray, 0);
}

TEST(BuiltinPdfPrinter, FileNamesAreSafe) {
    // Separators, reserved characters and line breaks each become an underscore, and leading dots
    // are dropped: "../../etc/passwd" turns into ".._.._etc_passwd" and then "_.._etc_passwd". A
    // title with nothing left gets the fixed name, and an existing .PDF ending is replaced, not
    // doubled.
    const struct {
        const char* title;
        const char* file;
    } cases[] = {
        {"Fattura 12", "Fattura 12.pdf"},
        {"../../etc/passwd", "_.._etc_passwd.pdf"},
        {"a/b\\c:d*e?f\"g<h>i|j", "a_b_c_d_e_f_g_h_i_j.pdf"},
        {"", "documento.pdf"},
        {"   ", "documento.pdf"},
        {"..", "documento.pdf"},
        {"report.PDF", "report.pdf"},
        {"riga\nnuova", "riga_nuova.pdf"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pdf_file_name_for_title(QString::fromUtf8(c.title)), QString::fromUtf8(c.file))
            << c.title;
}

TEST(BuiltinPdfPrinter, FolderComesFromTheEnvironmentThenTheCaller) {
    test::SpoolerEnv env;
    // The variable wins even though the caller names a folder of its own.
    env.set("MORVANE_PDF_DIR", QStringLiteral("/tmp/da-ambiente"));
    EXPECT_EQ(builtin_pdf_folder(QStringLiteral("/tmp/chiamante")),
              QStringLiteral("/tmp/da-ambiente"));
    env.unset("MORVANE_PDF_DIR");
    // With the variable gone the caller's folder counts, its backslashes turned into slashes. An
    // empty one falls back to a default folder that ends in /PDF.
    EXPECT_EQ(builtin_pdf_folder(QStringLiteral("c:\\export")), QStringLiteral("c:/export"));
    EXPECT_TRUE(builtin_pdf_folder(QString()).endsWith(QLatin1String("/PDF")));
}

TEST(BuiltinPdfPrinter, JobWritesTheDocumentUnderItsTitleWithoutOverwriting) {
    QTemporaryDir source;
    QTemporaryDir target;
    test::SpoolerEnv env;
    // A value inherited from outside would override the output folder set below.
    env.unset("MORVANE_PDF_DIR");
    JobOptions options;
    // This folder does not exist yet, so submitting the job has to create it.
    options.output_folder = target.path() + QStringLiteral("/nuova");
    const QString pdf = write_file(source.path(), "%PDF-1.4 primo");

    auto first = make_builtin_pdf_job(QStringLiteral("Fattura"), options);
    first->submit(pdf);
    EXPECT_EQ(first->output_file(), options.output_folder + QStringLiteral("/Fattura.pdf"));
    auto second = make_builtin_pdf_job(QStringLiteral("Fattura"), options);
    // The source is rewritten under the same path before the second job reads it. The first output
    // must still hold the old bytes, so a job has to make its own copy; the taken name leads to
    // the suffix (2).
    second->submit(write_file(source.path(), "%PDF-1.4 secondo"));
    EXPECT_EQ(second->output_file(), options.output_folder + QStringLiteral("/Fattura (2).pdf"));
    EXPECT_EQ(read_file(first->output_file()), QByteArray("%PDF-1.4 primo"));
    EXPECT_EQ(read_file(second->output_file()), QByteArray("%PDF-1.4 secondo"));
}

TEST(BuiltinPdfPrinter, UnwritableFolderIsAnError) {
    QTemporaryDir source;
    QTemporaryDir target;
    // A file where the folder should be.
    QFile blocker(target.path() + QStringLiteral("/occupato"));
    blocker.open(QIODevice::WriteOnly);
    blocker.close();
    test::SpoolerEnv env;
    env.set("MORVANE_PDF_DIR", blocker.fileName());
    // Creating the job must succeed even though the folder is unusable; the error belongs to
    // submit, when the document is written.
    auto job = make_builtin_pdf_job(QStringLiteral("x"), JobOptions{});
    EXPECT_THROW(job->submit(write_file(source.path(), "%PDF")), Error);
}

// Points CUPS at a socket that does not exist, so that no queue of the machine shows up and the
// lists hold the built-in printer or nothing.
class SystemSpoolerTest : public ::testing::Test {
protected:
    void SetUp() override {
        env_.set("CUPS_SERVER", folder_.path() + QStringLiteral("/nobody.sock"));
    }
    QTemporaryDir folder_;
    test::SpoolerEnv env_;
};

TEST_F(SystemSpoolerTest, BuiltinPrinterIsListedAndIsTheDefaultWithoutCups) {
    env_.unset("MORVANE_PDF_PRINTER");
    auto spooler = make_system_spooler();
    EXPECT_EQ(spooler->destinations(), QStringList{QStringLiteral("Morvane PDF")});
    EXPECT_EQ(spooler->default_destination(), QStringLiteral("Morvane PDF"));
    // The lookup ignores case: the printer is listed as "Morvane PDF".
    EXPECT_EQ(spooler->info(QStringLiteral("morvane pdf")).trays.size(), 2);
}

TEST_F(SystemSpoolerTest, MorvanePdfPrinterZeroRemovesIt) {
    // The value 0 takes the printer out of the list, the default and the lookup alike, so asking
    // for it by name becomes an error.
    env_.set("MORVANE_PDF_PRINTER", QStringLiteral("0"));
    auto spooler = make_system_spooler();
    EXPECT_TRUE(spooler->destinations().isEmpty());
    EXPECT_TRUE(spooler->default_destination().isEmpty());
    EXPECT_THROW(spooler->info(QStringLiteral("Morvane PDF")), Error);
}

TEST(SystemSpoolerWithCups, BuiltinPrinterComesLastAndCupsKeepsItsDefault) {
    test::CupsTestServer server;
    ASSERT_TRUE(server.ok()) << server.why().toStdString();
    ASSERT_TRUE(server.add_queue(QStringLiteral("trays"), QStringLiteral("file:///dev/null"),
                                 test::printer_fixture(QStringLiteral("two_trays.ppd"))));
    // The address of the private server must be set before the spooler is made and asked for its
    // printers.
    test::SpoolerEnv env;
    env.set("CUPS_SERVER", server.socket());
    env.unset("MORVANE_PDF_PRINTER");
    auto spooler = make_system_spooler();
    EXPECT_EQ(spooler->destinations(),
              (QStringList{QStringLiteral("trays"), QStringLiteral("Morvane PDF")}));
    // No CUPS default: the built-in printer stands in.
    EXPECT_EQ(spooler->default_destination(), QStringLiteral("Morvane PDF"));
    ASSERT_TRUE(server.set_default(QStringLiteral("trays")));
    // A new spooler is made after the change, so the check does not depend on whether the earlier
    // one would notice it. A CUPS default takes precedence over the built-in printer.
    EXPECT_EQ(make_system_spooler()->default_destination(), QStringLiteral("trays"));
}

} // namespace
} // namespace morv
