/*
 * Installs a scripted stored-procedure port and follows formulas through it. The engine asks
 * whether a name is declared and whether it gives a text, then hands over the rest of the formula;
 * the port takes its call off the front and returns a value or a message. The recorded calls and
 * database name let the test check how often and with what it was asked.
 */
#include "formula_fixture.h"

namespace morv::test {
namespace {

// The stored-procedure layer is not part of the formula engine: a declared procedure
// that answers from a table shows how calls reach it, before the built-in functions.
class table_procedures : public stored_procedure_port {
public:
    QStringList calls;
    QString database;

    // LEN is listed although it is also a built-in function, to show which of the two wins.
    bool declared(const QString& upper_name) const override {
        return upper_name == "SALDO" || upper_name == "NOME" || upper_name == "LEN" ||
               upper_name == "ROTTA";
    }
    bool gives_text(const QString& upper_name) const override { return upper_name == "NOME"; }
    // The port must advance call_text past its own call: from "SALDO(1)+1" it takes "SALDO(1)" and
    // leaves "+1" for the engine. On failure, result carries the message.
    answer call(const QString& database_name, QStringView& call_text, QString& result,
                bool check_mode, bool& text_result) override {
        database = database_name;
        const qsizetype close = call_text.indexOf(QLatin1Char(')'));
        const QString call = call_text.left(close + 1).toString();
        calls << call;
        call_text = call_text.mid(close + 1);
        if (call.startsWith("ROTTA")) {
            result = "numero di parametri scorretto";
            return answer::failed;
        }
        text_result = call.startsWith("NOME");
        result = check_mode ? (text_result ? "ABC" : "10") : (text_result ? "Rossi" : "42");
        return answer::done;
    }
};

TEST_F(FormulaTest, DeclaredProceduresAreCalledBeforeFunctions) {
    auto port = std::make_unique<table_procedures>();
    // The engine takes ownership of the port, so this pointer is valid only until the port is
    // replaced at the end.
    table_procedures* procedures = port.get();
    set_stored_procedure_port(std::move(port));
    g->db_alias_or_driver = "sqlite";
    EXPECT_EQ(value("SALDO(1)+1", formula_type::number), "43");
    EXPECT_EQ(value("\"Sig. \"+NOME(7)", formula_type::text), "Sig. Rossi");
    // Its type comes from the declaration: the procedure runs once.
    procedures->calls.clear();
    EXPECT_EQ(eval("NOME(7)").type, formula_type::text);
    EXPECT_EQ(procedures->calls.size(), 1);
    // The answer 42 comes from the port; the built-in LEN would give 3.
    EXPECT_EQ(value("LEN(\"abc\")", formula_type::number), "42");
    EXPECT_EQ(check("SALDO(1)*2", formula_type::number).text, "20");
    EXPECT_EQ(failure("ROTTA(1)", formula_type::number), "numero di parametri scorretto");
    EXPECT_EQ(procedures->database, "db_morvane");
    EXPECT_EQ(value("COPY(\"abc\",1,2)", formula_type::text), "ab");
    set_stored_procedure_port(nullptr);
}

} // namespace
} // namespace morv::test
