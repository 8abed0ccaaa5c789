// The print host's command line.

#include "apps/mrvprint/options.h"

#include <QCoreApplication>
#include <QTranslator>

#include <gtest/gtest.h>

namespace morv::test {
namespace {

// Feeds argument lists to mrvprint::parse and checks the options that come back. The list holds no
// program name, and the result is empty when nothing is to be printed; the problem text then tells
// an error, which has a message, from a request for help or version, which has none. Tables of
// cases drive the parameterized tests for -s and -m, and plain tests cover defaults, long names
// and translation. No report is opened, so the report name can be a bare word.
struct assignment_case {
    const char* label;
    const char* argument;
    const char* name;
    const char* value;
};

class MrvprintVariableOption : public ::testing::TestWithParam<assignment_case> {};

TEST_P(MrvprintVariableOption, TheValueIsEverythingAfterTheFirstEqualsSign) {
    const assignment_case& c = GetParam();
    QString problem;
    const auto o = mrvprint::parse({"-s", c.argument, "fatture"}, problem);
    ASSERT_TRUE(o.has_value()) << problem.toStdString();
    ASSERT_EQ(o->variables.size(), 1u);
    EXPECT_EQ(o->variables[0].first, c.name);
    EXPECT_EQ(o->variables[0].second, c.value);
    EXPECT_EQ(o->report, "fatture");
}

// Only the first equals sign divides: "FILTRO=a=b" gives the name FILTRO and the value "a=b".
// Spaces and quotes inside the value stay as they are.
const assignment_case assignment_cases[] = {
    {"plain", "NOTA=ciao", "NOTA", "ciao"},
    {"second_equals_kept", "FILTRO=a=b", "FILTRO", "a=b"},
    {"equals_at_the_end_kept", "FILTRO=x>=", "FILTRO", "x>="},
    {"empty_value", "NOTA=", "NOTA", ""},
    {"sql_condition", "WHERE=id = 3 AND nome = 'a=b'", "WHERE", "id = 3 AND nome = 'a=b'"},
};

// The label becomes part of the test's name, so it must be unique in the table and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Assignments, MrvprintVariableOption, ::testing::ValuesIn(assignment_cases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(MrvprintOptions, AVariableWithoutNameOrEqualsSignIsRefused) {
    // One argument has no equals sign and the other has nothing before it. "NOTA=" is different:
    // it is accepted with an empty value, as the table above shows.
    for (const char* bad : {"NOTA", "=x"}) {
        QString problem;
        EXPECT_FALSE(mrvprint::parse({"-s", bad, "fatture"}, problem).has_value()) << bad;
        EXPECT_EQ(problem, QStringLiteral("variabile senza valore: ") + bad);
    }
}

struct mode_case {
    const char* label;
    const char* argument;
    int mode;
};

class MrvprintModeOption : public ::testing::TestWithParam<mode_case> {};

// -m takes the print window's modes by name, in any case, as well as by number.
TEST_P(MrvprintModeOption, NamesAndNumbersGiveTheWindowMode) {
    const mode_case& c = GetParam();
    QString problem;
    const auto o = mrvprint::parse({"-m", c.argument, "fatture"}, problem);
    ASSERT_TRUE(o.has_value()) << problem.toStdString();
    EXPECT_EQ(o->mode, c.mode);
}

// Three modes, 0 to 2, with a name and a number for each, and one name in capitals to show that
// case does not count.
const mode_case mode_cases[] = {
    {"preview", "preview", 0}, {"zero", "0", 0}, {"dialog", "dialog", 1},      {"one", "1", 1},
    {"print", "print", 2},     {"two", "2", 2},  {"upper_case", "PREVIEW", 0},
};

INSTANTIATE_TEST_SUITE_P(Modes, MrvprintModeOption, ::testing::ValuesIn(mode_cases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST(MrvprintOptions, AnUnknownModeIsRefusedWithTheNames) {
    // 3 and -1 lie just outside the range 0 to 2. The empty argument must be refused too, not
    // taken as 0 or as the default.
    for (const char* bad : {"pdf", "3", "-1", ""}) {
        QString problem;
        EXPECT_FALSE(mrvprint::parse({"-m", bad, "fatture"}, problem).has_value()) << bad;
        EXPECT_EQ(problem, QStringLiteral("modo di stampa sconosciuto: %1 (preview, dialog, print "
                                          "o 0, 1, 2)")
                               .arg(bad));
    }
}

TEST(MrvprintOptions, WithoutModeItPrintsWithoutWindow) {
    QString problem;
    const auto o = mrvprint::parse({"fatture"}, problem);
    ASSERT_TRUE(o.has_value());
    // The same mode that "-m print" gives.
    EXPECT_EQ(o->mode, 2);
}

// Every option keeps its letter and meaning; -c splits at ";" and may be repeated.
TEST(MrvprintOptions, EveryOptionKeepsItsLetter) {
    QString problem;
    const auto o = mrvprint::parse({"-p", "/a;/b", "-a", "DEMO", "-c",
                                    "DATABASE NAME=x.db; USER=io", "-c", "PORT=5", "-d", "ufficio",
                                    "-o", "f.pdf", "-n", "3", "-s", "A=1", "-s", "B=2", "fatture"},
                                   problem);
    ASSERT_TRUE(o.has_value()) << problem.toStdString();
    EXPECT_EQ(o->search_path, "/a;/b");
    EXPECT_EQ(o->alias, "DEMO");
    // The two -c options add up to one list in the order given, and the blank after ";" is
    // dropped: " USER=io" becomes "USER=io". The search path above keeps its ";" unsplit.
    EXPECT_EQ(o->connection_params, QStringList({"DATABASE NAME=x.db", "USER=io", "PORT=5"}));
    EXPECT_EQ(o->printer, "ufficio");
    EXPECT_EQ(o->pdf_file, "f.pdf");
    EXPECT_EQ(o->runs, 3);
    ASSERT_EQ(o->variables.size(), 2u);
    EXPECT_EQ(o->variables[1].first, "B");
    EXPECT_EQ(o->report, "fatture");
}

TEST(MrvprintOptions, LongNamesStandForTheLetters) {
    QString problem;
    // Mixes both ways of giving a long option its value, joined by "=" and as the next argument.
    const auto o = mrvprint::parse(
        {"--mode=dialog", "--set", "A=x=y", "--output", "f.pdf", "--runs=2", "fatture"}, problem);
    ASSERT_TRUE(o.has_value()) << problem.toStdString();
    EXPECT_EQ(o->mode, 1);
    ASSERT_EQ(o->variables.size(), 1u);
    EXPECT_EQ(o->variables[0].second, "x=y");
    EXPECT_EQ(o->pdf_file, "f.pdf");
    EXPECT_EQ(o->runs, 2);
}

TEST(MrvprintOptions, HelpAndVersionAreNoPrint) {
    for (const char* asked : {"--help", "-h", "--version"}) {
        // Starts with a text so that the check below proves parse clears it.
        QString problem = "x";
        EXPECT_FALSE(mrvprint::parse({asked}, problem).has_value()) << asked;
        EXPECT_EQ(problem, "") << asked;
    }
}

// A translation of every text, marked, to see which texts go through Qt's translation.
class marking_translator : public QTranslator {
public:
    QString translate(const char* context, const char* source, const char*, int) const override {
        return QStringLiteral("<%1>").arg(QString::fromUtf8(source));
        Q_UNUSED(context)
    }
    // A QTranslator without a loaded file counts as empty, and installTranslator returns false for
    // an empty one.
    bool isEmpty() const override { return false; }
};

TEST(MrvprintOptions, TheOwnTextsGoThroughTranslation) {
    marking_translator translator;
    ASSERT_TRUE(QCoreApplication::installTranslator(&translator));
    // The help must be built while the translator is installed, since the texts are looked up at
    // that moment.
    const QString help = mrvprint::print_command_line().help_text();
    QString problem;
    mrvprint::parse({"-m", "pdf", "fatture"}, problem);
    // Removed before the checks, so that an early end of the test cannot leave Qt with a pointer
    // to a destroyed local object.
    QCoreApplication::removeTranslator(&translator);
    // The marks nest in the usage line because the argument part is translated by itself and then
    // put into the translated sentence.
    for (const char* text :
         {"<uso: mrvprint <[OPZIONI] REPORT>>", "<Opzioni:>", "<mostra questo aiuto ed esce>",
          "<Modi di stampa (-m):>", "<PERCORSO>", "<Esempi:>"})
        EXPECT_TRUE(help.contains(QString::fromUtf8(text))) << text << "\n" << help.toStdString();
    EXPECT_TRUE(problem.startsWith("<modo di stampa sconosciuto: pdf")) << problem.toStdString();
}

} // namespace
} // namespace morv::test
