// Every program and every mrvtool verb as a user meets them on a terminal: --help and
// --version on standard output with status 0; a wrong option or a missing argument as the
// problem and the usage on standard error with status 2; a missing or damaged file and a
// failed job as the error text with status 1; success with status 0. The stream a row
// names carries the text; the other one stays empty, so that no warning of the toolkit
// slips in, also with XDG_RUNTIME_DIR unset as under cron or as root.
//
// Rows a program cannot have are left out: printers reads no file; check, dump, vars and
// sections do nothing beyond reading, so their failure is the damaged file; the designer
// shows a missing or damaged file in its window, and without a display it fails instead.

#include "testkit/invoice_database.h"
#include "testkit/mrvtool_run.h"
#include "testkit/param_names.h"
#include "testkit/testkit.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <vector>

namespace morv::test {
namespace {

// Names the stream that must carry a row's text. out and err also demand that the opposite stream
// is empty; neither demands silence on both.
enum class stream { out, err, neither };

// One run of one program and what must come of it. The rows fill the members by position, so their
// order is the table's format: a new member belongs at the end with a default value, as display
// has, or the existing rows must change. The pointers refer to string literals, which live as long
// as the process.
struct cli_case {
    const char* label;
    const char* program; // "mrvprint", "mrvtool", "morvane"
    // The words in the order the program receives them. Placeholders such as @good are expanded
    // when the test runs, because the test's folder is not yet known when this table is built.
    std::vector<const char*> arguments;
    // A 2 also makes the test look for the usage line on standard error, so a row with that status
    // has to name err; with out it would demand an empty and a filled error stream at once.
    int code;
    // Not implied by the status: check and upgrade report a bad file on standard output with
    // status 1, and a successful mrvprint names its PDF on standard error with status 0.
    stream text_on;   // where the text goes; the other stream stays empty
    // Looked for as a case-sensitive substring, after the same expansion as the arguments, so "PDF
    // scritto in @pdf" is compared with the real path.
    const char* says; // part of that text
    // False is for rows that expect the lack of a screen as a failure, and for help and version
    // texts that must work without one.
    bool display = true;
};

// googletest finds this function by argument-dependent lookup, so it has to stay in the namespace
// of cli_case. Without it a failing row would be shown as a dump of the struct's bytes.
void PrintTo(const cli_case& c, std::ostream* os) {
    *os << c.program;
    // The words are printed unexpanded, as "mrvtool check @good", so a reported row can be found
    // in the table by its text.
    for (const char* word : c.arguments)
        *os << ' ' << word;
}

// Words of the table that stand for the test's files.
struct files {
    // The other paths are derived from this one at each call, so it must be set before any of them
    // is used; while empty it would give "/fatture.MRV", at the root of the file system.
    QString dir;
    QString good() const { return dir + "/fatture.MRV"; }
    QString damaged() const { return dir + "/rotto.MRV"; }
    // SetUp leaves this path without a file; the missing-file rows depend on that.
    QString missing() const { return dir + "/assente.MRV"; }
    QString database() const { return dir + "/fatture.db"; }

    // Replaces placeholders wherever they stand in a word: with dir "/tmp/t", "DATABASE NAME=@db"
    // becomes "DATABASE NAME=/tmp/t/fatture.db", and "1+2" passes unchanged. The steps run one
    // after another over the whole word, so a new placeholder that begins with an existing one
    // must be replaced before it: "@dbcopy" after the "@db" step would already have become
    // "/tmp/t/fatture.dbcopy".
    QString expand(QString word) const {
        word.replace("@good", good());
        word.replace("@damaged", damaged());
        word.replace("@missing", missing());
        // The folder itself is absent, not just the file. In an existing folder a database engine
        // might create the missing file and open it empty, and the job would not fail where the
        // row expects it to.
        word.replace("@nodb", dir + "/manca/x.db");
        word.replace("@db", database());
        // An existing folder, passed to upgrade as the output file so that saving must fail
        // although the report itself loads.
        word.replace("@folder", dir + "/cartella");
        word.replace("@pdf", dir + "/uscita.pdf");
        word.replace("@dir", dir);
        return word;
    }
};

// The macros must be string literals, since QStringLiteral accepts nothing else. mrvtool is the
// fallback for any other name, so a further program needs its own branch here; otherwise its rows
// would run mrvtool.
QString program_path(const QString& name) {
    if (name == "mrvprint")
        return QStringLiteral(MRVPRINT_PATH);
    if (name == "morvane")
        return QStringLiteral(MORVANE_PATH);
    return QStringLiteral(MRVTOOL_PATH);
}

// googletest builds a new fixture and runs SetUp for each row, so a row starts from newly written
// files and does not rely on what another row left. The price is one run of the demo program per
// row.
class CommandLineTable : public ::testing::TestWithParam<cli_case> {
protected:
    // The demo report over a small database, a damaged report and a folder.
    void SetUp() override {
        // Comes first because each path used below is built from it.
        f.dir = temp_dir();
        // A fatal assertion inside a helper returns from that helper alone; the wrapper makes it
        // end SetUp too, and googletest then skips the test body. The database is made before the
        // demo program runs, since that program is given its path.
        ASSERT_NO_FATAL_FAILURE(make_demo_database(f.database(), 3));
        const tool_run made = run_program(QStringLiteral(MRVDEMO_PATH), {f.good(), f.database()});
        ASSERT_EQ(made.code, 0) << made.err;
        QFile damaged(f.damaged());
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
        // The file must exist and open but not hold a whole report: the mrvtool rows expect
        // "Lettura file fallita" from it, whereas a file that cannot be opened gives "Impossibile
        // aprire il file".
        damaged.write("File formato MORVANE\r\n 571\r\nx\r\n");
        // QFile buffers what is written, and the programs that read this file are separate
        // processes, so the bytes have to be on disk before one starts.
        damaged.close();
        ASSERT_TRUE(QDir().mkpath(f.dir + "/cartella"));
    }

    files f;
};

// Runs the row's program and judges how it ended: first that it did not crash, then the status,
// then both streams. A crash stops the test, as status and texts would say nothing after it. The
// later checks are EXPECTs, so one run can report a wrong status and a wrong text together.
TEST_P(CommandLineTable, ExitStatusAndStream) {
    const cli_case& c = GetParam();
    QStringList arguments;
    for (const char* word : c.arguments)
        arguments << f.expand(QString::fromUtf8(word));
    // No session runtime folder, no CUPS scheduler; no display when the row says so.
    QStringList environment{"XDG_RUNTIME_DIR", "CUPS_SERVER=" + f.dir + "/nessuno.sock"};
    // A bare name takes the variable out of the program's environment, while NAME=value sets it.
    // QT_QPA_PLATFORM goes as well as the two display variables: with a value such as "offscreen"
    // Qt would start without a screen, and the failure these rows expect would not occur.
    if (!c.display)
        environment << "QT_QPA_PLATFORM"
                    << "DISPLAY"
                    << "WAYLAND_DISPLAY";
    const tool_run run = run_program(program_path(c.program), arguments, environment);

    ASSERT_FALSE(run.crashed) << run.err;
    EXPECT_EQ(run.code, c.code) << "out: " << run.out << "\nerr: " << run.err;
    // text is the stream that must speak and other the one that must stay silent. For neither,
    // this choice has no effect, because the branch below returns before using them.
    const QString& text = c.text_on == stream::out ? run.out : run.err;
    const QString& other = c.text_on == stream::out ? run.err : run.out;
    if (c.text_on == stream::neither) {
        // Comparing with "" rather than testing isEmpty() makes a failure show what was written.
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, "");
        return;
    }
    EXPECT_TRUE(text.contains(f.expand(QString::fromUtf8(c.says)))) << text;
    // An exact comparison, so a single stray warning line fails the row even when status and
    // expected text are right.
    EXPECT_EQ(other, "") << "the other stream";
    // Required on top of the row's own text. Just the program's name is checked, not the verb: for
    // "mrvtool check -q" both "uso: mrvtool check FILE..." and a general "uso: mrvtool" line would
    // pass.
    if (c.code == 2)
        EXPECT_TRUE(run.err.contains(QStringLiteral("uso: ") + c.program)) << run.err;
}

// clang-format off
const cli_case cases[] = {
    // mrvprint
    {"mrvprint help", "mrvprint", {"--help"}, 0, stream::out, "uso: mrvprint [OPZIONI] REPORT"},
    {"mrvprint h", "mrvprint", {"-h"}, 0, stream::out, "preview, 0"},
    {"mrvprint version", "mrvprint", {"--version"}, 0, stream::out, "mrvprint (MORVANE) 5.71\n"},
    {"mrvprint wrong option", "mrvprint", {"-x", "@good"}, 2, stream::err, "mrvprint: opzione sconosciuta: -x"},
    {"mrvprint wrong mode", "mrvprint", {"-m", "pdf", "@good"}, 2, stream::err, "modo di stampa sconosciuto: pdf"},
    {"mrvprint option without value", "mrvprint", {"@good", "-s"}, 2, stream::err, "manca il valore dell'opzione -s"},
    {"mrvprint no report", "mrvprint", {}, 2, stream::err, "manca il report da stampare"},
    {"mrvprint missing file", "mrvprint", {"-p", "@dir", "assente"}, 1, stream::err, "Report non trovato: assente"},
    {"mrvprint damaged file", "mrvprint", {"-o", "@pdf", "@damaged"}, 1, stream::err, "Impossibile caricare il report @damaged"},
    {"mrvprint job failure", "mrvprint", {"-c", "DATABASE NAME=@nodb", "-o", "@pdf", "@good"}, 1, stream::err, "Errore"},
    {"mrvprint preview without display", "mrvprint", {"-m", "preview", "@good"}, 1, stream::err, "richiede uno schermo", false},
    {"mrvprint success", "mrvprint", {"-c", "DATABASE NAME=@db", "-m", "print", "-o", "@pdf", "@good"}, 0, stream::err, "PDF scritto in @pdf"},
    // mrvtool itself
    {"mrvtool help", "mrvtool", {"--help"}, 0, stream::out, "set-operator-password  imposta la password"},
    {"mrvtool version", "mrvtool", {"--version"}, 0, stream::out, "mrvtool (MORVANE) 5.71\n"},
    {"mrvtool wrong option", "mrvtool", {"--json"}, 2, stream::err, "opzione sconosciuta: --json"},
    {"mrvtool help with a value", "mrvtool", {"--help=tutto"}, 2, stream::err, "--help"},
    {"mrvtool no command", "mrvtool", {}, 2, stream::err, "manca il comando"},
    {"mrvtool unknown command", "mrvtool", {"stampa"}, 2, stream::err, "comando sconosciuto: stampa"},
    // mrvtool printers
    {"printers help", "mrvtool", {"printers", "--help"}, 0, stream::out, "uso: mrvtool printers [--json]"},
    {"printers version", "mrvtool", {"printers", "--version"}, 0, stream::out, "mrvtool (MORVANE) 5.71"},
    {"printers wrong option", "mrvtool", {"printers", "--xml"}, 2, stream::err, "opzione sconosciuta: --xml"},
    {"printers extra argument", "mrvtool", {"printers", "@good"}, 2, stream::err, "argomento inatteso"},
    {"printers success", "mrvtool", {"printers", "--json"}, 0, stream::out, "\"Morvane PDF\""},
    // mrvtool check
    {"check help", "mrvtool", {"check", "--help"}, 0, stream::out, "uso: mrvtool check FILE..."},
    {"check version", "mrvtool", {"check", "--version"}, 0, stream::out, "5.71"},
    {"check wrong option", "mrvtool", {"check", "-q", "@good"}, 2, stream::err, "opzione sconosciuta: -q"},
    {"check no file", "mrvtool", {"check"}, 2, stream::err, "manca il file"},
    {"check missing file", "mrvtool", {"check", "@missing"}, 1, stream::out, "@missing: Impossibile aprire il file"},
    {"check damaged file", "mrvtool", {"check", "@damaged"}, 1, stream::out, "@damaged: Lettura file fallita"},
    {"check success", "mrvtool", {"check", "@good"}, 0, stream::out, "@good: OK, versione 571"},
    // mrvtool upgrade
    {"upgrade help", "mrvtool", {"upgrade", "-h"}, 0, stream::out, "uso: mrvtool upgrade FILE [OUT]"},
    {"upgrade version", "mrvtool", {"upgrade", "--version"}, 0, stream::out, "5.71"},
    {"upgrade wrong option", "mrvtool", {"upgrade", "--force", "@good"}, 2, stream::err, "opzione sconosciuta: --force"},
    {"upgrade no file", "mrvtool", {"upgrade"}, 2, stream::err, "manca il file"},
    {"upgrade missing file", "mrvtool", {"upgrade", "@missing", "@dir/nuovo.mrv"}, 1, stream::out, "Impossibile aprire il file"},
    {"upgrade damaged file", "mrvtool", {"upgrade", "@damaged", "@dir/nuovo.mrv"}, 1, stream::out, "Lettura file fallita"},
    {"upgrade job failure", "mrvtool", {"upgrade", "@good", "@folder"}, 1, stream::out, "Salvataggio fallito"},
    {"upgrade success", "mrvtool", {"upgrade", "@good", "@dir/copia.mrv"}, 0, stream::out, "@dir/copia.mrv: versione 571 -> 571"},
    // mrvtool dump
    {"dump help", "mrvtool", {"dump", "--help"}, 0, stream::out, "--show-secrets"},
    {"dump version", "mrvtool", {"dump", "--version"}, 0, stream::out, "5.71"},
    {"dump wrong option", "mrvtool", {"dump", "--yaml", "@good"}, 2, stream::err, "opzione sconosciuta: --yaml"},
    {"dump no file", "mrvtool", {"dump"}, 2, stream::err, "manca il file"},
    {"dump missing file", "mrvtool", {"dump", "@missing"}, 1, stream::err, "Impossibile aprire il file"},
    {"dump damaged file", "mrvtool", {"dump", "@damaged"}, 1, stream::err, "Lettura file fallita"},
    {"dump success", "mrvtool", {"dump", "@good"}, 0, stream::out, "\"report_version\": 571"},
    // mrvtool records
    {"records help", "mrvtool", {"records", "--help"}, 0, stream::out, "-s, --set NOME=VALORE"},
    {"records version", "mrvtool", {"records", "--version"}, 0, stream::out, "5.71"},
    {"records wrong option", "mrvtool", {"records", "-z", "@good"}, 2, stream::err, "opzione sconosciuta: -z"},
    {"records no file", "mrvtool", {"records"}, 2, stream::err, "uso: mrvtool records FILE"},
    {"records missing file", "mrvtool", {"records", "@missing"}, 1, stream::err, "Impossibile aprire il file"},
    {"records damaged file", "mrvtool", {"records", "@damaged"}, 1, stream::err, "Lettura file fallita"},
    {"records job failure", "mrvtool", {"records", "@good", "-c", "DATABASE NAME=@nodb"}, 1, stream::err, "Errore"},
    {"records success", "mrvtool", {"records", "@good", "-c", "DATABASE NAME=@db"}, 0, stream::out, "\tRIGHE\t"},
    // mrvtool eval
    {"eval help", "mrvtool", {"eval", "--help"}, 0, stream::out, "uso: mrvtool eval FILE FORMULA"},
    {"eval version", "mrvtool", {"eval", "--version"}, 0, stream::out, "5.71"},
    {"eval wrong option", "mrvtool", {"eval", "--fast", "@good", "1+2"}, 2, stream::err, "opzione sconosciuta: --fast"},
    {"eval no formula", "mrvtool", {"eval", "@good"}, 2, stream::err, "manca la formula"},
    {"eval missing file", "mrvtool", {"eval", "@missing", "1+2"}, 1, stream::err, "Impossibile aprire il file"},
    {"eval damaged file", "mrvtool", {"eval", "@damaged", "1+2"}, 1, stream::err, "Lettura file fallita"},
    {"eval job failure", "mrvtool", {"eval", "@good", "ABORT(\"fermo\")"}, 1, stream::err, "fermo"},
    {"eval success", "mrvtool", {"eval", "@good", "--", "-1+3"}, 0, stream::out, "2\n"},
    // mrvtool vars
    {"vars help", "mrvtool", {"vars", "--help"}, 0, stream::out, "uso: mrvtool vars FILE [--json]"},
    {"vars version", "mrvtool", {"vars", "--version"}, 0, stream::out, "5.71"},
    {"vars wrong option", "mrvtool", {"vars", "--xml", "@good"}, 2, stream::err, "opzione sconosciuta: --xml"},
    {"vars no file", "mrvtool", {"vars"}, 2, stream::err, "manca il report"},
    {"vars missing file", "mrvtool", {"vars", "@missing"}, 1, stream::err, "Impossibile aprire il file"},
    {"vars damaged file", "mrvtool", {"vars", "@damaged"}, 1, stream::err, "Lettura file fallita"},
    {"vars success", "mrvtool", {"vars", "@good"}, 0, stream::out, "IMPORTO"},
    // mrvtool sections
    {"sections help", "mrvtool", {"sections", "--help"}, 0, stream::out, "uso: mrvtool sections FILE [--json]"},
    {"sections version", "mrvtool", {"sections", "--version"}, 0, stream::out, "5.71"},
    {"sections wrong option", "mrvtool", {"sections", "--xml", "@good"}, 2, stream::err, "opzione sconosciuta: --xml"},
    {"sections no file", "mrvtool", {"sections"}, 2, stream::err, "manca il report"},
    {"sections missing file", "mrvtool", {"sections", "@missing"}, 1, stream::err, "Impossibile aprire il file"},
    {"sections damaged file", "mrvtool", {"sections", "@damaged"}, 1, stream::err, "Lettura file fallita"},
    {"sections success", "mrvtool", {"sections", "--json", "@good"}, 0, stream::out, "\"sql_alias\": \"RIGHE\""},
    // morvane
    {"morvane help", "morvane", {"--help"}, 0, stream::out, "/Anome  usa l'alias \"nome\""},
    {"morvane help without display", "morvane", {"-h"}, 0, stream::out, "uso: morvane", false},
    {"morvane version", "morvane", {"--version"}, 0, stream::out, "morvane (MORVANE) 5.71\n", false},
    {"morvane wrong option", "morvane", {"--nuovo"}, 2, stream::err, "opzione sconosciuta: --nuovo"},
    {"morvane without display", "morvane", {"@good"}, 1, stream::err, "nessuno schermo", false},
    // A designer that starts stays open: its start and end are tested with its window.
};
// clang-format on

INSTANTIATE_TEST_SUITE_P(Programs, CommandLineTable, ::testing::ValuesIn(cases), label_name{});

} // namespace
} // namespace morv::test
