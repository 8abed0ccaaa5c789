/*
 * Checks an INI file class by comparing the bytes on disk as well as the values read back. A
 * typical test puts known bytes at ini_path(), opens an IniFile on that path, changes something
 * and compares the whole file, so an unwanted change to a neighbouring line is caught too. Other
 * tests start without a file and let the first write create it. Damaged content, unreadable paths
 * and names that would break the format are covered as well.
 */
#include "platform/ini_file.h"

#include "platform_testing.h"
#include "support/errors.h"
#include "testkit/testkit.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace morv {
namespace {

using test::read_file;
using test::write_file;

// The tests share this one path, and some need it unused at the start: one expects a file with
// only its own key, another creates a folder of this name. They therefore rely on temp_dir() being
// empty of earlier results.
QString ini_path() {
    return test::temp_dir() + QStringLiteral("/TEST.INI");
}

TEST(IniFile, NamesCompareWithoutCaseAndKeysMayHoldBlanks) {
    IniFile ini(ini_path());
    // There is no file yet, so this write creates the file, the section header and the key, with
    // LF line ends.
    ini.write_int(QStringLiteral("MORVANE"), QStringLiteral("etichette stampate"), 12);
    EXPECT_EQ(read_file(ini.path()), QByteArray("[MORVANE]\netichette stampate=12\n"));
    EXPECT_EQ(ini.read_int(QStringLiteral("morvane"), QStringLiteral("ETICHETTE STAMPATE"), 0), 12);
    EXPECT_TRUE(ini.value_exists(QStringLiteral("Morvane"), QStringLiteral("Etichette Stampate")));

    ini.write_int(QStringLiteral("morvane"), QStringLiteral("ETICHETTE stampate"), 13);
    // The existing spelling stays; no second key appears.
    EXPECT_EQ(read_file(ini.path()), QByteArray("[MORVANE]\netichette stampate=13\n"));
}

TEST(IniFile, WritesKeepOrderCommentsAndLineEnds) {
    // The sample has CRLF line ends, a comment, blanks around one equals sign and an empty line
    // between sections, so that each of these can be followed through the writes.
    const QString path = write_file(ini_path(), "; kept comment\r\n"
                                                "[ultimi drivers utilizzati]\r\n"
                                                "driver #1=sqlite\r\n"
                                                "driver #2 = postgresql\r\n"
                                                "\r\n"
                                                "[comandi SQL]\r\n"
                                                "comando #1=select 1\r\n");
    IniFile ini(path);
    // The line is replaced where it stands and keeps the spelling of its key, but the blanks
    // around the equals sign go.
    ini.write_string(QStringLiteral("Ultimi Drivers Utilizzati"), QStringLiteral("DRIVER #2"),
                     QStringLiteral("odbc_morvane"));
    // A new key goes after the last key of its section and before the empty line that separates it
    // from the next one.
    ini.write_string(QStringLiteral("ultimi drivers utilizzati"), QStringLiteral("table #1"),
                     QStringLiteral("clienti"));
    // A new section is added at the end after an empty line, and its line ends are CRLF like the
    // rest of the file.
    ini.write_string(QStringLiteral("last values"), QStringLiteral("filename"),
                     QStringLiteral("/r/a.mrv"));
    EXPECT_EQ(read_file(path), QByteArray("; kept comment\r\n"
                                          "[ultimi drivers utilizzati]\r\n"
                                          "driver #1=sqlite\r\n"
                                          "driver #2=odbc_morvane\r\n"
                                          "table #1=clienti\r\n"
                                          "\r\n"
                                          "[comandi SQL]\r\n"
                                          "comando #1=select 1\r\n"
                                          "\r\n"
                                          "[last values]\r\n"
                                          "filename=/r/a.mrv\r\n"));
    EXPECT_EQ(ini.sections(),
              QStringList({QStringLiteral("ultimi drivers utilizzati"),
                           QStringLiteral("comandi SQL"), QStringLiteral("last values")}));
    EXPECT_EQ(ini.keys(QStringLiteral("ULTIMI DRIVERS UTILIZZATI")),
              QStringList({QStringLiteral("driver #1"), QStringLiteral("driver #2"),
                           QStringLiteral("table #1")}));
}

TEST(IniFile, ValuesRoundTripThroughQuotesAndBlanks) {
    IniFile ini(ini_path());
    // Each value is one a simple reader could damage: outer blanks could be trimmed, quotes
    // stripped, or the text cut at a second equals sign. The empty value must come back empty and
    // not as the default "missing".
    const QString values[] = {QStringLiteral("  padded  "), QStringLiteral("\"quoted\""),
                              QStringLiteral("'single'"),   QStringLiteral("a=b=c"),
                              QStringLiteral("caffè € ü"),  QString()};
    int n = 0;
    for (const QString& value : values)
        ini.write_string(QStringLiteral("v"), QStringLiteral("k%1").arg(++n), value);
    // Counting starts again so that k1 to k6 are read in the order they were written.
    n = 0;
    for (const QString& value : values)
        EXPECT_EQ(ini.read_string(QStringLiteral("v"), QStringLiteral("k%1").arg(++n),
                                  QStringLiteral("missing")),
                  value);
}

TEST(IniFile, LineBreaksInValuesCannotInjectKeys) {
    IniFile ini(ini_path());
    // Each line break becomes one blank, and CRLF counts as a single break, so "*\r\nfrom" is
    // stored as "* from". The bracketed text stays inside the value and never starts a line of its
    // own.
    ini.write_string(QStringLiteral("comandi SQL"), QStringLiteral("comando #1"),
                     QStringLiteral("select *\r\nfrom t\n[evil]\ninjected=1"));
    EXPECT_EQ(ini.read_string(QStringLiteral("comandi SQL"), QStringLiteral("comando #1")),
              QStringLiteral("select * from t [evil] injected=1"));
    EXPECT_EQ(ini.sections(), QStringList{QStringLiteral("comandi SQL")});
    // An equals sign in a key or a closing bracket in a section name would be split at the wrong
    // place on the next read, so the write throws instead.
    EXPECT_THROW(ini.write_string(QStringLiteral("s"), QStringLiteral("a=b"), QStringLiteral("x")),
                 Error);
    EXPECT_THROW(ini.write_string(QStringLiteral("s]"), QStringLiteral("a"), QStringLiteral("x")),
                 Error);
}

TEST(IniFile, ReadIntTakesIntegersOnly) {
    // Blanks around a number are ignored and 0x1F is read as hexadecimal, 1 * 16 + 15 = 31. Text,
    // an empty value, digits followed by letters and a missing key all give the default 99.
    const QString path = write_file(ini_path(), "[n]\na=12\nb= -7 \nc=0x1F\nd=abc\ne=\nf=12abc\n");
    const IniFile ini(path);
    struct Case {
        const char* key;
        int expected;
    } cases[] = {{"a", 12}, {"b", -7}, {"c", 31}, {"d", 99}, {"e", 99}, {"f", 99}, {"zz", 99}};
    for (const Case& c : cases)
        EXPECT_EQ(ini.read_int(QStringLiteral("n"), QString::fromLatin1(c.key), 99), c.expected)
            << c.key;
}

TEST(IniFile, DamagedFileReadsWhatItCanAndKeepsTheRest) {
    QByteArray damaged("\xEF\xBB\xBF[good]\nk=v\n\xFF\xFE");
    // The zero byte is appended on its own because a QByteArray built from a C string ends at the
    // first zero.
    damaged.append('\0');
    damaged += "\x01 binary junk\n"
               "[unterminated\n"
               "no equals sign here\n"
               "=no name\n"
               "old=caff\xE8\n"
               "[second]\n"
               "x=1";
    const QString path = write_file(ini_path(), damaged);
    IniFile ini(path);
    EXPECT_EQ(ini.read_string(QStringLiteral("good"), QStringLiteral("k")), QStringLiteral("v"));
    // A line that is not UTF-8 is read as Windows-1252.
    EXPECT_EQ(ini.read_string(QStringLiteral("good"), QStringLiteral("old")),
              QStringLiteral("caffè"));
    EXPECT_EQ(ini.read_int(QStringLiteral("second"), QStringLiteral("x"), 0), 1);
    // The header without a closing bracket does not open a section, which is why "old" was found
    // under "good" above.
    EXPECT_EQ(ini.sections(), QStringList({QStringLiteral("good"), QStringLiteral("second")}));

    // The last line has no line end, so the write must add one before the new key; otherwise the
    // file would end in "x=1y=2".
    ini.write_string(QStringLiteral("second"), QStringLiteral("y"), QStringLiteral("2"));
    // Every line we did not touch is still there, byte for byte.
    EXPECT_EQ(read_file(path), damaged + "\ny=2\n");
}

TEST(IniFile, RewriteReplacesTheFileAtomically) {
    const QString path = write_file(ini_path(), "[a]\nk=1\n");
    struct stat before {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &before), 0);
    IniFile ini(path);
    ini.write_string(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("2"));
    struct stat after {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &after), 0);
    // A new file was renamed over the old one: readers never see half a file.
    EXPECT_NE(before.st_ino, after.st_ino);
    // The name used while writing must not remain next to the finished file.
    EXPECT_EQ(QDir(QFileInfo(path).absolutePath()).entryList(QDir::Files),
              QStringList{QStringLiteral("TEST.INI")});
}

TEST(IniFile, AFileThatCannotBeReadIsNeverOverwritten) {
    const QString path = ini_path();
    // A folder cannot be opened as a file even by the super-user, so this works where removing
    // read permission would not.
    QDir().mkpath(path); // exists, but is not a readable file
    write_file(path + QStringLiteral("/inside"), "keep");
    IniFile ini(path);
    EXPECT_EQ(ini.read_string(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("d")),
              QStringLiteral("d"));
    // Reading falls back to the default, but a write must throw: saving would replace content that
    // was never loaded.
    EXPECT_THROW(ini.write_string(QStringLiteral("a"), QStringLiteral("k"), QStringLiteral("v")),
                 Error);
    EXPECT_EQ(read_file(path + QStringLiteral("/inside")), QByteArray("keep"));
}

TEST(IniFile, DeleteKeyAndEraseSection) {
    const QString path =
        write_file(ini_path(), "[last values]\nfilename=a\nVAR=1\n\n[other]\nk=v\n");
    IniFile ini(path);
    ini.delete_key(QStringLiteral("LAST VALUES"), QStringLiteral("var"));
    // Deleting a key that does not exist changes nothing and does not throw.
    ini.delete_key(QStringLiteral("last values"), QStringLiteral("absent"));
    EXPECT_EQ(read_file(path), QByteArray("[last values]\nfilename=a\n\n[other]\nk=v\n"));
    // The header, the remaining key and the empty line after them all go, so the next section
    // moves to the top of the file.
    ini.erase_section(QStringLiteral("Last Values"));
    EXPECT_EQ(read_file(path), QByteArray("[other]\nk=v\n"));
    EXPECT_FALSE(ini.section_exists(QStringLiteral("last values")));
}

TEST(IniFile, MorvaneIniLivesInTheConfigurationFolder) {
    EXPECT_EQ(morvane_ini().path(), test::config_dir() + QStringLiteral("/MORVANE.INI"));
}

} // namespace
} // namespace morv
