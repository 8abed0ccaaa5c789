// The README shows mrvprint --help as the program writes it.

#include "testkit/mrvtool_run.h"
#include "testkit/testkit.h"

#include <QFile>

#include <gtest/gtest.h>

namespace morv::test {
namespace {

// The indented block that follows the line "`mrvprint --help`:".
QString readme_help_block() {
    QFile readme(source_dir() + "/README.md");
    if (!readme.open(QIODevice::ReadOnly))
        return {};
    const QStringList lines = QString::fromUtf8(readme.readAll()).split('\n');
    const qsizetype start = lines.indexOf("`mrvprint --help`:");
    if (start < 0)
        return {};
    QString block;
    for (qsizetype i = start + 2; i < lines.size(); ++i) {
        if (!lines[i].isEmpty() && !lines[i].startsWith("    "))
            break;
        block += lines[i].mid(4) + '\n';
    }
    return block.trimmed();
}

TEST(Readme, ShowsTheHelpMrvprintWrites) {
    const tool_run run = run_program(QStringLiteral(MRVPRINT_PATH), {"--help"});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(readme_help_block(), run.out.trimmed());
}

} // namespace
} // namespace morv::test
