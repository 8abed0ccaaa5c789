// mrvprint -o FILE: the previous file survives any failure, an odd FILE is refused before
// printing, a new file gets the umask's mode; without -o the PDF's place is told.

#include "mrvprint_fixture.h"
#include "print_testing.h"

#include "support/error_messages.h"
#include "testkit/scratch_mount.h"
#include "testkit/test_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace morv::test {
namespace {

// Runs the print host with different targets for -o and checks what is left on disk, not just the
// exit code. The fixture makes the demo database and report in dir, print_to() prints them to a
// path, and the tests compare bytes, modes and folder contents before and after. The folder
// listing takes in hidden and system entries, because a leftover temporary file may be hidden and
// QDir counts FIFOs and broken links as system entries. It is sorted by name, so two listings can
// be compared directly.
QStringList listing(const QString& dir) {
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

class MrvprintPdfTest : public MrvprintTest {
protected:
    // The demo report printed into pdf; with_database false makes the print fail.
    outcome print_to(const QString& pdf, bool with_database = true) {
        // The failing path points into a folder that is not there, so the host's arguments are
        // valid and the failure comes from the database.
        const QString db = with_database ? dir + "/fatture.db" : dir + "/manca/x.db";
        return run(MRVPRINT_PATH, {"-c", "DATABASE NAME=" + db, "-o", pdf, dir + "/fatture.MRV"});
    }
};

TEST_F(MrvprintPdfTest, ThePreviousPdfIsReplacedOnlyByADonePrintAndKeepsItsMode) {
    // A folder of its own keeps the demo database and report out of the listing checked at the
    // end.
    const QString out = dir + "/out";
    ASSERT_TRUE(QDir().mkpath(out));
    put_file(out + "/x.pdf", "vecchio");
    // 0604 is a mode that the common umasks do not produce (022 would give 0644), so finding it
    // afterwards shows it was carried over from the old file.
    ASSERT_EQ(::chmod(native_path(out + "/x.pdf").constData(), 0604), 0);

    const outcome failed = print_to(out + "/x.pdf", false);
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(bytes_or_missing(out + "/x.pdf"), "vecchio");

    const outcome done = print_to(out + "/x.pdf");
    ASSERT_EQ(done.code, 0) << done.err;
    EXPECT_GE(pdfinfo(out + "/x.pdf").pages, 2);
    struct stat st {};
    ASSERT_EQ(::stat(native_path(out + "/x.pdf").constData(), &st), 0);
    // The mask drops the file type bits and keeps the permissions with the setuid, setgid and
    // sticky bits.
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    // No temporary file is left beside it.
    EXPECT_EQ(listing(out), QStringList{"x.pdf"});
}

TEST_F(MrvprintPdfTest, ANewPdfGetsTheUmasksMode) {
    // The host inherits this umask: 0666 without the bits of 027 is 0640. It is put back before
    // the first assertion, which could leave the test early.
    const mode_t previous = ::umask(027);
    const outcome done = print_to(dir + "/nuovo.pdf");
    ::umask(previous);
    ASSERT_EQ(done.code, 0) << done.err;
    struct stat st {};
    ASSERT_EQ(::stat(native_path(dir + "/nuovo.pdf").constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

// make creates the odd target at path, with dir as its folder; reason is the text expected right
// after the path in the message.
struct refused_pdf {
    const char* name;
    std::function<void(const QString& dir, const QString& path)> make;
    const char* reason;
};

const refused_pdf refused_pdfs[] = {
    {"Folder",
     [](const QString&, const QString& p) {
         ASSERT_TRUE(QDir().mkpath(p));
         put_file(p + "/dentro", "non toccare");
     },
     "è una cartella"},
    {"Fifo",
     [](const QString&, const QString& p) {
         // Opening a FIFO for writing normally waits for a reader, so the host has to recognise it
         // before it opens it.
         ASSERT_EQ(::mkfifo(native_path(p).constData(), 0644), 0);
     },
     "è una FIFO"},
    {"DanglingLink",
     [](const QString& d, const QString& p) {
         // The link's target would lie in the same folder, so a PDF written through the link would
         // show up in the listing as nessuno.pdf.
         ASSERT_EQ(
             ::symlink(native_path(d + "/nessuno.pdf").constData(), native_path(p).constData()), 0);
     },
     "è un collegamento simbolico a un file che non esiste"},
};

class MrvprintRefusedTarget : public MrvprintPdfTest,
                              public ::testing::WithParamInterface<refused_pdf> {};

TEST_P(MrvprintRefusedTarget, IsRefusedBeforePrintingAndStays) {
    const QString out = dir + "/out";
    ASSERT_TRUE(QDir().mkpath(out));
    const QString pdf = out + "/x.pdf";
    GetParam().make(out, pdf);
    const QStringList before = listing(out);
    struct stat st {};
    // lstat looks at the entry itself; stat would follow the dangling link and fail.
    ASSERT_EQ(::lstat(native_path(pdf).constData(), &st), 0);

    const outcome o = print_to(pdf);
    EXPECT_EQ(o.code, 1);
    EXPECT_TRUE(o.err.contains("Salvataggio fallito: <" + pdf + "> " +
                               QString::fromUtf8(GetParam().reason)))
        << o.err;
    EXPECT_EQ(listing(out), before);
    struct stat after {};
    ASSERT_EQ(::lstat(native_path(pdf).constData(), &after), 0);
    // The same inode and mode show that the entry was left in place and not replaced by another of
    // the same name.
    EXPECT_EQ(after.st_ino, st.st_ino);
    EXPECT_EQ(after.st_mode, st.st_mode);
}

INSTANTIATE_TEST_SUITE_P(Kinds, MrvprintRefusedTarget, ::testing::ValuesIn(refused_pdfs),
                         [](const auto& info) { return std::string(info.param.name); });

// A slip of "-o" onto the report itself, or a link to it, would leave a PDF in its place.
TEST_F(MrvprintPdfTest, TheReportItselfIsRefusedAsTheOutput) {
    const QString report = dir + "/fatture.MRV";
    const QByteArray before = bytes_or_missing(report);
    const QString link = dir + "/collegamento.pdf";
    ASSERT_EQ(::symlink(native_path(report).constData(), native_path(link).constData()), 0);
    // The second round reaches the report through the link, so comparing the path names alone
    // would not be enough. The message still names the path as it was given.
    for (const QString& pdf : {report, link}) {
        const outcome o = print_to(pdf);
        EXPECT_EQ(o.code, 1);
        EXPECT_TRUE(o.err.contains("Salvataggio fallito: <" + pdf + "> è il report da stampare"))
            << o.err;
        EXPECT_EQ(bytes_or_missing(report), before);
    }
}

TEST_F(MrvprintPdfTest, AFolderThatDoesNotExistIsRefusedBeforeThePrint) {
    const QString pdf = dir + "/manca/fatture.pdf";
    const outcome o = print_to(pdf);
    EXPECT_EQ(o.code, 1);
    EXPECT_TRUE(
        o.err.contains("Salvataggio fallito: <" + pdf + "> è in una cartella che non esiste"))
        << o.err;
    // The host must not create the folder on its own either.
    EXPECT_FALSE(QFileInfo::exists(dir + "/manca"));
}

TEST_F(MrvprintPdfTest, AFullDiskKeepsThePreviousPdf) {
    scratch_mount disk;
    MORV_SKIP_WITHOUT_MOUNT(disk);
    // Written before the disk is filled, while there is still room for it.
    put_file(disk.file("x.pdf"), "vecchio");
    disk.fill();
    const outcome o = print_to(disk.file("x.pdf"));
    EXPECT_EQ(o.code, 1);
    EXPECT_TRUE(o.err.contains("Salvataggio fallito: Impossibile scrivere <" + disk.file("x.pdf") +
                               ">: " + system_error_text(ENOSPC)))
        << o.err;
    EXPECT_EQ(bytes_or_missing(disk.file("x.pdf")), "vecchio");
    // filler is what fill() left behind; no partly written PDF stands beside it.
    EXPECT_EQ(listing(disk.path()), QStringList({"filler", "x.pdf"}));
}

TEST_F(MrvprintPdfTest, AReadOnlyFolderKeepsThePreviousPdf) {
    scratch_mount disk;
    MORV_SKIP_WITHOUT_MOUNT(disk);
    put_file(disk.file("x.pdf"), "vecchio");
    // The old PDF has to be in place first, since nothing can be written after this.
    ASSERT_TRUE(disk.make_read_only());
    const outcome o = print_to(disk.file("x.pdf"));
    EXPECT_EQ(o.code, 1);
    EXPECT_TRUE(o.err.contains("Salvataggio fallito: Impossibile scrivere <" + disk.file("x.pdf") +
                               ">: " + system_error_text(EROFS)))
        << o.err;
    EXPECT_EQ(bytes_or_missing(disk.file("x.pdf")), "vecchio");
    EXPECT_EQ(listing(disk.path()), QStringList{"x.pdf"});
}

TEST_F(MrvprintPdfTest, WithoutAnOutputFileItSaysWhereThePdfWasWritten) {
    const QString folder = dir + "/pdf";
    // Uses run() directly because print_to() passes -o. The folder comes from the environment, and
    // the file name is chosen by the host, so the test reads it from the folder.
    const outcome o = run(
        MRVPRINT_PATH,
        {"-c", "DATABASE NAME=" + dir + "/fatture.db", "-d", "Morvane PDF", dir + "/fatture.MRV"},
        {"MORVANE_PDF_DIR=" + folder});
    ASSERT_EQ(o.code, 0) << o.err;
    const QStringList written = QDir(folder).entryList({"*.pdf"}, QDir::Files);
    ASSERT_EQ(written.size(), 1) << o.err;
    EXPECT_TRUE(o.err.contains("PDF scritto in " + folder + "/" + written.front())) << o.err;
}

} // namespace
} // namespace morv::test
