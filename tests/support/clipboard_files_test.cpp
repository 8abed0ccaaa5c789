/*
 * Checks the copying of text between files and the clipboard, and the conversion between
 * Windows-1252 bytes and Unicode text that goes with it. The tests put raw bytes in a temporary
 * folder, run a copy, then read the result back from the file or from the scripted interaction,
 * which records clipboard text, messages and beeps in place of a screen. A failed copy is expected
 * to show its message first and then throw Abandon.
 */
#include "support/clipboard_files.h"
#include "support/cp1252.h"
#include "support/errors.h"
#include "testkit/testkit.h"
#include "testkit/test_files.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace morv {
namespace {

using test::script;


// Returns void because ASSERT_TRUE leaves the function with a bare return; a failure here ends
// only the helper, not the calling test. The file is closed when it goes out of scope, so the
// bytes are on disk on return.
void write_bytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(ClipboardFiles, RoundTripKeepsEveryByte) {
    const QString dir = test::temp_dir();
    // Byte 0x80 is the euro sign and 0xE8 is è in Windows-1252. Neither is valid UTF-8 here, so
    // reading the file as UTF-8 would break the round trip.
    QByteArray record = "*MORVANE*\r\nTESTO\r\nprezzo 10 \x80 - perch\xe8\r\n";
    while (record.size() < 20000) // more than two blocks
        record += "riga di riempimento\r\n";
    write_bytes(dir + QStringLiteral("/in.BMP"), record);

    file_to_clipboard(dir + QStringLiteral("/in.BMP"));
    EXPECT_TRUE(script().clipboard_text().startsWith(
        QStringLiteral("*MORVANE*\r\nTESTO\r\nprezzo 10 € - perchè\r\n")));
    clipboard_to_file(dir + QStringLiteral("/out.BMP"));
    EXPECT_EQ(test::file_bytes(dir + QStringLiteral("/out.BMP")), record);
    EXPECT_TRUE(script().shown().empty());
}

TEST(ClipboardFiles, TheFileIsReplacedNeverWrittenInPlace) {
    const QString dir = test::temp_dir();
    write_bytes(dir + QStringLiteral("/out.txt"), "vecchio");
    // A second name of the old file shows whether its bytes were overwritten in place.
    ASSERT_EQ(::link(QFile::encodeName(dir + QStringLiteral("/out.txt")).constData(),
                     QFile::encodeName(dir + QStringLiteral("/copia.txt")).constData()),
              0);
    script().set_clipboard_text(QStringLiteral("nuovo"));
    clipboard_to_file(dir + QStringLiteral("/out.txt"));
    EXPECT_EQ(test::file_bytes(dir + QStringLiteral("/out.txt")), "nuovo");
    // The second name still leads to the old bytes only if the new text went to a separate file
    // that then took over the name out.txt.
    EXPECT_EQ(test::file_bytes(dir + QStringLiteral("/copia.txt")), "vecchio");
}

TEST(ClipboardFiles, AnEmptyFileGivesAnEmptyText) {
    const QString dir = test::temp_dir();
    write_bytes(dir + QStringLiteral("/empty"), QByteArray());
    file_to_clipboard(dir + QStringLiteral("/empty"));
    // An empty text counts as text, which differs from a clipboard that holds none.
    EXPECT_TRUE(script().clipboard_has_text());
    EXPECT_EQ(script().clipboard_text(), QString());
}

TEST(ClipboardFiles, NoTextOnTheClipboardWritesNothing) {
    const QString target = test::temp_dir() + QStringLiteral("/out.txt");
    ASSERT_FALSE(script().clipboard_has_text());
    clipboard_to_file(target);
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(script().shown().empty());
}

TEST(ClipboardFiles, FailuresAreShownBeepAndAbandon) {
    const QString dir = test::temp_dir();
    EXPECT_THROW(file_to_clipboard(dir + QStringLiteral("/missing.BMP")), Abandon);
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].kind, ShownMessage::Kind::error_dialog);
    EXPECT_EQ(script().shown()[0].caption, QStringLiteral("Clipboard"));
    EXPECT_EQ(script().shown()[0].flags, 16u);
    EXPECT_TRUE(
        script().shown()[0].text.startsWith(QStringLiteral("Impossibile aprire il file ") + dir));
    EXPECT_EQ(script().beeps(), 1);

    script().set_clipboard_text(QStringLiteral("testo"));
    QDir().mkpath(dir + QStringLiteral("/a_folder"));
    // A folder already holds the target name, so no file can take its place. Messages and beeps
    // add up from the first failure, hence two of each.
    EXPECT_THROW(clipboard_to_file(dir + QStringLiteral("/a_folder")), Abandon);
    ASSERT_EQ(script().shown().size(), 2u);
    EXPECT_EQ(script().shown()[1].caption, QStringLiteral("Clipboard"));
    EXPECT_EQ(script().beeps(), 2);
}

TEST(Cp1252, MapsEveryByteAndBack) {
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all += char(b);
    const QString text = from_cp1252(all);
    // One character for each byte, including the five values to which Windows-1252 assigns no
    // character; these must survive the way back too.
    EXPECT_EQ(text.size(), 256);
    EXPECT_EQ(text[0x80], QChar(0x20AC));
    EXPECT_EQ(text[0x9F], QChar(0x0178));
    EXPECT_EQ(text[0xE8], QChar(0x00E8));
    EXPECT_EQ(to_cp1252(text), all);
    // A character outside the code page becomes one question mark. The emoji takes two UTF-16
    // units but still gives a single one, so the result has three bytes.
    EXPECT_EQ(to_cp1252(QStringLiteral("ā€😀")), QByteArray("?\x80?"));
}

} // namespace
} // namespace morv
