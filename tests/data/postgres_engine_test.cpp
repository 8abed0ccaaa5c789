/*
 * Exercises the native PostgreSQL driver on a table of three customers that is built anew in
 * SetUp. Tests reach the connection by its name, db_pg, and several disconnect it, change its
 * parameters and let the next statement connect again. The second fixture adds functions and
 * procedures on top of the same table and calls them through StoredProcedure: parameters are
 * declared, the call is executed, and results are read from the parameters. Failures are checked
 * by the text of the error they raise.
 */
#include "engine_fixture.h"

#include "data/connection_params.h"
#include "data/query/stored_procedure.h"

namespace morv::test {
namespace {

// Holds the connection for the tests; the procedure fixture below derives from it and relies on
// the same three rows.
class PostgresEngine : public PostgresTest {
protected:
    void SetUp() override {
        PostgresTest::SetUp();
        db = postgres_database("db_pg", pg_database);
        // Row 1 has a value in each column, with a doubled quote for O'Hara and a zero byte in the
        // BYTEA. Rows 2 and 3 leave everything but id and nome NULL.
        db->execute(
            "CREATE TABLE clienti (id INTEGER PRIMARY KEY, nome VARCHAR(30), nato DATE, "
            "ora TIME, visto TIMESTAMP, saldo DOUBLE PRECISION, quota NUMERIC(10,2), "
            "attivo BOOLEAN, foto BYTEA, note TEXT, piccolo SMALLINT, grande BIGINT, "
            "soldi MONEY);"
            "INSERT INTO clienti VALUES (1, 'O''Hara', '1970-05-31', '08:15:00', "
            "'2024-01-02 03:04:05', 12.5, 7.25, true, '\\x00ff', 'lunghe', 3, 9000000000, 4);"
            "INSERT INTO clienti (id, nome) VALUES (2, 'Bianchi'), (3, 'Verdi');");
    }
    std::unique_ptr<Database> db;
};

TEST_F(PostgresEngine, ServerTypesGiveTheEnginePositions) {
    Query q("db_pg");
    // The window count adds a BIGINT computed by the server. It runs after the WHERE, so n is 1
    // and not 3.
    q.set_sql_text("SELECT c.*, count(*) OVER () AS n FROM clienti c WHERE id = 1");
    q.open();
    struct Case {
        const char* column;
        field_type type;
        // Null where just the type is checked, as for the BYTEA and MONEY columns.
        const char* text;
    };
    const Case cases[] = {
        {"id", field_type::integer, "1"},
        {"nome", field_type::string, "O'Hara"},
        {"nato", field_type::date, "1970-05-31"},
        {"ora", field_type::time, "08:15:00"},
        {"visto", field_type::date_time, "2024-01-02 03:04:05"},
        {"saldo", field_type::floating, "12.5"},
        {"quota", field_type::floating, "7.25"},
        {"attivo", field_type::boolean, "True"},
        {"foto", field_type::blob, nullptr},
        {"note", field_type::string, "lunghe"},
        {"piccolo", field_type::smallint, "3"},
        {"grande", field_type::largeint, "9000000000"},
        {"soldi", field_type::currency, nullptr},
        {"n", field_type::largeint, "1"},
    };
    for (const Case& c : cases) {
        const Field& f = q.field_by_name(c.column);
        EXPECT_EQ(f.data_type(), c.type)
            << c.column << " is " << field_type_name(f.data_type()).toStdString();
        if (c.text) {
            EXPECT_EQ(f.as_text(), c.text) << c.column;
        }
    }
    // The declared length of VARCHAR(30), not the length of the value.
    EXPECT_EQ(q.field_by_name("nome").size(), 30);
}

TEST_F(PostgresEngine, EnableBcdKeepsNumericDigits) {
    db->disconnect();
    // Parameters are changed while disconnected; the query below connects again with the extra
    // entry, so the new setting is in force for it.
    db->set_params(merged_params(cluster->params(pg_database), {"ENABLE BCD=TRUE"}));
    EXPECT_EQ(rows_of("db_pg", "SELECT quota FROM clienti WHERE id = 1"),
              QStringList{"quota=7.25"});
    Query q("db_pg");
    // A value with a trailing zero tells the two representations apart: as a double, 12.50 would
    // lose its scale and read 12.5, while the bcd field keeps "12.50".
    q.set_sql_text("SELECT 12.50::numeric(10,2) AS x");
    q.open();
    EXPECT_EQ(q.field(0).data_type(), field_type::bcd);
    EXPECT_EQ(q.field(0).as_text(), "12.50");
}

TEST_F(PostgresEngine, ChildQueriesRunWhileTheParentIsOpen) {
    Query parent("db_pg");
    parent.set_sql_text("SELECT id FROM clienti ORDER BY id");
    parent.open();
    QStringList seen;
    for (; !parent.eof(); parent.next()) {
        // A new child is opened on the parent's own connection in each pass and destroyed at the
        // end of it. The parent must keep its place meanwhile, or the list of names would be cut
        // short or out of order.
        Query child("db_pg");
        child.set_sql_text("SELECT nome FROM clienti WHERE id = " + parent.field(0).as_text());
        child.open();
        seen.append(child.field(0).as_text());
    }
    EXPECT_EQ(seen, (QStringList{"O'Hara", "Bianchi", "Verdi"}));
}

TEST_F(PostgresEngine, ABrokenConnectionInTheMiddleOfAWalkIsAnErrorNotACrash) {
    Query parent("db_pg");
    parent.set_sql_text("SELECT id FROM clienti ORDER BY id");
    parent.open();
    // Ends the sessions on the server side while the parent is open on its first row; the client
    // learns of it when the child sends its query.
    cluster->terminate_connections(pg_database);
    Query child("db_pg");
    child.set_sql_text("SELECT nome FROM clienti WHERE id = " + parent.field(0).as_text());
    // Any message will do here: what matters is that the failure arrives as an error and leaves
    // the child closed.
    EXPECT_FALSE(error_of([&] { child.open(); }).isEmpty());
    EXPECT_FALSE(child.is_open());
    parent.next(); // the rows already read stay readable
    EXPECT_EQ(parent.field(0).as_text(), "2");
    // Drops the dead session, so that the count below runs on a new connection. It also shows that
    // the table was not affected.
    db->disconnect();
    EXPECT_EQ(rows_of("db_pg", "SELECT count(*) AS n FROM clienti"), QStringList{"n=3"});
}

TEST_F(PostgresEngine, IsolationLevelsMapToTheServersLevels) {
    struct Case {
        isolation_level level;
        const char* server;
    };
    const Case cases[] = {
        {isolation_level::dirty_read, "read committed"}, // the nearest PostgreSQL has
        {isolation_level::read_committed, "read committed"},
        {isolation_level::repeatable_read, "repeatable read"},
    };
    for (const Case& c : cases) {
        // As through ODBC, the level is set first and read inside the transaction. The difference
        // is dirty_read: this driver asks for read committed, whereas the ODBC one passes read
        // uncommitted on.
        db->set_isolation(c.level);
        db->start_transaction();
        EXPECT_EQ(rows_of("db_pg", "SHOW transaction_isolation"),
                  QStringList{QStringLiteral("transaction_isolation=") + c.server});
        db->execute("DELETE FROM clienti");
        db->rollback();
    }
    // The three DELETEs were rolled back, so 3 rows remain; the committed one below removes id 3
    // and leaves 2. That last transaction still runs at repeatable_read, the level left by the
    // loop.
    EXPECT_EQ(rows_of("db_pg", "SELECT count(*) AS n FROM clienti"), QStringList{"n=3"});
    db->start_transaction();
    db->execute("DELETE FROM clienti WHERE id = 3");
    db->commit();
    EXPECT_EQ(rows_of("db_pg", "SELECT count(*) AS n FROM clienti"), QStringList{"n=2"});
}

TEST_F(PostgresEngine, PasswordsConnectButNeverShow) {
    // Quote, backslash, space and equals sign all have a meaning in a PostgreSQL connection
    // string, so the value must be escaped to arrive intact.
    const QString password = "p;a'ss\\ wo=rd}";
    cluster->create_password_role("mario", password);
    Database user("user", "db_user");
    user.set_driver_name("POSTGRESQL");
    QStringList params = cluster->params(pg_database, "mario");
    params.append("PASSWORD=" + password);
    user.set_params(params);
    user.connect();
    EXPECT_TRUE(user.connected());
    // The lines are joined so that one search covers them. A fragment is searched for, since
    // escaping could alter the quote or backslash earlier in the password and hide a leak of the
    // whole.
    EXPECT_FALSE(user.params_for_display().join('\n').contains("wo=rd"));
    user.disconnect();

    // The last entry is the PASSWORD line appended above. The wrong password ends like the right
    // one, so the same fragment reveals a leak in the error text.
    params.last() = "PASSWORD=wrong-" + password;
    user.set_params(params);
    const QString message = error_of([&] { user.connect(); });
    EXPECT_TRUE(message.contains("password authentication failed")) << message.toStdString();
    EXPECT_FALSE(message.contains("wo=rd")) << message.toStdString();
}

TEST_F(PostgresEngine, ConnectionFailuresCarryTheServersMessage) {
    Database bad("bad", "db_bad");
    bad.set_driver_name("POSTGRESQL");
    // The override has to win over the cluster's own entry for the same parameter; otherwise the
    // connection would succeed.
    bad.set_params(merged_params(cluster->params(pg_database), {"DATABASE NAME=assente"}));
    EXPECT_TRUE(error_of([&] { bad.connect(); }).contains("\"assente\" does not exist"));
    // Ports end at 65535, so 70000 is refused with a message that gives the parameter and its
    // value. SSL MODE is treated the same way below, and both texts are compared in full.
    bad.set_params(merged_params(cluster->params(pg_database), {"PORT=70000"}));
    EXPECT_EQ(error_of([&] { bad.connect(); }), "Parametro PORT non valido: 70000");
    bad.set_params(merged_params(cluster->params(pg_database), {"SSL MODE=maybe"}));
    EXPECT_EQ(error_of([&] { bad.connect(); }), "Parametro SSL MODE non valido: maybe");
}

TEST_F(PostgresEngine, ReadOnlyOpenModeRefusesWrites) {
    db->disconnect();
    db->set_params(merged_params(cluster->params(pg_database), {"OPEN MODE=READ ONLY"}));
    // The execute connects again in the new mode, and the DELETE is then refused with an error
    // that mentions read-only.
    EXPECT_TRUE(error_of([&] { db->execute("DELETE FROM clienti"); }).contains("read-only"));
}

class PostgresProcedures : public PostgresEngine {
protected:
    void SetUp() override {
        // The table must exist first: PostgreSQL checks the body of an SQL routine when it is
        // created, and registra inserts into clienti. Only "Metà" is quoted and keeps its capital;
        // the other names are stored in lower case.
        PostgresEngine::SetUp();
        db->execute("CREATE FUNCTION somma(a integer, b integer) RETURNS integer "
                    "LANGUAGE sql AS 'SELECT a + b';"
                    "CREATE FUNCTION eco(t text) RETURNS text LANGUAGE sql AS 'SELECT t';"
                    "CREATE FUNCTION \"Metà\"(x double precision) RETURNS double precision "
                    "LANGUAGE sql AS 'SELECT x / 2';"
                    "CREATE FUNCTION giorno_dopo(d timestamp) RETURNS date LANGUAGE sql AS "
                    "'SELECT (d + interval ''1 day'')::date';"
                    "CREATE PROCEDURE raddoppia(INOUT n integer) LANGUAGE plpgsql AS "
                    "'BEGIN n := n * 2; END';"
                    "CREATE PROCEDURE dividi(a integer, b integer, OUT q integer, OUT r integer) "
                    "LANGUAGE plpgsql AS 'BEGIN q := a / b; r := a % b; END';"
                    "CREATE PROCEDURE registra(n text) LANGUAGE sql AS "
                    "'INSERT INTO clienti (id, nome) VALUES (99, n)';");
    }
};

TEST_F(PostgresProcedures, AFunctionGivesItsValueToTheResultParameter) {
    StoredProcedure sp("db_pg", "SOMMA");
    sp.create_param(field_type::integer, "A", param_direction::input).set_as_integer(40);
    // A text value in an integer parameter is accepted when it reads as a number; 40 + 2 gives 42.
    sp.create_param(field_type::integer, "B", param_direction::input).set_as_text("2");
    Param& result = sp.create_param(field_type::integer, "SOMMA", param_direction::result);
    // Preparing is done apart here to check prepared(); the other successful calls go straight to
    // execute.
    sp.prepare();
    EXPECT_TRUE(sp.prepared());
    sp.execute();
    EXPECT_EQ(result.as_text(), "42");
}

TEST_F(PostgresProcedures, TextParametersCannotLeaveTheirLiteral) {
    StoredProcedure sp("db_pg", "eco");
    // The quote and the backslash would end or bend a badly escaped literal and let the DROP run.
    // The text must come back unchanged, and the count afterwards shows that the table is still
    // there.
    const QString tricky = "O'Hara \\'); DROP TABLE clienti; --";
    sp.create_param(field_type::string, "T", param_direction::input).set_as_text(tricky);
    Param& result = sp.create_param(field_type::string, "ECO", param_direction::result);
    sp.execute();
    EXPECT_EQ(result.as_text(), tricky);
    EXPECT_EQ(rows_of("db_pg", "SELECT count(*) AS n FROM clienti"), QStringList{"n=3"});
}

TEST_F(PostgresProcedures, NamesKeepTheirCaseAndOtherTypesConvert) {
    // The lower-case name must find the function stored as "Metà", which takes a lookup that
    // ignores case, accented letters included, and a call that uses the stored spelling.
    StoredProcedure half("db_pg", "metà");
    half.create_param(field_type::floating, "X", param_direction::input).set_as_float(5);
    Param& r = half.create_param(field_type::floating, "METÀ", param_direction::result);
    half.execute();
    EXPECT_EQ(r.as_text(), "2.5");

    StoredProcedure next_day("db_pg", "public.giorno_dopo");
    // 28 February 2024 at 23:00 plus one day is the 29th, as 2024 is a leap year; the cast to date
    // then drops the time.
    next_day.create_param(field_type::date_time, "D", param_direction::input)
        .set_as_date_time(QDateTime(QDate(2024, 2, 28), QTime(23, 0)));
    // The result parameter is called R, not giorno_dopo: its direction marks it as the result,
    // whatever its name.
    Param& day = next_day.create_param(field_type::date, "R", param_direction::result);
    next_day.execute();
    EXPECT_EQ(day.as_text(), "2024-02-29");
}

TEST_F(PostgresProcedures, ProceduresReturnTheirOutputParameters) {
    StoredProcedure twice("db_pg", "raddoppia");
    twice.create_param(field_type::integer, "N", param_direction::input_output).set_as_integer(21);
    twice.execute();
    // One parameter carries 21 in and 42 out, and is found as "n" although it was created as "N".
    EXPECT_EQ(twice.param_by_name("n").as_text(), "42");

    StoredProcedure divide("db_pg", "dividi");
    divide.create_param(field_type::integer, "A", param_direction::input).set_as_integer(17);
    divide.create_param(field_type::integer, "B", param_direction::input).set_as_integer(5);
    // dividi has outputs q and r, but no parameter named Q is declared. The result parameter takes
    // the first output, 17 / 5 = 3, and R takes the remainder 2. The reference must stay valid
    // when the next parameter is added.
    Param& result = divide.create_param(field_type::integer, "DIVIDI", param_direction::result);
    divide.create_param(field_type::integer, "R", param_direction::output);
    divide.execute();
    EXPECT_EQ(result.as_text(), "3") << "the result is the first output";
    EXPECT_EQ(divide.param_by_name("R").as_text(), "2");

    // A procedure without outputs; its effect is seen in the row it inserts.
    StoredProcedure record("db_pg", "registra");
    record.create_param(field_type::string, "N", param_direction::input).set_as_text("Nuovo");
    record.execute();
    EXPECT_EQ(rows_of("db_pg", "SELECT nome FROM clienti WHERE id = 99"),
              QStringList{"nome=Nuovo"});
}

TEST_F(PostgresProcedures, MissingProceduresAndFailingCallsAreErrors) {
    StoredProcedure none("db_pg", "assente");
    EXPECT_EQ(error_of([&] { none.prepare(); }),
              "Stored procedure <assente> con 0 parametri non trovata");
    // The lookup goes by name and number of parameters, so somma with one parameter is not found
    // although a two-argument somma exists.
    StoredProcedure wrong("db_pg", "somma");
    wrong.create_param(field_type::integer, "A", param_direction::input).set_as_integer(1);
    EXPECT_EQ(error_of([&] { wrong.prepare(); }),
              "Stored procedure <somma> con 1 parametri non trovata");
    StoredProcedure bad("db_pg", "somma");
    // Name and count match this time, and the bad text is not refused when it is set. The error
    // comes from executing the call, when "uno" is converted to an integer.
    bad.create_param(field_type::integer, "A", param_direction::input).set_as_text("uno");
    bad.create_param(field_type::integer, "B", param_direction::input).set_as_integer(1);
    EXPECT_TRUE(error_of([&] { bad.execute(); }).contains("invalid input syntax for type integer"));
}

} // namespace
} // namespace morv::test
