/*
 * Runs queries, scripts, transactions and logins through Query, Database and StoredProcedure on a
 * SQLite file that SetUp creates and fills anew for each test. A Query holds a database name
 * rather than a pointer and looks it up when it opens, so the fixture's Database has to exist
 * under "db_test" by then. Tests that need other connection parameters disconnect, set them, and
 * let the next statement connect again. Failures are compared as message texts caught by error_of,
 * and login forms are answered from a script queued before connecting.
 */
#include "engine_fixture.h"

#include "data/query/stored_procedure.h"

namespace morv::test {
namespace {

class SqliteEngine : public DataTest {
protected:
    void SetUp() override {
        file = new_sqlite_file();
        db = sqlite_database("db_test", file);
        // Row 1 fills every column, while rows 2 and 3 set just id and nome and leave the rest
        // NULL, which the null test needs. The doubled quote in the literal stores the single one
        // of O'Hara. 9000000000 is above 2147483647, so reading grande through 32 bits would show.
        // Later tests count on exactly three rows.
        db->execute("CREATE TABLE clienti (id INTEGER PRIMARY KEY, nome VARCHAR(30), nato DATE, "
                    "ora TIME, visto TIMESTAMP, saldo DOUBLE PRECISION, quota NUMERIC(10,2), "
                    "attivo BOOLEAN, foto BLOB, note CLOB, piccolo SMALLINT, grande BIGINT);"
                    "INSERT INTO clienti VALUES (1, 'O''Hara', '1970-05-31', '08:15:00', "
                    "'2024-01-02 03:04:05', 12.5, 7.25, 1, x'00ff', 'lunghe', 3, 9000000000);"
                    "INSERT INTO clienti (id, nome) VALUES (2, 'Bianchi');"
                    "INSERT INTO clienti (id, nome) VALUES (3, 'Verdi');");
    }
    // Kept so that tests which set new parameters can name the same database file again.
    QString file;
    // Owned by the fixture, so it outlives the Query objects local to a test body unless the test
    // resets it.
    std::unique_ptr<Database> db;
};

TEST_F(SqliteEngine, AQueryWalksItsRowsAndKeepsTheLastRowAtTheEnd) {
    Query q("db_test");
    q.set_sql({"SELECT id, nome", "FROM clienti ORDER BY id"});
    EXPECT_EQ(q.sql_text(), "SELECT id, nome\r\nFROM clienti ORDER BY id");
    q.open();
    ASSERT_TRUE(q.is_open());
    QStringList names;
    // The end flag rises when next() finds no further row, not on reaching the last one, so the
    // loop still visits Verdi. Column lookup ignores case: NOME finds nome.
    for (; !q.eof(); q.next())
        names.append(q.field_by_name("NOME").as_text());
    EXPECT_EQ(names, (QStringList{"O'Hara", "Bianchi", "Verdi"}));
    EXPECT_EQ(q.field(0).as_text(), "3") << "past the end the last row stays";
    q.first();
    EXPECT_FALSE(q.eof());
    EXPECT_EQ(q.field(0).as_integer(), 1);
    // Unlike first(), last() sets the end flag at once while standing on a readable row, so a loop
    // on eof() started here would run zero times.
    q.last();
    EXPECT_TRUE(q.eof());
    EXPECT_EQ(q.field(1).as_text(), "Verdi");
    // Two ways to look up a column: find_field answers null for a missing one, field_by_name
    // raises an error.
    EXPECT_EQ(q.find_field("missing"), nullptr);
    EXPECT_EQ(error_of([&] { q.field_by_name("missing"); }), "Campo <missing> non trovato");
    q.close();
    EXPECT_FALSE(q.is_open());
    // A closed query reports the end, so a row loop over it does nothing.
    EXPECT_TRUE(q.eof());
}

TEST_F(SqliteEngine, DeclaredTypesGiveTheEnginePositions) {
    Query q("db_test");
    // The c.* columns carry the types declared in CREATE TABLE. The three expressions have no
    // declared type in SQLite, so theirs has to come from elsewhere. The window count is taken
    // after WHERE has left one row, hence n is 1 and not 3.
    q.set_sql_text(
        "SELECT c.*, count(*) OVER () AS n, 1.5 AS x, 'a' AS s FROM clienti c WHERE id = 1");
    q.open();
    struct Case {
        const char* column;
        field_type type;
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
        {"note", field_type::memo, "lunghe"},
        {"piccolo", field_type::smallint, "3"},
        {"grande", field_type::largeint, "9000000000"},
        {"n", field_type::integer, "1"},
        {"x", field_type::floating, "1.5"},
        {"s", field_type::string, "a"},
    };
    for (const Case& c : cases) {
        const Field& f = q.field_by_name(c.column);
        EXPECT_EQ(f.data_type(), c.type)
            << c.column << " is " << field_type_name(f.data_type()).toStdString();
        // A null text, as for foto, limits the check to the type.
        if (c.text) {
            EXPECT_EQ(f.as_text(), c.text) << c.column;
        }
    }
    // The size is the declared VARCHAR(30), not the 6 characters of the value.
    EXPECT_EQ(q.field_by_name("nome").size(), 30);
    // as_text() gave the same date as 1970-05-31; display_text() puts the day first.
    EXPECT_EQ(q.field_by_name("nato").display_text(), "31/05/1970");
}

TEST_F(SqliteEngine, EnableBcdKeepsNumericColumnsAsBcd) {
    db->disconnect();
    db->set_params({"DATABASE NAME=" + file, "ENABLE BCD=TRUE"});
    Query q("db_test");
    q.set_sql_text("SELECT quota FROM clienti WHERE id = 1");
    q.open();
    // Without ENABLE BCD the same NUMERIC(10,2) column reads as floating.
    EXPECT_EQ(q.field(0).data_type(), field_type::bcd);
}

TEST_F(SqliteEngine, NullsReadAsEmptyAndAreFlagged) {
    Query q("db_test");
    q.set_sql_text("SELECT nato, saldo FROM clienti WHERE id = 2");
    q.open();
    // The text alone cannot tell NULL from an empty string, so callers that care must ask
    // is_null().
    EXPECT_TRUE(q.field(0).is_null());
    EXPECT_EQ(q.field(0).as_text(), "");
    EXPECT_TRUE(q.field(1).is_null());
}

TEST_F(SqliteEngine, ExecuteRunsEveryStatementOfAScript) {
    Query q("db_test");
    q.set_sql_text("UPDATE clienti SET nome = 'X' WHERE id = 2;\r\nUPDATE clienti SET nome = 'Y' "
                   "WHERE id = 3;");
    q.execute();
    // Each UPDATE changes one row, so 2 is the sum over the script, not the count of its last
    // statement.
    EXPECT_EQ(q.rows_affected(), 2);
    EXPECT_EQ(rows_of("db_test", "SELECT nome FROM clienti WHERE id > 1 ORDER BY id"),
              (QStringList{"nome=X", "nome=Y"}));
}

TEST_F(SqliteEngine, FailuresCarryTheEngineMessage) {
    Query q("db_test");
    q.set_sql_text("SELECT x FROM nowhere");
    const QString message = error_of([&] { q.open(); });
    EXPECT_TRUE(message.contains("no such table: nowhere")) << message.toStdString();
    EXPECT_FALSE(q.is_open());
    // Blanks count as no command at all.
    q.set_sql_text("  ");
    EXPECT_EQ(error_of([&] { q.open(); }), "Nessun comando SQL");
    q.set_sql_text("UPDATE clienti SET nome = nome");
    EXPECT_EQ(error_of([&] { q.open(); }), "Il comando SQL non restituisce dati");
    EXPECT_TRUE(
        error_of([&] { db->execute("INSERT INTO nowhere VALUES (1)"); }).contains("nowhere"));
}

TEST_F(SqliteEngine, ConnectingFailsClearly) {
    struct Case {
        const char* driver;
        QStringList params;
        const char* message;
    };
    // The part after "ODBC_" is taken as the data source name, and a semicolon in it is refused,
    // since that character separates the fields of an ODBC connection string. The last case names
    // a valid in-memory database, which leaves MAX ROWS as the one thing that can fail.
    const Case cases[] = {
        {"SQLITE",
         {"DATABASE NAME=/nonexistent/x.db"},
         "Il file di database </nonexistent/x.db> non esiste"},
        {"SQLITE", {}, "Parametro DATABASE NAME mancante: indicare il file del database"},
        {"PARADOX", {}, "Driver <PARADOX> sconosciuto"},
        {"ODBC_bad;name", {}, "Nome di data source ODBC non valido: bad;name"},
        {"", {}, "Nessun driver o alias indicato per il database <db_other>"},
        {"SQLITE",
         {"DATABASE NAME=:memory:", "MAX ROWS=many"},
         "Parametro MAX ROWS non valido: many"},
    };
    for (const Case& c : cases) {
        // Database names must be unique, so this works in a loop because each object gives up
        // "db_other" when it is destroyed at the end of its pass.
        Database other("other", "db_other");
        other.set_driver_name(c.driver);
        other.set_params(c.params);
        EXPECT_EQ(error_of([&] { other.connect(); }), c.message) << c.driver;
        EXPECT_FALSE(other.connected());
    }
}

TEST_F(SqliteEngine, DatabaseNamesAreUniqueAndFoundWithoutCase) {
    EXPECT_EQ(find_database("DB_TEST"), db.get());
    // The constructor itself refuses the name, so no second object comes to exist.
    EXPECT_EQ(error_of([] { Database twin("twin", "db_test"); }),
              "Nome di database duplicato: db_test");
    // An unknown name is accepted here and reported on open().
    Query q("db_unknown");
    q.set_sql_text("SELECT 1");
    EXPECT_EQ(error_of([&] { q.open(); }), "Database <db_unknown> sconosciuto");
}

TEST_F(SqliteEngine, AnEmptyDatabaseNameIsTheLocalEngine) {
    EXPECT_EQ(rows_of("", "SELECT 1 + 1 AS two"), QStringList{"two=2"});
}

TEST_F(SqliteEngine, MaxRowsLimitsWhatAQueryReturns) {
    db->disconnect();
    db->set_params({"DATABASE NAME=" + file, "MAX ROWS=2"});
    // The third row is dropped without an error, so a caller cannot tell a cut result from a
    // complete one by failure.
    EXPECT_EQ(rows_of("db_test", "SELECT id FROM clienti ORDER BY id"),
              (QStringList{"id=1", "id=2"}));
}

TEST_F(SqliteEngine, ReadOnlyOpenModeRefusesWrites) {
    db->disconnect();
    db->set_params({"DATABASE NAME=" + file, "OPEN MODE=READ ONLY"});
    EXPECT_FALSE(error_of([&] { db->execute("DELETE FROM clienti"); }).isEmpty());
    EXPECT_EQ(rows_of("db_test", "SELECT count(*) AS n FROM clienti"), QStringList{"n=3"});
}

TEST_F(SqliteEngine, TransactionsCommitAndRollBack) {
    for (auto level : {isolation_level::dirty_read, isolation_level::read_committed,
                       isolation_level::repeatable_read}) {
        db->set_isolation(level);
        db->start_transaction();
        EXPECT_TRUE(db->in_transaction());
        // The refused second start leaves the first transaction running; the delete and rollback
        // below depend on that.
        EXPECT_EQ(error_of([&] { db->start_transaction(); }),
                  "Una transazione è già attiva sul database db_test");
        db->execute("DELETE FROM clienti WHERE id = 3");
        db->rollback();
        EXPECT_FALSE(db->in_transaction());
    }
    // Every pass deleted row 3 and rolled back, so a count of 3 covers the three isolation levels
    // together.
    EXPECT_EQ(rows_of("db_test", "SELECT count(*) AS n FROM clienti"), QStringList{"n=3"});
    db->start_transaction();
    db->execute("DELETE FROM clienti WHERE id = 3");
    db->commit();
    EXPECT_EQ(rows_of("db_test", "SELECT count(*) AS n FROM clienti"), QStringList{"n=2"});
    EXPECT_EQ(error_of([&] { db->commit(); }), "Nessuna transazione attiva sul database db_test");
}

TEST_F(SqliteEngine, DisconnectClosesTheQueriesOnIt) {
    Query q("db_test");
    q.set_sql_text("SELECT id FROM clienti");
    q.open();
    db->disconnect();
    EXPECT_FALSE(q.is_open());
    EXPECT_FALSE(db->connected());
    q.open(); // connects again
    EXPECT_TRUE(db->connected());
    db.reset(); // destroying the database closes them too
    EXPECT_FALSE(q.is_open());
}

TEST_F(SqliteEngine, SqliteSaysItHasNoStoredProcedures) {
    StoredProcedure sp("db_test", "calcola");
    sp.create_param(field_type::integer, "N", param_direction::input).set_as_integer(1);
    EXPECT_EQ(error_of([&] { sp.execute(); }),
              "Il database SQLite non dispone di stored procedures: impossibile eseguire calcola");
}

TEST_F(SqliteEngine, TheLoginPromptAsksThroughTheSeamForThisConnectionOnly) {
    db->disconnect();
    db->set_login_prompt(true);
    db->set_params({"DATABASE NAME=" + file, "USER NAME=mario"});
    // The answer must be queued before connect(), which asks for it while it runs. Its values
    // follow the order user name, password.
    script().push_form(QStringList{"luigi", "segreto"});
    db->connect();
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].kind, ShownMessage::Kind::form);
    EXPECT_EQ(script().shown()[0].caption, "Connessione al database db_test");
    EXPECT_EQ(db->params(), (QStringList{"DATABASE NAME=" + file, "USER NAME=mario"}))
        << "what was typed is not kept";
    db->disconnect();
    // nullopt plays a form the user cancelled, which makes connect() fail rather than try without
    // a login.
    script().push_form(std::nullopt);
    EXPECT_EQ(error_of([&] { db->connect(); }), "Connessione annullata dall'utente");
}

TEST_F(SqliteEngine, ALoginHandlerReplacesThePrompt) {
    db->disconnect();
    db->set_login_prompt(true);
    QStringList seen;
    // The handler receives the login as NAME=value entries in a list it may edit in place. This
    // one just copies them; the user name is empty because the parameters hold none.
    db->set_login_handler([&seen](Database&, QStringList& login) { seen = login; });
    db->connect();
    EXPECT_TRUE(db->connected());
    EXPECT_EQ(seen, (QStringList{"USER NAME=", "PASSWORD="}));
    EXPECT_TRUE(script().shown().empty());
}

} // namespace
} // namespace morv::test
