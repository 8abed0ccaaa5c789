/*
 * Checks how a file name, possibly in Windows form, is turned into a path and looked up in a list
 * of folders separated by semicolons. The first tests cover the conversion and the extension
 * alone; the others build real folders and files and ask for the path that wins. Together they fix
 * the order of the search: the name's own folder, then the folders of the list in turn, then the
 * current folder.
 */
#include "support/path_lookup.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

namespace morv {
namespace {

// Creates missing parent folders first, because opening a file for writing does not make them. The
// path must contain a slash.
void touch(const QString& path) {
    QDir().mkpath(path.left(path.lastIndexOf(QLatin1Char('/'))));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

// Turns an absolute Unix path into a drive path with backslashes, so the same temporary folder can
// be passed in the form the look-up has to convert back.
QString windows_form(const QString& path) {
    return QStringLiteral("C:") + QString(path).replace(QLatin1Char('/'), QLatin1Char('\\'));
}

// The drive letter is dropped and not mapped to a folder: "d:fattura.mrv" becomes a plain relative
// name.
TEST(PathLookup, ConvertsWindowsNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\reports\\fattura.mrv", "/reports/fattura.mrv"},
        {"sub\\fattura.mrv", "sub/fattura.mrv"},
        {"d:fattura.mrv", "fattura.mrv"},
        {"/home/a/b.mrv", "/home/a/b.mrv"},
    };
    for (const auto& [name, path] : cases)
        EXPECT_EQ(from_windows_path(QString::fromUtf8(name)), QString::fromUtf8(path));
}

// ".txt" is replaced but ".2024" is kept and extended, so not everything after a dot counts as an
// extension. A dot in a folder name does not count either.
TEST(PathLookup, SetsTheExtension) {
    const std::pair<const char*, const char*> cases[] = {
        {"Fatture", "Fatture.mrv"},         {"Fatture.txt", "Fatture.mrv"},
        {"Fatture.", "Fatture.mrv"},        {"Fatture.2024", "Fatture.2024.mrv"},
        {"a.b/Fatture", "a.b/Fatture.mrv"},
    };
    for (const auto& [name, result] : cases)
        EXPECT_EQ(with_extension(QString::fromUtf8(name), QStringLiteral(".mrv")),
                  QString::fromUtf8(result));
    // With no extension asked for, the name keeps the one it has.
    EXPECT_EQ(with_extension(QStringLiteral("a.txt"), QString()), QStringLiteral("a.txt"));
}

// The look-up ends with the current folder: every test runs in an empty folder of its
// own, so that what lies where the suite was started changes nothing.
class FindOnPathList : public ::testing::Test {
protected:
    void SetUp() override {
        root = test::temp_dir();
        a = root + QStringLiteral("/A");
        b = root + QStringLiteral("/B");
        QDir().mkpath(a);
        QDir().mkpath(b);
        // Saved before the change below, so that TearDown can return to it.
        previous = QDir::currentPath();
        const QString empty = root + QStringLiteral("/empty");
        QDir().mkpath(empty);
        ASSERT_TRUE(QDir::setCurrent(empty));
    }
    // The current folder belongs to the whole process, so later tests would inherit it if it were
    // not put back.
    void TearDown() override { QDir::setCurrent(previous); }
    QString root, a, b, previous;
};

TEST_F(FindOnPathList, TakesTheFirstFolderThatHoldsTheFile) {
    touch(b + QStringLiteral("/Fatture.mrv"));
    const QString list = windows_form(a) + QLatin1Char(';') + windows_form(b);
    EXPECT_EQ(find_file_on_path_list(QStringLiteral("Fatture"), list, QStringLiteral(".mrv")),
              b + QStringLiteral("/Fatture.mrv"));
    // The same call now gives another answer: A comes before B in the list and holds the file too.
    touch(a + QStringLiteral("/Fatture.mrv"));
    EXPECT_EQ(find_file_on_path_list(QStringLiteral("Fatture"), list, QStringLiteral(".mrv")),
              a + QStringLiteral("/Fatture.mrv"));
    EXPECT_EQ(find_file_on_path_list(QStringLiteral("Altro"), list, QStringLiteral(".mrv")),
              QString());
}

TEST_F(FindOnPathList, ReadsBackslashNamesAndTriesTheBareName) {
    touch(b + QStringLiteral("/sub/etichette.mrv"));
    touch(a + QStringLiteral("/logo.bmp"));
    // One folder ends with a slash and the other does not; the expected path shows that no double
    // slash results.
    const QString list = a + QLatin1Char(';') + b + QLatin1Char('/');
    EXPECT_EQ(find_file_on_path_list(QStringLiteral("sub\\etichette.mrv"), list),
              b + QStringLiteral("/sub/etichette.mrv"));
    // A folder part that is not under any folder of the list: the bare name still is.
    EXPECT_EQ(find_file_on_path_list(QStringLiteral("C:\\immagini\\logo.bmp"), list),
              a + QStringLiteral("/logo.bmp"));
}

// The name carries a full path but no extension, so the extension has to be added before its own
// folder is checked. The file in A is there to lose.
TEST_F(FindOnPathList, ANameWithItsOwnFolderWinsWhenItExists) {
    touch(root + QStringLiteral("/own/Fatture.mrv"));
    touch(a + QStringLiteral("/Fatture.mrv"));
    EXPECT_EQ(find_file_on_path_list(windows_form(root + QStringLiteral("/own/Fatture")), a,
                                     QStringLiteral(".mrv")),
              root + QStringLiteral("/own/Fatture.mrv"));
}

TEST_F(FindOnPathList, MatchesCaseInsensitivelyAfterTheExactName) {
    touch(a + QStringLiteral("/FATTURE.MRV"));
    EXPECT_EQ(find_file_on_path_list(QStringLiteral("fatture"), a, QStringLiteral(".mrv")),
              a + QStringLiteral("/FATTURE.MRV"));
    // Now both spellings exist side by side, which needs a case-sensitive file system, and the
    // exact one has to win.
    touch(a + QStringLiteral("/fatture.mrv"));
    EXPECT_EQ(find_file_on_path_list(QStringLiteral("fatture"), a, QStringLiteral(".mrv")),
              a + QStringLiteral("/fatture.mrv"));
    // Only the file name is case-blind, not the folders.
    EXPECT_EQ(existing_file(root + QStringLiteral("/a/fatture.mrv")), QString());
}

TEST_F(FindOnPathList, FinallyTriesTheCurrentFolder) {
    touch(root + QStringLiteral("/Qui.mrv"));
    ASSERT_TRUE(QDir::setCurrent(root));
    // The answer is relative and spelled as on disk, "Qui.mrv", although "qui" was asked for.
    EXPECT_EQ(find_file_on_path_list(QStringLiteral("qui"), a, QStringLiteral(".mrv")),
              QStringLiteral("Qui.mrv"));
}

TEST_F(FindOnPathList, AFolderIsNotAFile) {
    // A folder with exactly the wanted name, so a test for mere existence would wrongly accept it.
    QDir().mkpath(a + QStringLiteral("/Fatture.mrv"));
    EXPECT_EQ(find_file_on_path_list(QStringLiteral("Fatture"), a, QStringLiteral(".mrv")),
              QString());
}

} // namespace
} // namespace morv
