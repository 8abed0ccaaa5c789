#pragma once
// Report files for the tests: Windows-1252 lines with CR LF, read and written as lists.

#include "model_fixture.h"
#include "testkit/test_files.h"

#include "model/report_file/report_file.h"
#include "support/cp1252.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace morv::test {

inline void write_lines(const QString& path, const QStringList& lines) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path;
    for (const QString& line : lines) {
        f.write(to_cp1252(line));
        f.write("\r\n");
    }
}

inline QStringList read_lines(const QString& path) {
    const QByteArray bytes = file_bytes(path);
    QStringList lines;
    for (const QByteArray& line : bytes.split('\n'))
        lines << from_cp1252(line.endsWith('\r') ? line.chopped(1) : line);
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

inline QString fixture_path(const QString& name) {
    return source_dir() + QStringLiteral("/tests/model/fixtures/report_file/") + name;
}

// Header lines by their number in the file layout (1-based).
namespace header_line {
inline constexpr int version = 2;
inline constexpr int history = 8;
inline constexpr int remarks = 9;
inline constexpr int labels = 15;
inline constexpr int connection = 18;
inline constexpr int grid = 22;
inline constexpr int flags = 23;
inline constexpr int body = 39;
} // namespace header_line

class ReportFileTest : public ModelTest {
protected:
    void SetUp() override {
        ModelTest::SetUp();
        g->dont_write_version = true;
        dir = temp_dir();
    }

    QString path(const QString& name) const { return dir + QLatin1Char('/') + name; }

    // Saves the current report and returns its lines.
    QStringList saved_lines(const QString& name = QStringLiteral("r.mrv")) {
        EXPECT_TRUE(g->save_report(path(name))) << script().texts().join(" | ").toStdString();
        return read_lines(path(name));
    }

    // Writes lines as a report file and reads it.
    bool load_lines(const QStringList& lines, const QString& name = QStringLiteral("in.mrv")) {
        write_lines(path(name), lines);
        return g->load_report(path(name), QString());
    }

    QString dir;
};

} // namespace morv::test
