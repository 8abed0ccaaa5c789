/*
 * Checks dBASE tables from both sides: files written through Table are read back by Table and by
 * outside readers, and a file built byte by byte is read through Table. Most of the table tests
 * start from the three rows of make_export, then open the file through a second Table, so that
 * what they see comes from the disk and not from the object that wrote it. Indexes, deletion,
 * refused values and damaged or absent files follow, and the naming rule for fields is checked on
 * its own.
 */
#include "engine_fixture.h"

#include "data/engines/dbf_file.h"
#include "data/table.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <unistd.h>

namespace morv::test {
namespace {

// Runs a program and gives its standard output (UTF-8); fails the test when it fails.
QString output_of(const QString& program, const QStringList& args) {
    // EXPECT is used because ASSERT cannot return from a function that gives a value; after a
    // failure the caller still gets whatever output there was. The wait ends after 30 seconds.
    QProcess p;
    p.start(program, args);
    EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << program.toStdString() << ": "
                               << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// dbfread's reading: the field list, then one line per record, values separated by "|".
QString read_with_dbfread(const QString& path) {
    // With strict decoding, a byte that does not fit the declared code page raises an error in
    // Python, and the exit code then fails the test in output_of. The encoding is printed first
    // and the fields second, so records start at the third line.
    const QString script = "import sys, dbfread\n"
                           "t = dbfread.DBF(sys.argv[1], char_decode_errors='strict')\n"
                           "print(t.encoding)\n"
                           "print(' '.join('%s:%s:%d:%d' % (f.name, f.type, f.length, "
                           "f.decimal_count) for f in t.fields))\n"
                           "for r in t:\n"
                           "    print('|'.join('' if v is None else str(v) for v in r.values()))\n";
    return output_of("/usr/bin/python3", {"-c", script, path});
}

// Fixture with a folder for the files and an export table that lives as long as the test.
class DbaseTable : public DataTest {
protected:
    void SetUp() override { dir = temp_dir(); }

    // An export-like table: the file name has no extension and the names are long.
    Table& make_export() {
        table = std::make_unique<Table>("", dir + "/export1");
        // The two long names agree in their first ten characters, which forces a clash once they
        // are shortened. The integer has no width and the number only its decimals, so the writer
        // chooses: N 11,0 and N 20,2.
        table->field_defs() = {{"nome", field_type::string, 20},
                               {"qta", field_type::integer},
                               {"prezzo", field_type::floating, 0, 2},
                               {"data", field_type::date},
                               {"attivo", field_type::boolean},
                               {"descrizione_lunga", field_type::string, 10},
                               {"descrizione_lunghissima", field_type::string, 10},
                               {"visto", field_type::date_time}};
        table->create();
        // Values that cannot be kept whole: 12.3456 is rounded to 12.35, the fifteen letters are
        // cut to ten, and the date with time keeps only its date.
        table->insert({{"NOME", "Caffè € D'Oro"},
                       {"QTA", 3},
                       {"PREZZO", 12.3456},
                       {"DATA", QDate(2024, 2, 29)},
                       {"ATTIVO", true},
                       {"DESCRIZION", "abcdefghijklmno"},
                       {"VISTO", QDateTime(QDate(2024, 3, 1), QTime(10, 0))}});
        // Just the name is given, to show what the other types look like when left blank.
        table->insert({{"NOME", "Vuoto"}});
        // Lower-case names, and a number and a date given as text, must be taken as well.
        table->insert({{"nome", "Terzo"},
                       {"qta", -7},
                       {"prezzo", "0.5"},
                       {"data", "2023-12-31"},
                       {"attivo", false}});
        return *table;
    }

    QString dir;
    std::unique_ptr<Table> table;
};

TEST_F(DbaseTable, AFileTableGetsTheDbfExtensionAndShortUniqueNames) {
    Table& t = make_export();
    EXPECT_TRUE(t.is_file());
    EXPECT_TRUE(QFile::exists(dir + "/export1.dbf"));
    QStringList names;
    for (const field_def& f : t.field_defs())
        names.append(f.name);
    // Cut to ten characters, both long names give DESCRIZION; the second is cut to eight to make
    // room for "_1".
    EXPECT_EQ(names, (QStringList{"NOME", "QTA", "PREZZO", "DATA", "ATTIVO", "DESCRIZION",
                                  "DESCRIZI_1", "VISTO"}));
}

TEST_F(DbaseTable, ANewTableReplacesAnOldFileAndNeverWritesIntoIt) {
    {
        // The block closes the file at its end, so the old bytes are on disk before the link is
        // made.
        QFile old(dir + "/export1.dbf");
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("vecchio");
    }
    // A second name of the old file shows whether its bytes were overwritten in place.
    ASSERT_EQ(::link(QFile::encodeName(dir + "/export1.dbf").constData(),
                     QFile::encodeName(dir + "/copia.dbf").constData()),
              0);
    make_export();
    Table t("", dir + "/export1.dbf");
    t.open();
    EXPECT_EQ(t.field(0).as_text(), "Caffè € D'Oro");
    QFile kept(dir + "/copia.dbf");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), "vecchio");
}

TEST_F(DbaseTable, AWindowsNameFindsTheFileWhateverItsCase) {
    make_export();
    QFile::rename(dir + "/export1.dbf", dir + "/Export1.DBF");
    // The backslash must be taken as a folder separator, the missing extension added and the case
    // ignored, all at once, to reach Export1.DBF.
    Table t("", dir + "\\EXPORT1");
    EXPECT_TRUE(t.exists());
    t.open();
    EXPECT_EQ(t.field(0).as_text(), "Caffè € D'Oro");
}

TEST_F(DbaseTable, RowsReadBackWithTheirTypes) {
    make_export();
    Table t("", dir + "/export1.dbf");
    t.open();
    EXPECT_EQ(t.field_by_name("nome").data_type(), field_type::string);
    // The file knows only the type N for both numbers; no decimals reads as an integer, two
    // decimals as a floating number.
    EXPECT_EQ(t.field_by_name("qta").data_type(), field_type::integer);
    EXPECT_EQ(t.field_by_name("prezzo").data_type(), field_type::floating);
    EXPECT_EQ(t.field_by_name("data").data_type(), field_type::date);
    EXPECT_EQ(t.field_by_name("attivo").data_type(), field_type::boolean);
    QStringList rows;
    // open() stands on the first row, so the loop tests eof() before it moves on.
    for (; !t.eof(); t.next()) {
        QStringList values;
        for (int i = 0; i < t.field_count(); ++i)
            values.append(t.field(i).is_null() ? "NULL" : t.field(i).as_text());
        rows.append(values.join('|'));
    }
    // Blank texts read as empty texts, as in dbfread; other blank fields are null.
    EXPECT_EQ(rows, (QStringList{"Caffè € D'Oro|3|12.35|2024-02-29|True|abcdefghij||2024-03-01",
                                 "Vuoto|NULL|NULL|NULL|NULL|||NULL",
                                 "Terzo|-7|0.5|2023-12-31|False|||NULL"}));
}

TEST_F(DbaseTable, OutputReadsBackInDbfreadAndDbview) {
    make_export();
    const QString path = dir + "/export1.dbf";
    const QStringList lines = read_with_dbfread(path).split('\n', Qt::SkipEmptyParts);
    // Five lines are the encoding, the fields and three records; SkipEmptyParts drops the empty
    // piece after the last line break.
    ASSERT_EQ(lines.size(), 5);
    EXPECT_EQ(lines[0], "cp1252");
    EXPECT_EQ(lines[1], "NOME:C:20:0 QTA:N:11:0 PREZZO:N:20:2 DATA:D:8:0 ATTIVO:L:1:0 "
                        "DESCRIZION:C:10:0 DESCRIZI_1:C:10:0 VISTO:D:8:0");
    EXPECT_EQ(lines[2], "Caffè € D'Oro|3|12.35|2024-02-29|True|abcdefghij||2024-03-01");
    EXPECT_EQ(lines[3], "Vuoto|||||||");
    EXPECT_EQ(lines[4], "Terzo|-7|0.5|2023-12-31|False|||");

    const QString shown = output_of("/usr/bin/dbview", {"-b", "-d", "|", path});
    const QStringList records = shown.split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(records.size(), 3) << shown.toStdString();
    // The file holds cp1252 bytes but output_of decodes UTF-8, so only the letters before the
    // accented one can be compared.
    EXPECT_TRUE(records[0].startsWith("Caff")) << records[0].toStdString();
    EXPECT_TRUE(records[2].contains("Terzo")) << records[2].toStdString();
    // dbview shows the date as the file stores it, eight digits without separators.
    EXPECT_TRUE(records[2].contains("20231231")) << records[2].toStdString();
}

TEST_F(DbaseTable, IndexesLiveBesideTheFileAndServeSearches) {
    make_export();
    Table t("", dir + "/export1.dbf");
    t.add_index("NOME", {"nome"});
    EXPECT_TRUE(QFile::exists(dir + "/export1.mvx"));
    // The index is chosen before open(), so the rows come in the order of the names and not as
    // inserted, where "Vuoto" stood before "Terzo".
    t.set_index_field_names("NOME");
    t.open();
    ASSERT_NE(t.find_index("nome"), nullptr);
    EXPECT_EQ(t.find_index("nome")->fields, QStringList{"NOME"});
    QStringList order;
    for (; !t.eof(); t.next())
        order.append(t.field(0).as_text());
    EXPECT_EQ(order, (QStringList{"Caffè € D'Oro", "Terzo", "Vuoto"}));
    EXPECT_TRUE(t.find_key({"Terzo"}));
    EXPECT_EQ(t.field_by_name("qta").as_integer(), -7);
    EXPECT_FALSE(t.find_key({"Nessuno"}));
    // A search that finds nothing leaves the current row where the last successful one put it.
    EXPECT_EQ(t.field_by_name("nome").as_text(), "Terzo");
    // No name begins with U, so the search stops at the first key after it, "Vuoto".
    t.find_nearest({"U"});
    EXPECT_EQ(t.field_by_name("nome").as_text(), "Vuoto");
    // Index names are compared without case: "nome" clashes with "NOME" even though the fields
    // differ.
    EXPECT_EQ(error_of([&] { t.add_index("nome", {"QTA"}); }), "L'indice <nome> esiste già");
    EXPECT_EQ(error_of([&] { t.add_index("X", {"MANCA"}); }), "Campo <MANCA> non trovato");
    // This was the only index, so the file that held it goes too.
    t.delete_index("NOME");
    EXPECT_EQ(t.find_index("nome"), nullptr);
    EXPECT_FALSE(QFile::exists(dir + "/export1.mvx"));
}

TEST_F(DbaseTable, DeletedRowsAreMarkedAndSkippedByEveryReader) {
    make_export();
    Table t("", dir + "/export1.dbf");
    t.open();
    t.next();
    // The current row is the second, "Vuoto".
    t.delete_current();
    // Reads the rows again and goes back to the first, which lets the loop below start from the
    // top.
    t.refresh();
    QStringList left;
    for (; !t.eof(); t.next())
        left.append(t.field(0).as_text());
    EXPECT_EQ(left, (QStringList{"Caffè € D'Oro", "Terzo"}));
    const QStringList lines =
        read_with_dbfread(dir + "/export1.dbf").split('\n', Qt::SkipEmptyParts);
    // Two heading lines and two records: dbfread skips the marked one as well.
    EXPECT_EQ(lines.size(), 4);
}

TEST_F(DbaseTable, NumbersThatDoNotFitAreRefusedNotStarred) {
    Table& t = make_export();
    EXPECT_EQ(error_of([&] {
                  // The number has 12 digits and the field is 11 wide.
                  t.insert({{"QTA", 123456789012LL}});
              }),
              "Valore troppo grande per il campo QTA: 123456789012");
    EXPECT_EQ(error_of([&] {
                  t.insert({{"QTA", "molti"}});
              }),
              "Valore non numerico per il campo QTA: molti");
    EXPECT_EQ(error_of([&] {
                  t.insert({{"MANCA", 1}});
              }),
              "Campo <MANCA> non trovato in " + QDir::cleanPath(dir + "/export1.dbf"));
    t.open();
    // "Terzo" is still the last row, so none of the three refused inserts added a record.
    t.last();
    EXPECT_EQ(t.field(0).as_text(), "Terzo") << "nothing half-written";
}

TEST_F(DbaseTable, TypesDbaseCannotHoldAreRefusedAtCreation) {
    Table t("", dir + "/blob.dbf");
    t.field_defs() = {{"FOTO", field_type::blob}};
    EXPECT_EQ(error_of([&] { t.create(); }),
              "Tipo di campo non gestito in una tavola dBASE: FOTO (blob)");
}

// A file as another program wrote it: code page 850, a memo in a dBASE III ".dbt", a
// deleted record and no end-of-file mark.
TEST_F(DbaseTable, ForeignFilesReadInTheirCodePageWithMemos) {
    // A 32-byte header, three field descriptors of 32 bytes and one closing byte make 129; bytes
    // not set below stay zero.
    QByteArray h(32 + 3 * 32 + 1, '\0');
    h[0] = char(0x83);
    // Year since 1900, month and day: 31 December 1999, which last_update() must give back.
    h[1] = 99, h[2] = 12, h[3] = 31;
    h[4] = 2;               // records
    // The length is a little-endian number of two bytes. 129 fits in the low one, whatever the
    // sign of char, and the high one stays zero.
    h[8] = char(h.size());  // header length
    // One byte for the deletion mark, then the widths of the three fields: 20 in all.
    h[10] = 1 + 6 + 10 + 3; // record length
    h[29] = 0x02;           // code page 850
    // Fills one descriptor: the name in the first 11 bytes with its closing zero, the type at 11,
    // the width at 16 and the decimals at 17.
    const auto field = [&h](int i, const char* name, char type, int len, int dec) {
        char* d = h.data() + 32 + 32 * i;
        qstrncpy(d, name, 11);
        d[11] = type, d[16] = char(len), d[17] = char(dec);
    };
    field(0, "CITTA", 'C', 6, 0);
    field(1, "NOTE", 'M', 10, 0);
    field(2, "N", 'N', 3, 0);
    // This byte closes the list of fields.
    h[h.size() - 1] = 0x0D;
    QByteArray records;
    // The leading blank marks a live record. Byte 0x85 is "à" in code page 850, and the memo field
    // holds no text, only the block number 1, right-aligned in ten characters.
    records +=
        QByteArray(" ") + QByteArray("Citt\x85 ") + QByteArray("         1") + QByteArray(" 42");
    // The asterisk marks the record as deleted, though its data is still there.
    records +=
        QByteArray("*") + QByteArray("Tolto ") + QByteArray("          ") + QByteArray("  1");
    QFile dbf(dir + "/vecchio.dbf");
    ASSERT_TRUE(dbf.open(QIODevice::WriteOnly));
    dbf.write(h + records);
    dbf.close();
    // Block 0 of a memo file is its header. Blocks are 512 bytes long, so block 1, which the
    // record points to, starts right after this filler.
    QByteArray memo(512, '\0');
    // Byte 0x82 is "é" in code page 850, and the two 0x1A bytes end the memo.
    memo += QByteArray("Perch\x82 no?\x1A\x1A");
    QFile dbt(dir + "/vecchio.dbt");
    ASSERT_TRUE(dbt.open(QIODevice::WriteOnly));
    dbt.write(memo);
    dbt.close();

    Table t("", dir + "/vecchio.dbf");
    t.open();
    EXPECT_EQ(t.field_by_name("citta").as_text(), "Città");
    EXPECT_EQ(t.field_by_name("note").data_type(), field_type::memo);
    EXPECT_EQ(t.field_by_name("note").as_text(), "Perché no?");
    EXPECT_EQ(t.field_by_name("n").as_integer(), 42);
    t.next();
    EXPECT_TRUE(t.eof()) << "the deleted record is skipped";
    // Opens the file below the level of Table to see the code page and date taken from the header.
    dbf_file raw(dir + "/vecchio.dbf", dbf_file::mode::read);
    EXPECT_EQ(raw.codepage().name(), "IBM850");
    EXPECT_EQ(raw.last_update(), QDate(1999, 12, 31));
}

TEST_F(DbaseTable, FilesThatAreNotTablesFailWithTheirName) {
    QFile junk(dir + "/junk.dbf");
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // These 11 bytes are fewer than the 32 of a header, hence "intestazione incompleta".
    junk.write("not a table");
    junk.close();
    Table t("", dir + "/junk.dbf");
    EXPECT_EQ(error_of([&] { t.open(); }),
              "Il file " + QDir::cleanPath(dir + "/junk.dbf") +
                  " non è una tavola dBASE leggibile: intestazione incompleta");
    // The name is given without an extension, yet the message shows the full name that was looked
    // for.
    Table missing("", dir + "/assente");
    EXPECT_FALSE(missing.exists());
    EXPECT_EQ(error_of([&] { missing.open(); }),
              "La tavola " + QDir::cleanPath(dir + "/assente.dbf") + " non esiste");
}

TEST(DbaseNames, NamesAreShortUpperAndUnique) {
    struct Case {
        const char* wanted;
        QStringList taken;
        const char* name;
    };
    // Letters outside ASCII become "_", and a name already taken gets the first free number: with
    // ABCDEFGHIJ and ABCDEFGH_1 in use, the result is ABCDEFGH_2. An empty name falls back to
    // CAMPO.
    const Case cases[] = {
        {"codice", {}, "CODICE"},
        {"descrizione articolo", {}, "DESCRIZION"},
        {"città", {}, "CITT_"},
        {"codice", {"CODICE"}, "CODICE_1"},
        {"abcdefghijk", {"ABCDEFGHIJ", "ABCDEFGH_1"}, "ABCDEFGH_2"},
        {"", {}, "CAMPO"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dbf_field_name(c.wanted, c.taken), c.name) << c.wanted;
}

} // namespace
} // namespace morv::test
