// Variables that an SQL statement fills once, before the records are read.

#include "pagination_demo_fixture.h"

#include "print/start_printing.h"

namespace morv::test {
namespace {

class PreSqlVariables : public DemoTest {
protected:
    // Logical page 1 is selected before the object is created, so that the variable belongs to it.
    // The reference returned leads to the record in the report itself: a test sets the statement
    // through it and reads the result from it after printing.
    label_obj& add_variable(const QString& name, int variable_kind) {
        g->select_logical_page(1, false, false);
        const int position = objects_manager().create(kind::variabile, 1, 0, 0);
        label_obj& v = record_at(position)->label();
        v.set_name(name);
        v.variable_kind = variable_kind;
        return v;
    }
};

TEST_F(PreSqlVariables, APreprocessedStatementGivesItsFirstValueOnce) {
    label_obj& count = add_variable(QStringLiteral("NFATT"), variable_kinds::sql_preprocessed);
    count.column_text = QStringLiteral("select count(*) from invoices");
    ASSERT_EQ(start_printing(g.get(), true, 2), print_status::done);
    // The result is left in example_value, so it can be read once the print is over. With the 12
    // invoices of the fixture it is "12".
    EXPECT_EQ(count.example_value, QString::number(invoices));
    EXPECT_TRUE(script().texts().isEmpty()) << script().texts().join(" | ").toStdString();
}

TEST_F(PreSqlVariables, AnOutsideValueInThePreprocessedStatementStaysInItsLiteral) {
    label_obj& filter = add_variable(QStringLiteral("CLIENTE"), variable_kinds::parameter);
    // The quotes in this value would end the literal if it were pasted in unchanged. The condition
    // would then read ... = 'x' OR '1'='1', hold for all invoices and count 12.
    filter.example_value = QStringLiteral("x' OR '1'='1");
    filter.set_value(filter.example_value);
    label_obj& count = add_variable(QStringLiteral("NFATT"), variable_kinds::sql_preprocessed);
    // The number is cast to text so that both sides compare as text. No invoice number equals the
    // whole value, so the count must be 0.
    count.column_text =
        QStringLiteral("select count(*) from invoices where cast(numero as text) = '$CLIENTE'");
    ASSERT_EQ(start_printing(g.get(), true, 2), print_status::done);
    EXPECT_EQ(count.example_value, "0");
    EXPECT_TRUE(script().texts().isEmpty()) << script().texts().join(" | ").toStdString();
}

TEST_F(PreSqlVariables, AFailingPreprocessedStatementIsShownAndThePrintGoesOn) {
    label_obj& v = add_variable(QStringLiteral("NFATT"), variable_kinds::sql_preprocessed);
    v.column_text = QStringLiteral("select nulla from tabella_assente");
    ASSERT_EQ(start_printing(g.get(), true, 2), print_status::done);
    // The print succeeds although the statement failed, so the message is the only sign of the
    // error. Its caption names the variable.
    ASSERT_FALSE(script().shown().empty());
    const ShownMessage& m = script().shown().front();
    EXPECT_EQ(m.caption, "[pre-sql-sintax] NFATT");
    // Only the beginning is compared; what follows the statement in the message is left open.
    EXPECT_TRUE(m.text.startsWith("Errore durante l'esecuzione dell'istruzione SQL:\r\n\r\n"
                                  "select nulla from tabella_assente"))
        << m.text;
}

TEST_F(PreSqlVariables, AParameterWhoseDefaultIsSqlTakesItsResultOrStopsThePrint) {
    label_obj& p = add_variable(QStringLiteral("ULTIMA"), variable_kinds::parameter);
    // These two flags make the default value run as a statement when the print starts, instead of
    // being taken as plain text.
    p.assign_example_at_runtime = true;
    p.parameter_is_sql = true;
    p.example_value = QStringLiteral("select max(numero) from invoices");
    ASSERT_EQ(start_printing(g.get(), true, 2), print_status::done);
    // Invoices are numbered from 1 without gaps, so the highest number equals their count.
    EXPECT_EQ(p.compute_value(), QString::number(invoices))
        << script().texts().join(" | ").toStdString();

    // The result has taken the place of the statement in example_value. A further print needs the
    // statement set anew, as the next step does.
    EXPECT_EQ(p.example_value, QString::number(invoices));

    p.example_value = QStringLiteral("select max(numero) from assente");
    EXPECT_NE(start_printing(g.get(), true, 2), print_status::done);
    // The front message belongs to the second print only because the first one showed none.
    ASSERT_FALSE(script().shown().empty());
    EXPECT_TRUE(script().shown().front().text.startsWith(
        "Errore durante l'interpretazione del valore default per l'oggetto ULTIMA"))
        << script().shown().front().text;
}

} // namespace
} // namespace morv::test
