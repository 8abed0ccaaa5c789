// The settings the engine writes ("MORVANE.INI" with the label queue, the settings store)
// go through the one save routine: a link stays a link, mode and owner are kept, a
// non-regular name is refused, and a full disk leaves the old file.

#include "platform/ini_file.h"
#include "platform/settings_store.h"
#include "support/config_folder.h"
#include "support/errors.h"

#include "testkit/scratch_mount.h"
#include "testkit/test_files.h"
#include "testkit/testkit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace morv::test {
namespace {



struct settings_writer {
    const char* name;
    const char* file; // in the configuration folder
    std::function<void(const QString& value)> write;
};

const settings_writer writers[] = {
    {"MorvaneIni", "MORVANE.INI",
     [](const QString& v) { morvane_ini().write_string("etichette", "etichette stampate", v); }},
    {"SettingsStore", "registry.ini",
     [](const QString& v) { write_registry_string(QString(), "opzioni", "valore", v); }},
};

class SettingsSave : public ::testing::TestWithParam<settings_writer> {
protected:
    QString file() const { return config_file(QString::fromUtf8(GetParam().file)); }
};

TEST_P(SettingsSave, ALinkStaysALinkAndModeAndOwnerAreKept) {
    GetParam().write("primo");
    const QString real = temp_dir() + "/reale.ini";
    ASSERT_TRUE(QFile::rename(file(), real));
    ASSERT_EQ(::symlink(native_path(real).constData(), native_path(file()).constData()), 0);
    ASSERT_EQ(::chmod(native_path(real).constData(), 0604), 0);
    if (::chown(native_path(real).constData(), 4321, 4322) != 0)
        GTEST_SKIP() << "chown needs the super-user";

    GetParam().write("secondo");
    EXPECT_TRUE(QFileInfo(file()).isSymLink());
    EXPECT_TRUE(file_bytes(real).contains("secondo")) << file_bytes(real).constData();
    struct stat st {};
    ASSERT_EQ(::stat(native_path(real).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
    EXPECT_EQ(st.st_uid, 4321u);
    EXPECT_EQ(st.st_gid, 4322u);
}

TEST_P(SettingsSave, AFifoUnderTheNameIsRefusedAndStays) {
    QDir().mkpath(QFileInfo(file()).absolutePath());
    ASSERT_EQ(::mkfifo(native_path(file()).constData(), 0644), 0);
    // Opening a FIFO to read it would wait for a writer: only the check may look at it.
    EXPECT_THROW(GetParam().write("x"), Error);
    struct stat st {};
    ASSERT_EQ(::lstat(native_path(file()).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_P(SettingsSave, AFullDiskLeavesTheOldSettings) {
    scratch_mount disk;
    MORV_SKIP_WITHOUT_MOUNT(disk);
    GetParam().write("primo");
    const QByteArray before = file_bytes(file());
    ASSERT_TRUE(QFile::copy(file(), disk.file("settings.ini")));
    QFile::remove(file());
    ASSERT_EQ(::symlink(native_path(disk.file("settings.ini")).constData(), native_path(file()).constData()),
              0);
    disk.fill();
    EXPECT_THROW(GetParam().write(QString(8192, QLatin1Char('n'))), Error);
    EXPECT_EQ(file_bytes(disk.file("settings.ini")), before);
    EXPECT_EQ(QDir(disk.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"filler", "settings.ini"}));
}

INSTANTIATE_TEST_SUITE_P(Writers, SettingsSave, ::testing::ValuesIn(writers),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace morv::test
