// Exports of a query: dBASE III+ tables read back by dbfread and dbview, CSV by Python's
// csv module, XLSX by openpyxl; the questions and messages of each step; failures that
// leave no file and the previous one as it was.

#include "composition_fixture.h"

#include "print/outputs/query_export.h"
#include "print/outputs/section_export.h"

#include "data/engine_fixture.h"

#include "data/engines/dbase_level.h"
#include "platform/ini_file.h"
#include "testkit/scratch_mount.h"
#include "testkit/test_files.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace morv::test {
namespace {

// Runs a Python program with Debian's interpreter (where dbfread and openpyxl live) and
// gives what it printed.
QByteArray python(const QString& program, const QStringList& arguments) {
    QProcess p;
    // The full path keeps another python3 that comes earlier in PATH, such as one in a virtual
    // environment, from being started without these modules.
    p.start(QStringLiteral("/usr/bin/python3"),
            QStringList{QStringLiteral("-c"), program} + arguments);
    p.waitForFinished(60000);
    // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value. The
    // program's error text is read only if the check fails.
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return p.readAllStandardOutput();
}

// The table as dbfread reads it: fields [name, type, length, decimals] and records as
// lists (dates as "YYYY-MM-DD", null as null).
QJsonObject dbfread(const QString& file) {
    // Strict decoding makes Python raise an error on a byte that Windows-1252 does not define, so
    // a wrongly encoded table fails in python() and does not come back with replaced characters.
    const QString program = QStringLiteral(R"(
import sys, json, dbfread
t = dbfread.DBF(sys.argv[1], encoding='cp1252', char_decode_errors='strict')
fields = [[f.name, f.type, f.length, f.decimal_count] for f in t.fields]
rows = [[v.isoformat() if hasattr(v, 'isoformat') else v for v in r.values()] for r in t]
print(json.dumps({'fields': fields, 'rows': rows, 'language': t.header.language_driver}))
)");
    return QJsonDocument::fromJson(python(program, {file})).object();
}

// Hidden files are listed too, so a temporary file left by a failed export shows up in the
// comparison.
QStringList dir_entries(const QString& dir) {
    return QDir(dir).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

// Gives the export tests a SQLite table with two rows and columns of different types. The queries
// find the database by its name "db_export", so db has to stay alive as long as a query uses it.
// The messages of an export go to the script, where a test queues its answers before the export
// asks.
class OutputsExport : public ::testing::Test {
protected:
    void SetUp() override {
        db = sqlite_database(QStringLiteral("db_export"), new_sqlite_file());
        db->connect();
        // The types cover text, whole and real numbers, dates and a Boolean, which the exports
        // leave out.
        run_sql(
            QStringLiteral("CREATE TABLE clienti (nome VARCHAR(20), numero INTEGER, importo REAL, "
                           "giorno DATE, nota VARCHAR(10), attivo BOOLEAN)"));
        // The accented letters and the euro sign test the encoding, and the NULLs sit in a
        // different column in each row, one in a text field and one in a date.
        run_sql(QStringLiteral("INSERT INTO clienti VALUES ('Caffè Più', 7, 12.5, "
                               "'2026-03-01', NULL, 1)"));
        run_sql(QStringLiteral("INSERT INTO clienti VALUES ('Euro €', -3, 0.25, NULL, "
                               "'x', 0)"));
        dir = temp_dir();
    }
    void run_sql(const QString& sql) {
        Query q(QStringLiteral("db_export"));
        q.set_sql_text(sql);
        q.execute();
    }
    // Rows "riga 1".. "riga n" numbered 1..n.
    void add_rows(int n) {
        // The recursive query counts from 1 to n inside SQLite. The rows add to the two already
        // there, so add_rows(28) makes 30.
        run_sql(QStringLiteral("INSERT INTO clienti WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                               "SELECT i + 1 FROM n WHERE i < %1) SELECT 'riga ' || i, i, 1, "
                               "NULL, NULL, 0 FROM n")
                    .arg(n));
    }
    // The result holds plain pointers to q and to the database, so both must outlive the export.
    // The completion message is off, which spares most tests an answer.
    query_export_args args(Query& q, const QString& file) {
        query_export_args a;
        a.query = &q;
        a.database = db.get();
        a.file_name = file;
        a.show_completion = false;
        // The format follows from the file name: "punto.csv" gives CSV, and a name without an
        // extension, such as "Clienti", ends up as dBASE.
        a.format = export_format_of(file);
        return a;
    }
    bool export_sql(const QString& sql, const QString& file, query_export_args* out = nullptr) {
        Query q(QStringLiteral("db_export"));
        q.set_sql_text(sql);
        query_export_args a = args(q, file);
        const bool done = export_query(a);
        if (out)
            *out = a;
        return done;
    }

    std::unique_ptr<Database> db;
    QString dir;
};

TEST_F(OutputsExport, ADbfTableReadsBackInDbfreadAndDbview) {
    // The name has a capital and no extension, yet the file is found as clienti.dbf. The
    // descending order puts the row numbered 7 before the one numbered -3.
    ASSERT_TRUE(export_sql(QStringLiteral("SELECT * FROM clienti ORDER BY numero DESC"),
                           dir + QStringLiteral("/Clienti")));
    const QString file = dir + QStringLiteral("/clienti.dbf");
    ASSERT_TRUE(QFile::exists(file));
    const QJsonObject t = dbfread(file);
    // The Boolean column is not exported; names are dBASE names.
    EXPECT_EQ(QJsonDocument(t[QStringLiteral("fields")].toArray()).toJson(QJsonDocument::Compact),
              QByteArray(R"([["NOME","C",20,0],["NUMERO","N",11,0],["IMPORTO","N",20,6],)"
                         R"(["GIORNO","D",8,0],["NOTA","C",10,0]])"));
    // A dBASE text field cannot tell NULL from empty, so the NULL note reads back as "". An empty
    // date field does read back as null.
    EXPECT_EQ(QJsonDocument(t[QStringLiteral("rows")].toArray()).toJson(QJsonDocument::Compact),
              QString::fromUtf8(R"([["Caffè Più",7,12.5,"2026-03-01",""],)"
                                R"(["Euro €",-3,0.25,null,"x"]])")
                  .toUtf8());
    // 3 is the header's language driver for Windows ANSI, which tells other programs how to read
    // the text bytes.
    EXPECT_EQ(t[QStringLiteral("language")].toInt(), 3);
    // The bytes are Windows-1252.
    QFile raw(file);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    // One byte for each accented letter: E8 is è and F9 is ù, where UTF-8 would need two.
    EXPECT_TRUE(bytes.contains("Caff\xE8 Pi\xF9"));
    // 80 is the euro sign in Windows-1252; ISO 8859-1 has no such character, so this tells the two
    // apart.
    EXPECT_TRUE(bytes.contains("Euro \x80"));
    EXPECT_TRUE(bytes.contains("20260301"));

    QProcess view;
    // A second reader that shares no code with dbfread, so a table that suits just one of them is
    // noticed.
    view.start(QStringLiteral("dbview"), {QStringLiteral("-b"), QStringLiteral("-t"),
                                          QStringLiteral("-d"), QStringLiteral("|"), file});
    ASSERT_TRUE(view.waitForFinished(30000));
    // The output holds Windows-1252 bytes, not UTF-8. The checks below look at ASCII text alone,
    // so Latin-1 is close enough.
    const QString shown = QString::fromLatin1(view.readAllStandardOutput());
    EXPECT_TRUE(shown.contains(QStringLiteral("|7|"))) << shown;
    EXPECT_TRUE(shown.contains(QStringLiteral("20260301"))) << shown;
    EXPECT_EQ(view.exitCode(), 0);
}

TEST_F(OutputsExport, CsvAndXlsxHoldTheQuerysValues) {
    // One row with the characters CSV has to escape: a comma, double quotes and a line break
    // inside the same text. It also has a real in exponent form and an empty string beside the
    // NULLs of the others.
    run_sql(QStringLiteral("INSERT INTO clienti VALUES ('a,b \"c\"' || char(10) || 'd', 0, "
                           "1e-3, '2025-12-31', '', 1)"));
    const QString sql = QStringLiteral("SELECT * FROM clienti ORDER BY numero");
    ASSERT_TRUE(export_sql(sql, dir + QStringLiteral("/Dati.CSV")));
    ASSERT_TRUE(export_sql(sql, dir + QStringLiteral("/dati.xlsx")));
    // newline='' leaves line ends to the csv module, which needs this to keep the line break
    // inside the quoted field apart from the end of a record.
    const QByteArray csv_rows = python(QStringLiteral(R"(
import sys, csv, json
with open(sys.argv[1], newline='', encoding='utf-8') as f:
    print(json.dumps(list(csv.reader(f))))
)"),
                                       {dir + QStringLiteral("/dati.csv")});
    // CSV has no types, so numbers come back as text and 1e-3 is written as 0.001. NULL and the
    // empty string both become an empty field.
    EXPECT_EQ(QString::fromUtf8(QJsonDocument::fromJson(csv_rows).toJson(QJsonDocument::Compact)),
              QString::fromUtf8(R"([["nome","numero","importo","giorno","nota"],)"
                                R"(["Euro €","-3","0.25","","x"],)"
                                R"(["a,b \"c\"\nd","0","0.001","2025-12-31",""],)"
                                R"(["Caffè Più","7","12.5","2026-03-01",""]])"));
    // Cell D3 is the second data row, as row 1 holds the names, and the first data row has no
    // date. The width checks want the names' column wider than the numbers' and at least 10
    // characters for a date such as 31/12/2025.
    const QByteArray xlsx_rows = python(QStringLiteral(R"(
import sys, json, openpyxl, datetime
ws = openpyxl.load_workbook(sys.argv[1]).active
rows = [[c.value.isoformat() if isinstance(c.value, datetime.datetime) else c.value
         for c in r] for r in ws.iter_rows()]
widths = [ws.column_dimensions[l].width for l in 'ABCDE']
print(json.dumps({'rows': rows, 'fitted': widths[0] > widths[1] and widths[3] >= 10,
                  'date_format': ws['D3'].number_format}))
)"),
                                        {dir + QStringLiteral("/dati.xlsx")});
    const QJsonObject x = QJsonDocument::fromJson(xlsx_rows).object();
    // Unlike in CSV, numbers stay numbers and dates are real dates, which openpyxl gives with a
    // time of midnight. NULL and the empty string both leave an empty cell.
    EXPECT_EQ(
        QString::fromUtf8(
            QJsonDocument(x[QStringLiteral("rows")].toArray()).toJson(QJsonDocument::Compact)),
        QString::fromUtf8(R"([["nome","numero","importo","giorno","nota"],)"
                          R"(["Euro €",-3,0.25,null,"x"],)"
                          R"(["a,b \"c\"\nd",0,0.001,"2025-12-31T00:00:00",null],)"
                          R"(["Caffè Più",7,12.5,"2026-03-01T00:00:00",null]])"));
    EXPECT_TRUE(x[QStringLiteral("fitted")].toBool());
    EXPECT_EQ(x[QStringLiteral("date_format")].toString(), QStringLiteral("dd/mm/yyyy"));
}

TEST_F(OutputsExport, ACsvSeparatorOfChoiceQuotesTheFieldsHoldingIt) {
    Query q(QStringLiteral("db_export"));
    q.set_sql_text(QStringLiteral("SELECT nome, importo FROM clienti ORDER BY numero"));
    query_export_args a = args(q, dir + QStringLiteral("/punto.csv"));
    a.options.csv_separator = QLatin1Char(';');
    // The update still reaches the file although the arguments are already made, because the query
    // runs when export_query is called.
    run_sql(QStringLiteral("UPDATE clienti SET nome = 'uno;due' WHERE numero = 7"));
    ASSERT_TRUE(export_query(a));
    // Only the field holding the separator is quoted. The decimal sign stays a point, and the
    // lines end in CR LF.
    EXPECT_EQ(file_bytes(dir + QStringLiteral("/punto.csv")),
              QString::fromUtf8("nome;importo\r\nEuro €;0.25\r\n\"uno;due\";12.5\r\n").toUtf8());
}

TEST_F(OutputsExport, The132ndColumnAsksOnceYesStopsThereNoKeepsThemAll) {
    QStringList columns, values;
    // Column ci holds the value i, so the last field's name and value both show where the export
    // stopped: C132 with 132, or C140 with 140.
    for (int i = 1; i <= 140; ++i) {
        columns << QStringLiteral("c%1 INTEGER").arg(i);
        values << QString::number(i);
    }
    run_sql(QStringLiteral("CREATE TABLE larga (") + columns.join(QLatin1Char(',')) + ')');
    run_sql(QStringLiteral("INSERT INTO larga VALUES (") + values.join(QLatin1Char(',')) + ')');
    const QString question =
        QStringLiteral("La tabella che si vuole esportare comprende più di 132 campi.\r\n\r\n"
                       "Vuoi limitare l'esportazione ai primi 132 campi?");
    // Each answer writes to a file of its own, so the question about overwriting does not mix with
    // the one checked here.
    for (const auto& [reply, count] : {std::pair{answer::yes, 132}, std::pair{answer::no, 140}}) {
        script().clear_shown();
        script().push_answer(reply);
        const QString file = dir + QStringLiteral("/larga%1.dbf").arg(count);
        ASSERT_TRUE(export_sql(QStringLiteral("SELECT * FROM larga"), file));
        // The whole list is compared, which proves the question came once and not again for the
        // columns after it.
        EXPECT_EQ(script().texts(), QStringList{question});
        const QJsonObject t = dbfread(file);
        const QJsonArray fields = t[QStringLiteral("fields")].toArray();
        ASSERT_EQ(fields.size(), count);
        EXPECT_EQ(fields.last().toArray()[0].toString(), QStringLiteral("C%1").arg(count));
        EXPECT_EQ(t[QStringLiteral("rows")].toArray()[0].toArray().last().toInt(), count);
    }
}

TEST_F(OutputsExport, AnExistingFileIsKeptOnNoAndReplacedOnYes) {
    const QString file = dir + QStringLiteral("/vecchio.dbf");
    put_file(file, "vecchio");
    // The question shows the full path in capitals, while the file on disk keeps its own case.
    const QString question = file.toUpper() + QStringLiteral(" esiste già. Lo sovrascrivo?");
    script().push_answer(answer::no);
    EXPECT_FALSE(export_sql(QStringLiteral("SELECT * FROM clienti"), file));
    EXPECT_EQ(script().texts(), QStringList{question});
    EXPECT_EQ(file_bytes(file), "vecchio");
    script().push_answer(answer::yes);
    EXPECT_TRUE(export_sql(QStringLiteral("SELECT * FROM clienti"), file));
    EXPECT_EQ(dbfread(file)[QStringLiteral("rows")].toArray().size(), 2);
    // The new table took the old file's name and left no temporary file behind.
    EXPECT_EQ(dir_entries(dir), QStringList{QStringLiteral("vecchio.dbf")});
}

TEST_F(OutputsExport, AQueryFailingAfterSomeRowsLeavesThePreviousFileAndNoOther) {
    // The numbers are now -3, 7 and 1 to 60. In ascending order 52 rows are read without trouble
    // before 51 fails, because the smallest 64-bit integer has no positive counterpart and SQLite
    // reports an overflow.
    add_rows(60);
    const QString file = dir + QStringLiteral("/clienti.dbf");
    put_file(file, "precedente");
    script().push_answer(answer::yes); // overwrite
    // abs() of the smallest integer fails on the rows past 50 only.
    EXPECT_FALSE(export_sql(QStringLiteral("SELECT nome, CASE WHEN numero > 50 THEN "
                                           "abs(-9223372036854775807 - 1) ELSE numero END AS n "
                                           "FROM clienti ORDER BY numero"),
                            file));
    ASSERT_FALSE(script().shown().empty());
    // The overwrite question was shown first, so the error is the last message.
    const ShownMessage& last = script().shown().back();
    EXPECT_EQ(last.caption, QStringLiteral("Esportazione dati"));
    EXPECT_TRUE(
        last.text.startsWith(QStringLiteral("Errore durante l'esportazione dei dati\r\n\r\n")))
        << last.text;
    EXPECT_EQ(file_bytes(file), "precedente");
    EXPECT_EQ(dir_entries(dir), QStringList{QStringLiteral("clienti.dbf")});
}

TEST_F(OutputsExport, AFullDiskLeavesThePreviousFileAndNoOther) {
    scratch_mount disk(256);
    MORV_SKIP_WITHOUT_MOUNT(disk);
    const QString file = disk.file(QStringLiteral("clienti.dbf"));
    // The two-row table fits, and it becomes the previous file that the failed export must leave
    // alone.
    ASSERT_TRUE(export_sql(QStringLiteral("SELECT * FROM clienti"), file));
    const QByteArray before = file_bytes(file);
    // A record takes 112 bytes: the deletion mark, five texts of 20 and a number of 11. With 5002
    // rows that is about 560,000 bytes, meant to be more than the small disk holds.
    add_rows(5000);
    script().push_answer(answer::yes);
    EXPECT_FALSE(export_sql(QStringLiteral("SELECT nome, numero, nome AS a, nome AS b, "
                                           "nome AS c, nome AS d FROM clienti"),
                            file));
    EXPECT_EQ(file_bytes(file), before);
    EXPECT_EQ(dir_entries(disk.path()), QStringList{QStringLiteral("clienti.dbf")});
}

TEST_F(OutputsExport, TheProgressCountsEveryTwelveRecordsAndTheEnd) {
    // 30 rows give messages at 12 and 24. The total is no multiple of 12, so the last message must
    // come from the end of the export.
    add_rows(28);
    Query q(QStringLiteral("db_export"));
    q.set_sql_text(QStringLiteral("SELECT * FROM clienti"));
    query_export_args a = args(q, dir + QStringLiteral("/conto.dbf"));
    QStringList shown;
    a.progress = [&shown](const QString& text) { shown << text; };
    ASSERT_TRUE(export_query(a));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("record 12"), QStringLiteral("record 24"),
                                  QStringLiteral("30 exportati")}));
    EXPECT_FALSE(q.is_open()); // given back to its data source
}

TEST_F(OutputsExport, TheCompletionMessageNamesTheFileInUpperCase) {
    Query q(QStringLiteral("db_export"));
    q.set_sql_text(QStringLiteral("SELECT * FROM clienti"));
    query_export_args a = args(q, dir + QStringLiteral("/fine"));
    a.show_completion = true;
    // The completion message ends with an offer to open the file; answering no keeps the test from
    // starting another program.
    script().push_answer(answer::no);
    ASSERT_TRUE(export_query(a));
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].caption, QStringLiteral("Esportazione dati"));
    EXPECT_EQ(script().shown()[0].text,
              QStringLiteral("ESPORTAZIONE FELICEMENTE COMPLETATA.\r\n\r\nI dati sono sono stati "
                             "esportati su\r\n") +
                  (dir + QStringLiteral("/fine.dbf")).toUpper() +
                  QStringLiteral("\r\n\r\nVuoi aprire il suddetto file?"));
}

TEST_F(OutputsExport, FileNamesAreLowerCasedGetDbfAndAFullPath) {
    // A bare name gets the format's extension and the current folder.
    EXPECT_EQ(export_file_path(QStringLiteral("export1"), export_format::dbf),
              QDir::current().absoluteFilePath(QStringLiteral("export1.dbf")));
    // Only the file name is put in lower case. The folders keep theirs, since on a case-sensitive
    // file system /dati/mese would be another place.
    EXPECT_EQ(export_file_path(QStringLiteral("/Dati/Mese/EXPORT1.DBF"), export_format::dbf),
              QStringLiteral("/Dati/Mese/export1.dbf"));
    // Backslashes become slashes, but "C:" does not make a path absolute here, so the result lies
    // under the current folder.
    EXPECT_EQ(export_file_path(QStringLiteral("C:\\Dati\\Lista.Csv"), export_format::csv),
              QDir::current().absoluteFilePath(QStringLiteral("C:/Dati/lista.csv")));
}

TEST_F(OutputsExport, WithoutADatabaseTheDbaseLevelIsCheckedFirst) {
    const QString file = dir + QStringLiteral("/livello.dbf");
    // Leaving out the database is what brings in the check of the dBASE level. The overwrite
    // question is off because the file already exists in some of the rounds, and the only messages
    // should be those of the check.
    const auto export_without_database = [&] {
        Query q(QStringLiteral("db_export"));
        q.set_sql_text(QStringLiteral("SELECT * FROM clienti"));
        query_export_args a = args(q, file);
        a.database = nullptr;
        a.ask_overwrite = false;
        return export_query(a);
    };
    IniFile ini = morvane_ini();
    // 7 differs from the level 3 that the export asks for, which raises the question.
    ini.write_string(QStringLiteral("DBASE TABLE CREATE"), QStringLiteral("LEVEL"),
                     QStringLiteral("7"));
    const QString question = QStringLiteral(
        "La versione dei files DBF creati (ver. 7) è diversa da quella richiesta (ver. 3)."
        "\r\n\r\nVuoi impostare il valore richiesto?");
    // No keeps the setting as it is, and the export goes on regardless.
    script().push_answer(answer::no);
    EXPECT_TRUE(export_without_database());
    EXPECT_EQ(script().texts(), QStringList{question});
    EXPECT_EQ(script().shown()[0].caption, QStringLiteral("Versione files DBF"));

    script().clear_shown();
    // Removed so that its absence after the next call proves nothing was exported.
    QFile::remove(file);
    script().push_answer(answer::yes);
    // Yes stores level 3, but the change needs a restart, so this export is given up and returns
    // false.
    EXPECT_FALSE(export_without_database());
    EXPECT_EQ(script().texts(),
              (QStringList{question, QStringLiteral("Il programma dovrà essere riavviato per "
                                                    "rendere effettive le modifiche")}));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(dbase_table_level(), 3);

    script().clear_shown();
    ini.write_string(QStringLiteral("DBASE TABLE CREATE"), QStringLiteral("LEVEL"),
                     QStringLiteral("sette"));
    // A level that is no number makes the check report an error instead of asking, so no answer is
    // queued. The export still runs and writes the file.
    EXPECT_TRUE(export_without_database());
    ASSERT_EQ(script().texts().size(), 1);
    EXPECT_TRUE(script().texts()[0].startsWith(
        QStringLiteral("Errore durante la verifica/modifica delle impostazioni DBF")));
    EXPECT_TRUE(QFile::exists(file));
}

// Goes through the print window's way of exporting: a report whose second section has a query of
// its own, and a form that asks which section to export and in which format. The report connects
// by itself from its alias and parameters.
class OutputsPrintWindowExport : public CompositionTest {
protected:
    void SetUp() override {
        CompositionTest::SetUp();
        const QString database = new_sqlite_file(QStringLiteral("righe.db"));
        {
            // The inner block closes this connection before the report opens the same file through
            // its own.
            auto db = sqlite_database(QStringLiteral("db_setup"), database);
            db->connect();
            Query q(QStringLiteral("db_setup"));
            q.set_sql_text(QStringLiteral("CREATE TABLE righe (codice INTEGER, voce VARCHAR(12))"));
            q.execute();
            q.set_sql_text(QStringLiteral("INSERT INTO righe VALUES (1, 'prima'), (2, 'seconda')"));
            q.execute();
        }
        g->db_alias_or_driver = QStringLiteral("SQLITE");
        g->db_params = QStringList{QStringLiteral("DATABASE NAME=") + database};
        folder = temp_dir();
        // The folder ends in a backslash, as a Windows path would; the tests expect the files
        // inside folder all the same.
        g->default_export_filepath = folder + QStringLiteral("\\");
        // With the first section switched off, the choices come from the second one alone.
        page().section(1)->export_ = false;
        add_section(1, 0, 5, 5).set_name(QStringLiteral("Righe"));
        page().section(2)->sql_select = QStringList{QStringLiteral("SELECT * FROM righe")};
        page().section(2)->export_ = true;
    }
    QString folder;
};

TEST_F(OutputsPrintWindowExport, TheAnswersAreTheExportableSectionsInEachFormat) {
    const auto choices = section_export_choices(page());
    QStringList captions;
    for (const section_export_choice& c : choices)
        captions << c.caption;
    // One section gives three choices. The plain caption stands for dBASE, and the other two
    // formats are named at its end.
    EXPECT_EQ(captions, (QStringList{QStringLiteral("Righe (dettaglio)"),
                                     QStringLiteral("Righe (dettaglio) in CSV"),
                                     QStringLiteral("Righe (dettaglio) in XLSX")}));
    // The chosen answer (typed in the scripted form) exports into the data folder.
    script().push_form(QStringList{QStringLiteral("Righe (dettaglio) in CSV")});
    script().push_answer(answer::no); // do not open the file
    ASSERT_TRUE(export_from_print_window(*g, 1)) << script().texts().join(QLatin1Char('|'));
    // The file is called export with the format's extension, and the first line holds the column
    // names.
    EXPECT_EQ(file_bytes(folder + QStringLiteral("/export.csv")),
              QByteArray("codice,voce\r\n1,prima\r\n2,seconda\r\n"));
    const ShownMessage& question = script().shown().front();
    EXPECT_EQ(question.caption, QStringLiteral("Esportazione dati"));

    // The caption without a format must lead to export.dbf, next to the CSV file already there.
    script().push_form(QStringList{QStringLiteral("Righe (dettaglio)")});
    script().push_answer(answer::no);
    ASSERT_TRUE(export_from_print_window(*g, 1));
    EXPECT_EQ(
        dbfread(folder + QStringLiteral("/export.dbf"))[QStringLiteral("rows")].toArray().size(),
        2);
}

TEST_F(OutputsPrintWindowExport, SectionsNotExportableSayThereIsNoData) {
    // With neither section exportable there is nothing to choose from, so no form is queued and
    // the single message is the one checked below.
    page().section(2)->export_ = false;
    EXPECT_FALSE(export_from_print_window(*g, 1));
    EXPECT_EQ(script().texts(), QStringList{QStringLiteral("Non vi sono dati exportabili")});
}

} // namespace
} // namespace morv::test
