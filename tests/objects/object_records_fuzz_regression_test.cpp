// Inputs that once broke the readers, or that attack them on purpose, kept as fixtures:
// tests/model/fixtures/fuzz/report_* go through the report reader, records_* (three bytes
// of version and section, then lines) through the object-record reader.

#include "object_records_testing.h"

#include <QDirIterator>

namespace morv::test {
namespace {

QString fuzz_fixtures() {
    return source_dir() + QStringLiteral("/tests/model/fixtures/fuzz");
}

// Sorting by name keeps the order of the inputs the same from run to run. A missing directory or
// an unmatched prefix gives an empty list, not an error.
QStringList fixtures(const QString& prefix) {
    QStringList files =
        QDir(fuzz_fixtures()).entryList({prefix + QStringLiteral("*")}, QDir::Files, QDir::Name);
    for (QString& f : files)
        f = fuzz_fixtures() + QLatin1Char('/') + f;
    return files;
}

class FuzzRegressionTest : public ObjectRecordsTest {
protected:
    // Whatever the input did, the model keeps its limits.
    void expect_model_within_limits(const QString& input) {
        // The loading flag has to be down again after a load that failed as well as after one that
        // succeeded.
        EXPECT_FALSE(g->loading) << input;
        EXPECT_GE(g->logical_page_count, 1) << input;
        EXPECT_LE(g->logical_page_count, 12) << input;
        // Goes through all 12 page slots, not just the first logical_page_count, so pages the
        // report does not use must also keep one to four sections and a first section that exists.
        for (int p = 1; p <= 12; ++p) {
            EXPECT_LE(page(p).object_count, 300) << input;
            EXPECT_GE(page(p).section_count, 1) << input;
            EXPECT_LE(page(p).section_count, 4) << input;
            EXPECT_NE(page(p).section(1), nullptr) << input;
        }
    }
};

TEST_F(FuzzRegressionTest, ReportInputs) {
    const QStringList files = fixtures(QStringLiteral("report_"));
    ASSERT_FALSE(files.isEmpty());
    for (const QString& file : files) {
        // One g serves all the inputs, so the messages of the previous file are dropped here.
        // Otherwise an old message could satisfy the checks on a later failure.
        script().clear_shown();
        g->set_modified(false);
        const bool ok = g->load_report(file, QString());
        if (!ok) {
            ASSERT_FALSE(script().texts().isEmpty()) << file;
            EXPECT_TRUE(script().texts().contains("Lettura file fallita") ||
                        script().texts().contains("Il formato del file non è corretto"))
                << file << ": " << script().texts().join(" | ");
        }
        // Checked after success and failure alike: a refused file may not leave the model out of
        // range either.
        expect_model_within_limits(file);
    }
}

TEST_F(FuzzRegressionTest, AttacksFailWithTheReadersMessages) {
    const struct {
        const char* file;
        const char* message;
    } cases[] = {
        {"report_bzip2_bomb.mrv", "errore durante la decompressione dell'immagine"},
        {"report_billion_objects.mrv", "Lettura file fallita"},
        {"report_picture_count.mrv", "Errore durante la lettura del file (bmp)"},
        {"report_truncated.mrv", "Lettura file fallita"},
    };
    for (const auto& c : cases) {
        script().clear_shown();
        g->set_modified(false);
        EXPECT_FALSE(g->load_report(fuzz_fixtures() + "/" + c.file, QString())) << c.file;
        EXPECT_TRUE(script().texts().join("\n").contains(QString::fromUtf8(c.message)))
            << c.file << ": " << script().texts().join(" | ");
        // A load that fails must not leave half-read objects on the current page.
        EXPECT_EQ(current_page().object_count, 0) << c.file;
    }
}

TEST_F(FuzzRegressionTest, RecordInputs) {
    for (const QString& file : fixtures(QStringLiteral("records_"))) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        if (data.size() < 3)
            continue;
        const auto* bytes = reinterpret_cast<const unsigned char*>(data.constData());
        // Folds two bytes, low byte first, into versions 256 to 575. For example 0x3B 0x01 is 315,
        // which gives version 571.
        const int version = 256 + (bytes[0] | bytes[1] << 8) % 320;
        const int section = 1 + bytes[2] % 4;
        QByteArray lines = data.mid(3);
        QBuffer buffer(&lines);
        buffer.open(QIODevice::ReadOnly);
        report_line_reader in(buffer);
        // No load_report runs here, so the test raises the flag itself. It is lowered after the
        // catch, which covers both the normal end and a refused record.
        g->loading = true;
        try {
            for (int i = 0; i < 300 && !in.at_end(); ++i) {
                std::unique_ptr<objs_type> o = read_object_record(in, version, section);
                report_line_writer out;
                // Whatever the reader accepts must also be writable. The output is thrown away,
                // and an Error from either side just ends this input.
                write_object_record(out, *o);
            }
        } catch (const Error&) {
        }
        g->loading = false;
    }
}

} // namespace
} // namespace morv::test
