// The session's runtime folder: where XDG_RUNTIME_DIR is unset or names a folder Qt would
// refuse (open to others, someone else's), the programs use one of their own instead of
// letting the toolkit warn on standard error, and leave the named folder as it was.

#include "testkit/mrvtool_run.h"
#include "testkit/param_names.h"
#include "testkit/testkit.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morv::test {
namespace {

struct folder_case {
    const char* label;
    const char* setting; // XDG_RUNTIME_DIR; "@dir" is a folder the test makes
    mode_t mode;
    bool someone_else;
};

class RuntimeFolder : public ::testing::TestWithParam<folder_case> {};

TEST_P(RuntimeFolder, TheToolkitSaysNothing) {
    const folder_case& c = GetParam();
    const QString folder = temp_dir() + "/runtime";
    const bool made = c.setting != nullptr && QString(c.setting) == "@dir";
    QStringList environment;
    if (c.setting == nullptr)
        environment << "XDG_RUNTIME_DIR";
    else
        environment << "XDG_RUNTIME_DIR=" + QString::fromUtf8(c.setting).replace("@dir", folder);
    if (made) {
        ASSERT_TRUE(QDir().mkpath(folder));
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.mode), 0);
        if (c.someone_else) {
            if (::geteuid() != 0)
                GTEST_SKIP() << "giving a folder to another user needs root";
            const passwd* nobody = ::getpwnam("nobody");
            ASSERT_NE(nobody, nullptr);
            ASSERT_EQ(::chown(QFile::encodeName(folder).constData(), nobody->pw_uid, 0), 0);
        }
    }
    for (const QString& program : {QStringLiteral(MRVTOOL_PATH), QStringLiteral(MRVPRINT_PATH)}) {
        const tool_run run = run_program(program, {"--version"}, environment);
        EXPECT_EQ(run.code, 0) << program;
        EXPECT_EQ(run.err, "") << program;
        EXPECT_TRUE(run.out.endsWith("(MORVANE) 5.71\n")) << run.out;
    }
    if (made) {
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, c.mode);
    }
}

const folder_case folder_cases[] = {
    {"unset", nullptr, 0, false},
    {"empty", "", 0, false},
    {"open to others", "@dir", 0755, false},
    {"someone else's", "@dir", 0700, true},
};

INSTANTIATE_TEST_SUITE_P(Settings, RuntimeFolder, ::testing::ValuesIn(folder_cases), label_name{});

} // namespace
} // namespace morv::test
