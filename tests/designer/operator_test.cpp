// The system operator: the password kept as a salted hash, the day code only when the
// installation enables it, the question behind the menu item and behind Ctrl+Shift+Alt+S.

#include "designer_fixture.h"

#include "platform/ini_file.h"
#include "platform/operator_password.h"

#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QProcess>

#include <sys/stat.h>

namespace morv::test {
namespace {

// Checks the operator password at two levels: the stored hash, the command line tool and the day
// code are called directly, and then the same rules are driven through the designer's menu item
// and key hook. The direct tests write a password and ask for a match afterwards, so each result
// depends on what was stored last. The designer tests queue the answer with push_form, trigger the
// command and read the forms and messages back from shown() in the order they appeared. An
// accepted answer ends up in g->system_operator, which also decides whether a later command has to
// ask.
TEST(OperatorPassword, FirstStartStoresTheDefaultAsAPrivateSaltedHash) {
    ensure_operator_password();
    for (const QString& file : {operator_password_file(), operator_secret_file()}) {
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(file).constData(), &st), 0) << file;
        // The mask drops the file type bits of st_mode and keeps the permissions. 0600 lets the
        // owner read and write and gives group and others nothing.
        EXPECT_EQ(st.st_mode & 0777, 0600u) << file;
    }
    QFile f(operator_password_file());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray stored = f.readAll();
    EXPECT_TRUE(stored.startsWith("pbkdf2-sha256$"));
    EXPECT_FALSE(stored.contains(default_operator_password)) << "never in the clear";
    EXPECT_TRUE(operator_password_matches(QString::fromLatin1(default_operator_password)));
    EXPECT_FALSE(operator_password_matches("571570"));
    EXPECT_FALSE(operator_password_matches(""));
}

TEST(OperatorPassword, ANewPasswordReplacesTheOldOne) {
    set_operator_password("123456");
    EXPECT_TRUE(operator_password_matches("123456"));
    EXPECT_FALSE(operator_password_matches(QString::fromLatin1(default_operator_password)));
    // A password is six digits: "12ab56" has the length but holds letters, "12345" is one digit
    // short. A refused change must leave the earlier password in force.
    EXPECT_THROW(set_operator_password("12ab56"), Error);
    EXPECT_THROW(set_operator_password("12345"), Error);
    EXPECT_TRUE(operator_password_matches("123456"));
}

TEST(OperatorPassword, MrvtoolSetsItFromStandardInput) {
    QProcess tool;
    tool.start(QStringLiteral(MRVTOOL_PATH), {"set-operator-password"});
    ASSERT_TRUE(tool.waitForStarted());
    tool.write("654321\n");
    // Closing the channel gives the tool an end of input, so it cannot wait for more after the
    // line.
    tool.closeWriteChannel();
    ASSERT_TRUE(tool.waitForFinished(30000));
    EXPECT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().toStdString();
    EXPECT_TRUE(operator_password_matches("654321"));
    QProcess bad;
    bad.start(QStringLiteral(MRVTOOL_PATH), {"set-operator-password"});
    bad.write("abc\n");
    bad.closeWriteChannel();
    ASSERT_TRUE(bad.waitForFinished(30000));
    // A refused password ends the tool with code 1, and the one set by the first run still
    // matches.
    EXPECT_EQ(bad.exitCode(), 1);
    EXPECT_TRUE(operator_password_matches("654321"));
}

// The code's digits must occur in order, with other characters allowed between them, and the
// answer must end on the last digit. For 1234, "x1y2z34" passes, "12345" fails because a 5 follows
// the 4, and "1243" fails because no 4 follows the 3. Length counts too: the 12 characters of
// "abcdefgh1234" pass, one more is refused.
TEST(OperatorPassword, DayCodeDigitsInOrderEndingWithTheLast) {
    const struct {
        const char* answer;
        bool accepted;
    } cases[] = {{"1234", true},   {"x1y2z34", true},      {"991234", true},
                 {"12345", false}, {"1243", false},        {"", false},
                 {"123", false},   {"abcdefgh1234", true}, {"abcdefghi1234", false}};
    for (const auto& c : cases)
        EXPECT_EQ(answer_matches_day_code(c.answer, "1234"), c.accepted) << c.answer;
    for (int day = 1; day <= 31; ++day)
        EXPECT_EQ(day_code(day).size(), 4) << day;
}

TEST(OperatorPassword, DayCodeOnlyWhenTheInstallationEnablesIt) {
    const QString today = day_code(QDate::currentDate().day());
    EXPECT_FALSE(day_code_enabled());
    EXPECT_FALSE(operator_answer_accepted(today));
    // Only this entry changes between the refusal and the acceptance of the same answer, so the
    // setting has to take effect within the running process.
    morvane_ini().write_string("operator", "day_code", "1");
    EXPECT_TRUE(operator_answer_accepted(today));
}

TEST_F(DesignerTest, SystemOperatorNeedsThePassword) {
    script().push_form(QStringList{"000000"});
    trigger("itm_system_operator");
    // Two entries: the question itself, then the refusal message.
    ASSERT_EQ(script().shown().size(), 2u);
    EXPECT_EQ(script().shown()[0].caption, "System operator");
    EXPECT_EQ(script().shown()[1].text, "Password NON valida");
    EXPECT_FALSE(g->system_operator);

    script().clear_shown();
    script().push_form(QStringList{""});
    trigger("itm_system_operator");
    EXPECT_EQ(script().shown().size(), 1u) << "an empty answer is refused silently";

    script().clear_shown();
    script().push_form(QStringList{QString::fromLatin1(default_operator_password)});
    // The name is set before the trigger because the window title checked below is built from it.
    g->set_file_name(path("x.MRV"));
    trigger("itm_system_operator");
    EXPECT_TRUE(g->system_operator);
    EXPECT_EQ(g->operator_name, "system");
    EXPECT_EQ(window->windowTitle(), "MORVANE - " + g->file_name + " [system]");
}

TEST_F(DesignerTest, OperatorKeyOpensTheQuestionInstead) {
    window->show();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_S,
                    Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier);
    // The hook only claims the key. The form's answer is queued after this call and still reaches
    // the question, which opens when processEvents runs.
    EXPECT_TRUE(g->key_hook(Qt::Key_S, true, true, true, false));
    script().push_form(std::nullopt);
    QCoreApplication::processEvents();
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].caption, "System operator");
    EXPECT_FALSE(g->system_operator);
}

// Triggering a checkable action flips its check mark by itself, so after a wrong answer the mark
// has to be off again, in step with the flag.
TEST_F(DesignerTest, DontWriteVersionAsksOutsideOperatorMode) {
    script().push_form(QStringList{"999999"});
    trigger("itm_non_inserire_versione");
    EXPECT_FALSE(g->dont_write_version);
    EXPECT_FALSE(window->action("itm_non_inserire_versione")->isChecked());
    EXPECT_EQ(script().texts().last(), "Password NON riconosciuta");

    g->system_operator = true;
    script().clear_shown();
    trigger("itm_non_inserire_versione");
    EXPECT_TRUE(script().shown().empty());
    EXPECT_TRUE(g->dont_write_version);
    EXPECT_TRUE(window->action("itm_non_inserire_versione")->isChecked());
}

} // namespace
} // namespace morv::test
