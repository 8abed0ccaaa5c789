/*
 * Checks how names for temporary files are handed out and how registered files are cleaned up. A
 * name is the first free number for its extension in a private folder, so tests that take names
 * must remove their files again, or later calls would get other numbers. The register is separate:
 * it collects paths from anywhere and deletes them in one go.
 */
#include "support/errors.h"
#include "support/temporary_files.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace morv {
namespace {

void touch(const QString& path, const QByteArray& content = "x") {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

TEST(TemporaryFileName, IsTheFirstFreeNameInAPrivateFolder) {
    const QString folder = temporary_folder();
    EXPECT_EQ(QFileInfo(folder).absolutePath(), QFileInfo(QDir::tempPath()).absoluteFilePath());
    // No right at all may remain for the group or for others.
    EXPECT_EQ(QFileInfo(folder).permissions() &
                  (QFile::ReadOther | QFile::WriteOther | QFile::ExeOther | QFile::ReadGroup |
                   QFile::WriteGroup | QFile::ExeGroup),
              QFile::Permissions());

    const QString first = temporary_file_name(QStringLiteral(".BMP"));
    EXPECT_EQ(first, folder + QStringLiteral("/tmp_J_1.BMP"));
    EXPECT_FALSE(QFile::exists(first)); // created to reserve it, then deleted

    touch(first);
    EXPECT_EQ(temporary_file_name(QStringLiteral(".BMP")), folder + QStringLiteral("/tmp_J_2.BMP"));
    // Numbers are counted for each extension, so the taken ".BMP" name does not matter here.
    EXPECT_EQ(temporary_file_name(QStringLiteral(".JPG")), folder + QStringLiteral("/tmp_J_1.JPG"));
    QFile::remove(first);
}

TEST(TemporaryFileName, ThirteenTakenNamesAreAnErrorAndTouchNothing) {
    const QString folder = temporary_folder();
    // Takes all thirteen numbers that are tried; the known content shows later that none was
    // overwritten.
    for (int n = 1; n <= 13; ++n)
        touch(folder + QStringLiteral("/tmp_J_%1.tmp").arg(n), "keep");
    EXPECT_THROW(temporary_file_name(QStringLiteral(".tmp")), Error);
    for (int n = 1; n <= 13; ++n) {
        QFile file(folder + QStringLiteral("/tmp_J_%1.tmp").arg(n));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("keep"));
        file.close();
        file.remove();
    }
}

TEST(RegisteredTemporaryFiles, AreDeletedTogether) {
    const QString dir = test::temp_dir();
    const QString a = dir + QStringLiteral("/pagina_1.jpg");
    const QString b = dir + QStringLiteral("/pagina_2.jpg");
    touch(a);
    touch(b);
    register_temporary_file(a);
    register_temporary_file(b);
    register_temporary_file(a);
    register_temporary_file(dir + QStringLiteral("/never_made.jpg"));
    // Four calls but three entries: a path registered twice counts once, and a file that does not
    // exist is accepted and does not disturb the deletion.
    EXPECT_EQ(registered_temporary_files().size(), 3);
    delete_registered_temporary_files();
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_FALSE(QFile::exists(b));
    EXPECT_TRUE(registered_temporary_files().isEmpty());
}

} // namespace
} // namespace morv
