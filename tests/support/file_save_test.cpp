// The one save routine: what it refuses, what it keeps, what it leaves behind.

#include "support/error_messages.h"
#include "support/file_save.h"

#include "testkit/scratch_mount.h"
#include "testkit/test_files.h"
#include "testkit/testkit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <functional>

namespace morv::test {
namespace {


// Uses lstat, so a symbolic link is described itself and not what it points to. A failed call is
// recorded but does not stop the test: the caller then gets an all-zero struct.
struct stat stat_of(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(native_path(path).constData(), &st), 0) << path;
    return st;
}

// Hidden and System are needed to see dot files, FIFOs, sockets, devices and dangling links;
// without them a leftover temporary file with a hidden name would go unnoticed. Sorting by name
// lets a listing from before a save be compared with one from after it.
QStringList listing(const QString& dir) {
    return QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Every kind of name that is not a regular file, made at path in the test's folder.
struct refused_target {
    const char* name;
    // Creates the object at path; dir is there for whatever a link has to point to. An ASSERT or a
    // skip inside it leaves only this function, not the test that called it.
    std::function<void(const QString& dir, const QString& path)> make;
    // The end of the expected message, which follows the target's name in angle brackets.
    const char* reason;
};

// Binding is what creates the name in the file system, and closing the descriptor does not remove
// it, so the socket file is still there when the save is tried.
void make_socket(const QString& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(fd, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    const QByteArray p = native_path(path);
    // Strictly less, so that at least one zero byte of the cleared struct is left to end the name.
    // A temporary folder with a very long path fails here instead of overrunning sun_path.
    ASSERT_LT(size_t(p.size()), sizeof(addr.sun_path));
    std::memcpy(addr.sun_path, p.constData(), size_t(p.size()));
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof(addr)), 0);
    ::close(fd);
}

const refused_target refused_targets[] = {
    {"Folder",
     [](const QString&, const QString& p) {
         ASSERT_TRUE(QDir().mkdir(p));
         // A file inside the folder, so the test can tell an untouched folder from one that was
         // emptied or made again.
         put_file(p + "/dentro", "non toccare");
     },
     "è una cartella"},
    {"Fifo",
     [](const QString&, const QString& p) { ASSERT_EQ(::mkfifo(native_path(p).constData(), 0644), 0); },
     "è una FIFO"},
    {"Socket", [](const QString&, const QString& p) { make_socket(p); }, "è un socket"},
    {"Device",
     [](const QString&, const QString& p) {
         // The null device's numbers, made in the test's own folder.
         if (::mknod(native_path(p).constData(), S_IFCHR | 0666, makedev(1, 3)) != 0)
             GTEST_SKIP() << "mknod not allowed";
     },
     "è un dispositivo"},
    {"DanglingLink",
     [](const QString& d, const QString& p) {
         // The link's destination is never created, so the name exists for lstat but leads
         // nowhere.
         ASSERT_EQ(::symlink(native_path(d + "/nessuno").constData(), native_path(p).constData()), 0);
     },
     "è un collegamento simbolico a un file che non esiste"},
    {"LinkToFolder",
     [](const QString& d, const QString& p) {
         ASSERT_TRUE(QDir().mkdir(d + "/cartella"));
         ASSERT_EQ(::symlink(native_path(d + "/cartella").constData(), native_path(p).constData()), 0);
     },
     "è un collegamento simbolico a una cartella"},
    {"LinkToFifo",
     [](const QString& d, const QString& p) {
         ASSERT_EQ(::mkfifo(native_path(d + "/tubo").constData(), 0644), 0);
         ASSERT_EQ(::symlink(native_path(d + "/tubo").constData(), native_path(p).constData()), 0);
     },
     "è un collegamento simbolico a una FIFO"},
};

class RefusedTarget : public ::testing::TestWithParam<refused_target> {};

// Takes a picture of the folder, tries the save, and compares: same names, same inode, same mode,
// same backup. Both save_file and check_save_target have to refuse the target.
TEST_P(RefusedTarget, IsRefusedWithTheReasonAndNothingIsTouched) {
    const QString dir = temp_dir();
    const QString target = dir + "/r.mrv";
    GetParam().make(dir, target);
    // The skip for a forbidden mknod returns only from the lambda, so the test has to stop by
    // itself; otherwise it would go on without a target.
    if (IsSkipped())
        return;
    // Written before the listing is taken, so that the old backup belongs to the state that must
    // survive.
    put_file(dir + "/r.~MR", "backup");
    const QStringList before = listing(dir);
    const struct stat st = stat_of(target);

    // The callback fails the test if it runs: the refusal has to come before any work on the
    // backup.
    const save_backup backup{dir + "/r.~MR", [] { FAIL() << "no backup step expected"; }};
    try {
        save_file(target, "nuovo", &backup);
        FAIL() << "saved over " << GetParam().name;
    } catch (const save_failure& e) {
        // For the FIFO case, for example, the whole text is the target in angle brackets, a blank
        // and "è una FIFO".
        EXPECT_EQ(e.text(), "<" + target + "> " + QString::fromUtf8(GetParam().reason));
    }
    EXPECT_THROW(check_save_target(target), save_failure);
    EXPECT_EQ(listing(dir), before);
    const struct stat after = stat_of(target);
    // An equal inode and mode show that the name still stands for the same object of the same
    // type. For the link cases this is the link itself, because stat_of does not follow it.
    EXPECT_EQ(after.st_ino, st.st_ino);
    EXPECT_EQ(after.st_mode, st.st_mode);
    EXPECT_EQ(bytes_or_missing(dir + "/r.~MR"), "backup");
    // isDir follows links, so LinkToFolder would pass it too; its folder has no file "dentro",
    // hence the second condition.
    if (QFileInfo(target).isDir() && !QFileInfo(target).isSymLink())
        EXPECT_EQ(bytes_or_missing(target + "/dentro"), "non toccare");
}

INSTANTIATE_TEST_SUITE_P(Kinds, RefusedTarget, ::testing::ValuesIn(refused_targets),
                         [](const auto& info) { return std::string(info.param.name); });

// The link and the real file lie in different folders, which shows where each result ends up: the
// new text in the real file, the backup at the path that was asked for, beside the link.
TEST(FileSave, ALinkToARegularFileIsSavedThroughAndStaysALink) {
    const QString dir = temp_dir();
    QDir().mkdir(dir + "/reale");
    put_file(dir + "/reale/r.mrv", "vecchio");
    ASSERT_EQ(
        ::symlink(native_path(dir + "/reale/r.mrv").constData(), native_path(dir + "/r.mrv").constData()), 0);
    const save_backup backup{dir + "/r.~MR", {}};
    save_file(dir + "/r.mrv", "nuovo", &backup);
    EXPECT_TRUE(QFileInfo(dir + "/r.mrv").isSymLink());
    EXPECT_EQ(bytes_or_missing(dir + "/reale/r.mrv"), "nuovo");
    EXPECT_EQ(bytes_or_missing(dir + "/r.~MR"), "vecchio");
    // The backup has to hold the old content itself. A link to the real file would show the new
    // text after the save.
    EXPECT_FALSE(QFileInfo(dir + "/r.~MR").isSymLink());
    // No temporary file may stay beside the real file either.
    EXPECT_EQ(listing(dir + "/reale"), QStringList{"r.mrv"});
}

// With the backup's name equal to the target's, a backup step would act on the very file being
// saved. The save must skip that step, not call the callback, and still write the new text.
TEST(FileSave, ABackupNamedLikeTheTargetIsNotMadeAndNothingIsDeleted) {
    const QString dir = temp_dir();
    put_file(dir + "/r.~MR", "vecchio");
    bool asked = false;
    const save_backup backup{dir + "/r.~MR", [&] { asked = true; }};
    save_file(dir + "/r.~MR", "nuovo", &backup);
    EXPECT_EQ(bytes_or_missing(dir + "/r.~MR"), "nuovo");
    EXPECT_FALSE(asked);
    EXPECT_EQ(listing(dir), QStringList{"r.~MR"});
    // The same file under another spelling of its name.
    save_file(dir + "/r.~MR", "ancora", &backup);
    // The extra "./" makes the two strings differ while both lead to one file, so comparing the
    // names as text would not be enough.
    const save_backup same{dir + "/./r.~MR", [&] { asked = true; }};
    save_file(dir + "/r.~MR", "terzo", &same);
    EXPECT_EQ(bytes_or_missing(dir + "/r.~MR"), "terzo");
    EXPECT_FALSE(asked);
    EXPECT_EQ(listing(dir), QStringList{"r.~MR"});
}

TEST(FileSave, TheBackupIsAHardLinkToTheOldFile) {
    const QString dir = temp_dir();
    put_file(dir + "/r.mrv", "vecchio");
    // Read before the save, since afterwards the name belongs to another inode.
    const ino_t old_inode = stat_of(dir + "/r.mrv").st_ino;
    const save_backup backup{dir + "/r.~MR", {}};
    save_file(dir + "/r.mrv", "nuovo", &backup);
    EXPECT_EQ(stat_of(dir + "/r.~MR").st_ino, old_inode);
    // The new text sits in a new file that took over the name. Writing into the old inode would
    // have changed the backup too, as both names would share it.
    EXPECT_NE(stat_of(dir + "/r.mrv").st_ino, old_inode);
    EXPECT_EQ(bytes_or_missing(dir + "/r.~MR"), "vecchio");
    EXPECT_EQ(listing(dir), QStringList({"r.mrv", "r.~MR"}));
}

TEST(FileSave, TheBackupIsACopyWhereLinksFail) {
    const QString dir = temp_dir();
    scratch_mount other;
    MORV_SKIP_WITHOUT_MOUNT(other);
    put_file(dir + "/r.mrv", "vecchio");
    // A mode chosen by the test, so that the check below shows the copy took it over from the old
    // file.
    ASSERT_EQ(::chmod(native_path(dir + "/r.mrv").constData(), 0640), 0);
    // Another file system: no hard link can reach it.
    const save_backup backup{other.file("r.~MR"), {}};
    save_file(dir + "/r.mrv", "nuovo", &backup);
    EXPECT_EQ(bytes_or_missing(other.file("r.~MR")), "vecchio");
    // The mask drops the file type bits and keeps the permissions with the setuid, setgid and
    // sticky bits.
    EXPECT_EQ(stat_of(other.file("r.~MR")).st_mode & 07777, 0640u);
    EXPECT_EQ(bytes_or_missing(dir + "/r.mrv"), "nuovo");
    EXPECT_EQ(listing(other.path()), QStringList{"r.~MR"});
}

TEST(FileSave, KeepsPermissionBitsOwnerAndGroup) {
    const QString dir = temp_dir();
    put_file(dir + "/r.mrv", "vecchio");
    // Others may read but the group may not, a mode that the usual umask values do not give to a
    // new file.
    ASSERT_EQ(::chmod(native_path(dir + "/r.mrv").constData(), 0604), 0);
    // Changing the owner needs privileges, so an ordinary user skips the test here, before
    // anything is saved.
    if (::chown(native_path(dir + "/r.mrv").constData(), 4321, 4322) != 0)
        GTEST_SKIP() << "chown needs the super-user";
    save_file(dir + "/r.mrv", "nuovo");
    const struct stat st = stat_of(dir + "/r.mrv");
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
}

TEST(FileSave, ANewFileGetsTheModeOfTheUmask) {
    const QString dir = temp_dir();
    // A new file starts from 0666, and 0666 without the bits of 027 is 0640. The umask belongs to
    // the whole process, so the old value is put back before the check.
    const mode_t previous = ::umask(027);
    save_file(dir + "/nuovo.mrv", "nuovo");
    ::umask(previous);
    EXPECT_EQ(stat_of(dir + "/nuovo.mrv").st_mode & 07777, 0640u);
}

TEST(FileSave, AFullDiskLeavesTheOldFileAndItsBackupAndNoTemporaryFile) {
    scratch_mount disk;
    MORV_SKIP_WITHOUT_MOUNT(disk);
    put_file(disk.file("r.mrv"), "vecchio");
    put_file(disk.file("r.~MR"), "backup");
    // Both files have to exist before the disk is filled, as there would be no room for them
    // later.
    disk.fill();
    const QStringList before = listing(disk.path());
    const save_backup backup{disk.file("r.~MR"), {}};
    try {
        // The data is far larger than the old content, so the save needs space that the full disk
        // does not have.
        save_file(disk.file("r.mrv"), QByteArray(64 * 1024, 'n'), &backup);
        FAIL() << "saved on a full disk";
    } catch (const save_failure& e) {
        EXPECT_EQ(e.text(), "Impossibile scrivere <" + disk.file("r.mrv") +
                                ">: " + system_error_text(ENOSPC));
    }
    EXPECT_EQ(bytes_or_missing(disk.file("r.mrv")), "vecchio");
    EXPECT_EQ(bytes_or_missing(disk.file("r.~MR")), "backup");
    // The same names as before means that the unfinished temporary file was removed.
    EXPECT_EQ(listing(disk.path()), before);
}

TEST(FileSave, AFailingLastStepPutsTheOldBackupBack) {
    const QString dir = temp_dir();
    put_file(dir + "/r.mrv", "vecchio");
    put_file(dir + "/r.~MR", "backup");
    // The content that shows through the target's name while the mount is in place.
    put_file(dir + "/altro", "montato");
    // A file mounted over the target: everything works up to the rename, which the
    // system refuses (the name is busy).
    if (::mount(native_path(dir + "/altro").constData(), native_path(dir + "/r.mrv").constData(), nullptr,
                MS_BIND, nullptr) != 0)
        GTEST_SKIP() << "cannot bind-mount (not root?)";
    const QStringList before = listing(dir);
    const save_backup backup{dir + "/r.~MR", {}};
    try {
        save_file(dir + "/r.mrv", "nuovo", &backup);
        // Not FAIL, which would return at once and leave the mount behind; the test has to reach
        // the unmount below.
        ADD_FAILURE() << "saved over a busy name";
    } catch (const save_failure& e) {
        EXPECT_EQ(e.text(),
                  "Impossibile scrivere <" + dir + "/r.mrv>: " + system_error_text(EBUSY));
    }
    // The save got as far as its last step, so the backup name may already have been given to the
    // old file; the earlier backup has to be back under it.
    EXPECT_EQ(bytes_or_missing(dir + "/r.~MR"), "backup");
    EXPECT_EQ(listing(dir), before);
    ::umount2(native_path(dir + "/r.mrv").constData(), MNT_DETACH);
    // Readable only after the unmount: until then this name shows "montato".
    EXPECT_EQ(bytes_or_missing(dir + "/r.mrv"), "vecchio");
}

// The folder "manca" is never made. The save must not create it, but report the system's ENOENT in
// the usual message.
TEST(FileSave, AMissingFolderIsTheSystemsReason) {
    const QString target = temp_dir() + "/manca/r.mrv";
    try {
        save_file(target, "x");
        FAIL();
    } catch (const save_failure& e) {
        EXPECT_EQ(e.text(), "Impossibile scrivere <" + target + ">: " + system_error_text(ENOENT));
    }
}

} // namespace
} // namespace morv::test
