// Secrets are masked as "***" in parameter lines, texts, messages, the error log and the
// debug log.

#include "support/debug_log.h"
#include "support/error_messages.h"
#include "support/secrets.h"
#include "testkit/testkit.h"

#include <gtest/gtest.h>

#include <QFile>

namespace morv {
namespace {

using test::script;

// A file that cannot be opened reads as empty text. An empty log would pass every check that a
// secret is absent, so the tests first assert that an expected text is there.
QString read_text(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

struct line_case {
    const char* name;
    const char* line;
    const char* shown;
};

// GoogleTest finds this by its name and prints the case's name with it, instead of the raw bytes
// of the struct.
void PrintTo(const line_case& c, std::ostream* os) {
    *os << c.name;
}

class MaskedParamLine : public ::testing::TestWithParam<line_case> {};

// Only the value may change: " Password = a b " keeps its name with the blanks around it, and
// everything after the equals sign becomes "***".
TEST_P(MaskedParamLine, ShowsTheLineWithItsSecretMasked) {
    EXPECT_EQ(masked_param_line(QString::fromUtf8(GetParam().line)),
              QString::fromUtf8(GetParam().shown));
}

// The case names become part of the test names, where GoogleTest allows only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Lines, MaskedParamLine,
    ::testing::Values(
        line_case{"password", "PASSWORD=s3cret", "PASSWORD=***"},
        line_case{"odbc_pwd_lower_case", "pwd=x", "pwd=***"},
        line_case{"blanks_around_the_name", " Password = a b ", " Password =***"},
        line_case{"a_name_holding_password", "SMTP PASSWORD=posta", "SMTP PASSWORD=***"},
        line_case{"empty_password", "PASSWORD=", "PASSWORD=***"},
        line_case{"user_name_stays", "USER NAME=mario", "USER NAME=mario"},
        line_case{"port_stays", "PORT=5432", "PORT=5432"},
        line_case{"line_without_a_name", "novalue", "novalue"},
        line_case{"connection_string_inside_a_value", "ODBC CONNECT=DSN=a;UID=u;PWD={x;y};",
                  "ODBC CONNECT=DSN=a;UID=u;PWD=***;"},
        line_case{"url_inside_a_value", "URL=postgresql://mario:segreto@db/x",
                  "URL=postgresql://mario:***@db/x"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(MaskedText, EngineMessagesLoseTheConnectionsSecrets) {
    // The password holds a semicolon on purpose: it has to be masked as a whole value, not cut at
    // the separator.
    const QStringList lines = {"USER NAME=mario", "PASSWORD=Tr0ub4dor;x"};
    // The first message names no key, so only the value from the lines gives the secret away. In
    // the next ones the key does it, and the value's end depends on its form: braces may hold a
    // semicolon, and a doubled quote does not close a quoted value.
    const std::pair<const char*, const char*> cases[] = {
        {"login failed for Tr0ub4dor;x", "login failed for ***"},
        {"DSN=a;UID=mario;PWD={Tr0ub;x};", "DSN=a;UID=mario;PWD=***;"},
        {"host=h password='p''q' port=1", "host=h password=*** port=1"},
        {"\"PASSWORD=abc\", next", "\"PASSWORD=***\", next"},
        {"MORVANE_SMTP_PASSWORD=abc", "MORVANE_SMTP_PASSWORD=***"},
        {"no secret here", "no secret here"},
    };
    for (const auto& [message, expected] : cases)
        EXPECT_EQ(masked_text(QString::fromUtf8(message), lines), QString::fromUtf8(expected))
            << message;
}

TEST(MaskedText, RememberedSecretsAreMaskedAnywhere) {
    remember_secrets_of({"DATABASE NAME=x.db", "PASSWORD=Qx7-ricordata-9"});
    remember_secret(QStringLiteral("Mw3-posta-5"));
    remember_secret(QStringLiteral("ab")); // too short to mask by value
    // No lines are passed here, so the masking rests on the remembered values alone.
    EXPECT_EQ(masked_text("connessione con Qx7-ricordata-9 e Mw3-posta-5 fallita: ab"),
              "connessione con *** e *** fallita: ab");
}

TEST(MaskedText, MessagesAndTheErrorLogNeverHoldASecret) {
    remember_secret(QStringLiteral("Kd2-errore-4"));
    try {
        // Two secrets found in two ways: the first by its remembered value, the second only by the
        // "PWD=" before it.
        throw Error(QStringLiteral("il server rifiuta Kd2-errore-4 (PWD=Zz9-chiave)"));
    } catch (const Error&) {
        show_error(QStringLiteral("Errore durante la connessione"), QStringLiteral("MORVANE"),
                   error_flags);
    }
    show_message(QStringLiteral("password=Yy8-notizia per Kd2-errore-4"), QStringLiteral("x"), 64);
    const QString log = read_text(error_log_path());
    ASSERT_TRUE(log.contains("Errore durante la connessione")) << log;
    // An assertion, because the next line reads both entries by index.
    ASSERT_EQ(script().shown().size(), 2u);
    const QString shown = script().shown()[0].text + script().shown()[1].text;
    for (const char* secret : {"Kd2-errore-4", "Zz9-chiave", "Yy8-notizia"}) {
        EXPECT_FALSE(log.contains(QString::fromUtf8(secret))) << log;
        EXPECT_FALSE(shown.contains(QString::fromUtf8(secret))) << shown;
    }
    // A bare value runs to the next blank or ";": better a bracket too many masked.
    EXPECT_TRUE(log.contains("il server rifiuta *** (PWD=***\n")) << log;
}

// A minimal context for the debug log: both switches are on, and the report lies in a temporary
// folder with page 1 of 1 as the current one.
struct one_page_report : DebugLogContext {
    QString file = test::temp_dir() + QStringLiteral("/fattura.mrv");
    bool sql_debug() const override { return true; }
    bool log_all_events() const override { return true; }
    QString report_file_name() const override { return file; }
    int logical_page_count() const override { return 1; }
    int current_logical_page() const override { return 1; }
};

TEST(MaskedText, TheDebugLogNeverHoldsASecret) {
    one_page_report report;
    // The log is given a pointer to a local object, so it has to be cleared before the test
    // returns.
    set_debug_log_context(&report);
    remember_secret(QStringLiteral("Jc5-traccia-1"));
    debug_log_open();
    debug_log_entry(QStringLiteral("SELECT 'Jc5-traccia-1' FROM t"), QStringLiteral("query"),
                    false);
    trace(QStringLiteral("connessione PASSWORD=Hb4-nota"), QStringLiteral("LOAD"));
    // Closed before it is read, so that the file is complete.
    debug_log_close();
    const QString log = read_text(debug_log_path());
    // Comes before the assertions, as a failing ASSERT returns at once and would leave the pointer
    // to a dead object.
    set_debug_log_context(nullptr);
    // The entry was passed without a semicolon; the log adds one after the statement.
    ASSERT_TRUE(log.contains("SELECT '***' FROM t;")) << log;
    EXPECT_TRUE(log.contains("--\tconnessione PASSWORD=***")) << log;
    EXPECT_FALSE(log.contains("Jc5-traccia-1")) << log;
    EXPECT_FALSE(log.contains("Hb4-nota")) << log;
}

} // namespace
} // namespace morv
