/*
 * Lets a test handle an object record as a list of strings instead of file bytes. Writing goes
 * from the object through the report line writer to bytes and then to lines; reading takes the
 * opposite way and yields a new object. The fixture installs the file format after the base set-up
 * and removes it before the base tear-down.
 */
#pragma once
// Object records for the tests: one record written to lines, lines read as one record.

#include "objects_fixture.h"
#include "testkit/test_files.h"

#include "objects/object_records.h"

#include "model/report_file/report_file.h"
#include "model/report_file/report_file_lines.h"
#include "model/report_file/report_file_objects.h"
#include "support/cp1252.h"

#include <QBuffer>
#include <QDir>
#include <QFile>

namespace morv::test {

// The CR LF after the last line leaves one empty piece, and just that one is removed, so empty
// lines that belong to the record's end are kept.
inline QStringList lines_of(const QByteArray& bytes) {
    QStringList lines;
    for (const QByteArray& line : bytes.split('\n'))
        lines << from_cp1252(line.endsWith('\r') ? line.chopped(1) : line);
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.removeLast();
    return lines;
}

inline QByteArray bytes_of(const QStringList& lines) {
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += to_cp1252(line) + "\r\n";
    return bytes;
}

class ObjectRecordsTest : public ObjectsTest {
protected:
    void SetUp() override {
        ObjectsTest::SetUp();
        install_report_file_format();
        g->dont_write_version = true;
        dir = temp_dir();
    }
    void TearDown() override {
        set_object_record_codec(nullptr);
        set_report_file_format(nullptr);
        ObjectsTest::TearDown();
    }

    QStringList record_lines(const objs_type& o) {
        report_line_writer out;
        write_object_record(out, o);
        return lines_of(out.data());
    }

    // Reads one record into a new object (not placed on a page).
    std::unique_ptr<objs_type> read_record(const QStringList& lines, int version = 571,
                                           int section = 1) {
        // The buffer works on this array through a pointer, so the array must be declared first
        // and outlive it.
        QByteArray bytes = bytes_of(lines);
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::ReadOnly);
        report_line_reader in(buffer);
        g->loading = true;
        // Clears the loading flag on leaving the function, also when the read throws, as several
        // tests expect; otherwise the flag would stay set for the rest of the test.
        struct done {
            bool& flag;
            ~done() { flag = false; }
        } clear{g->loading};
        return read_object_record(in, version, section);
    }

    QString path(const QString& name) const { return dir + QLatin1Char('/') + name; }

    QString dir;
};

} // namespace morv::test
