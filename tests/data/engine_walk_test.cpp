// The same small invoice data, walked customers -> invoices -> lines with each child query
// built from its parent's current values, reads identically on every engine.

#include "engine_fixture.h"

namespace morv::test {
namespace {

// Loads one small set of customers, invoices and lines into a fresh database and reads it back
// with three nested queries. walk() turns each row into an indented text line through line_of(),
// and the test compares the whole list with expected, so names, types, values and order must all
// agree. EngineWalk repeats this for each Engine value. make_database() names its database db_walk
// whatever the engine, and walk() is given only that name, so the reading code is the same for all
// of them.
const char* const schema_and_data =
    "CREATE TABLE clienti (id INTEGER PRIMARY KEY, nome VARCHAR(40), citta VARCHAR(30), "
    "fido DOUBLE PRECISION);"
    "CREATE TABLE fatture (id INTEGER PRIMARY KEY, cliente INTEGER, data DATE, numero VARCHAR(10));"
    "CREATE TABLE righe (id INTEGER PRIMARY KEY, fattura INTEGER, descr VARCHAR(40), qta INTEGER, "
    "prezzo DOUBLE PRECISION);"
    "INSERT INTO clienti VALUES (1, 'D''Angelo & figli', 'Città di Castello', 1500.5);"
    "INSERT INTO clienti VALUES (2, 'Perù Import', NULL, 0);"
    "INSERT INTO clienti VALUES (3, 'Senza fatture', 'Roma', NULL);"
    "INSERT INTO fatture VALUES (10, 1, '2024-01-31', 'A/1');"
    "INSERT INTO fatture VALUES (11, 1, '2024-02-29', 'A/2');"
    "INSERT INTO fatture VALUES (12, 2, '2023-12-31', 'B/7');"
    "INSERT INTO righe VALUES (100, 10, 'Caffè \"speciale\"', 2, 3.25);"
    "INSERT INTO righe VALUES (101, 10, 'Zucchero', 10, 0.1);"
    "INSERT INTO righe VALUES (102, 12, 'Tè verde', 1, 12);";

// A value as the substitution writes it into SQL: text quoted with its quotes doubled.
QString quoted(const Field& f) {
    QString text = f.as_text();
    // Undoubled, the apostrophe in D'Angelo & figli would end the literal early; the SQL gets
    // 'D''Angelo & figli'.
    text.replace("'", "''");
    return "'" + text + "'";
}

// The type name stands beside the value, so an engine that reports another type for a column fails
// even when the texts agree. A null keeps its type, as in fido:float=NULL, which stays distinct
// from fido:float=0. Level 2 indents by four spaces.
QString line_of(int level, const Query& q) {
    QStringList parts;
    for (int i = 0; i < q.field_count(); ++i) {
        const Field& f = q.field(i);
        parts.append(f.name().toLower() + ":" + field_type_name(f.data_type()) + "=" +
                     (f.is_null() ? QStringLiteral("NULL") : f.as_text()));
    }
    return QString(level * 2, ' ') + parts.join(" ");
}

QStringList walk(const QString& database) {
    QStringList out;
    Query customers(database);
    customers.set_sql_text("SELECT id, nome, citta, fido FROM clienti ORDER BY id");
    for (customers.open(); !customers.eof(); customers.next()) {
        out.append(line_of(0, customers));
        Query invoices(database);
        // Finding the customer by name rather than by id sends apostrophes and accents through a
        // literal. The subselect has to give a single id, which holds as long as the names in the
        // data stay unique.
        invoices.set_sql({"SELECT f.id, f.data, f.numero FROM fatture f",
                          "WHERE f.cliente = (SELECT id FROM clienti WHERE nome = " +
                              quoted(customers.field_by_name("nome")) + ")",
                          "ORDER BY f.id"});
        for (invoices.open(); !invoices.eof(); invoices.next()) {
            out.append(line_of(1, invoices));
            Query lines(database);
            // Field 0 is the invoice id, an integer, so it needs no quotes; reordering the columns
            // of the invoice query would break this.
            lines.set_sql_text(
                "SELECT descr, qta, prezzo, qta * prezzo AS importo FROM righe WHERE fattura = " +
                invoices.field(0).as_text() + " ORDER BY id");
            for (lines.open(); !lines.eof(); lines.next())
                out.append(line_of(2, lines));
        }
    }
    return out;
}

// Matched by position, hence the ORDER BY in each query. The last column is computed by the
// engine: 2 * 3.25 gives 6.5 and 10 * 0.1 prints as 1. Invoice 11 has no lines and customer 3 no
// invoices, so nothing is indented below them.
const QStringList expected = {
    "id:integer=1 nome:string=D'Angelo & figli citta:string=Città di Castello fido:float=1500.5",
    "  id:integer=10 data:date=2024-01-31 numero:string=A/1",
    "    descr:string=Caffè \"speciale\" qta:integer=2 prezzo:float=3.25 importo:float=6.5",
    "    descr:string=Zucchero qta:integer=10 prezzo:float=0.1 importo:float=1",
    "  id:integer=11 data:date=2024-02-29 numero:string=A/2",
    "id:integer=2 nome:string=Perù Import citta:string=NULL fido:float=0",
    "  id:integer=12 data:date=2023-12-31 numero:string=B/7",
    "    descr:string=Tè verde qta:integer=1 prezzo:float=12 importo:float=12",
    "id:integer=3 nome:string=Senza fatture citta:string=Roma fido:float=NULL",
};

enum class Engine { sqlite, postgresql, odbc_postgresql, odbc_sqlite };

class EngineWalk : public DataTest, public ::testing::WithParamInterface<Engine> {
protected:
    std::unique_ptr<Database> make_database() {
        switch (GetParam()) {
        case Engine::sqlite:
            return sqlite_database("db_walk", new_sqlite_file());
        case Engine::odbc_sqlite: {
            const QString file = new_sqlite_file();
            OdbcSources::shared().add_sqlite("WALK_LITE", file);
            return odbc_database("db_walk", "WALK_LITE");
        }
        // Both need a new database on the cluster, made once below the switch.
        case Engine::postgresql:
        case Engine::odbc_postgresql:
            break;
        }
        PostgresCluster& cluster = PostgresCluster::shared();
        const QString pg = cluster.create_database("walk");
        if (GetParam() == Engine::postgresql)
            return postgres_database("db_walk", pg);
        OdbcSources::shared().add_postgres("WALK_PG", cluster, pg);
        auto db = odbc_database("db_walk", "WALK_PG");
        // odbc_database() sets only the driver name, so the user is passed here.
        db->set_params({"USER NAME=postgres"});
        return db;
    }
};

TEST_P(EngineWalk, TheThreeLevelWalkReadsTheSameOnEveryEngine) {
    auto db = make_database();
    db->execute(schema_and_data);
    const QStringList lines = walk("db_walk");
    EXPECT_EQ(lines, expected) << lines.join("\n").toStdString();
}

std::string engine_name(const ::testing::TestParamInfo<Engine>& info) {
    // Indexed by the enumerator's value: the order must follow Engine, and a new engine needs a
    // name here too.
    static const char* const names[] = {"Sqlite", "Postgresql", "OdbcPostgresql", "OdbcSqlite"};
    return names[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Engines, EngineWalk,
                         ::testing::Values(Engine::sqlite, Engine::postgresql,
                                           Engine::odbc_postgresql, Engine::odbc_sqlite),
                         engine_name);

} // namespace
} // namespace morv::test
