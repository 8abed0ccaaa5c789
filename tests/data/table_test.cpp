/*
 * Runs the same table tests once against SQLite and once against PostgreSQL. For each test SetUp
 * opens a new database under the name db_tab, and the Table objects name that database instead of
 * taking a pointer to it. Every test first calls create_customers to define, create and fill the
 * table; names_of then turns the cursor's row order into a list that can be compared. The
 * instantiation at the end supplies the two engines.
 */
#include "engine_fixture.h"

#include "data/table.h"

#include <algorithm>

namespace morv::test {
namespace {

enum class Engine { sqlite, postgresql };

class DatabaseTable : public DataTest, public ::testing::WithParamInterface<Engine> {
protected:
    void SetUp() override {
        if (GetParam() == Engine::sqlite) {
            db = sqlite_database("db_tab", new_sqlite_file());
        } else {
            // The cluster is shared between tests, while the database is requested anew for each
            // one.
            PostgresCluster& cluster = PostgresCluster::shared();
            db = postgres_database("db_tab", cluster.create_database("tab"));
        }
    }

    // The customers table with a primary key and an index on the name.
    void create_customers(Table& t) {
        // The order matters: CreateDescribesItsFieldsAndIndexes expects the same sequence back and
        // reads the size of NOME at index 1.
        t.field_defs() = {{"ID", field_type::integer, 0, 0, true},
                          {"NOME", field_type::string, 20},
                          {"NATO", field_type::date},
                          {"SALDO", field_type::floating},
                          {"QUOTA", field_type::bcd, 10, 2}};
        t.index_defs() = {{"PK", {"ID"}, true, true}, {"IDX_NOME", {"NOME"}, false, false}};
        t.create();
        int id = 0;
        // A braced list is evaluated left to right, so ++id takes effect before the later uses of
        // id. Rossi gets 1, 1 January 1980 and 1.5; Neri gets 5, 5 January and 7.5. QUOTA stays
        // null in every row.
        for (const char* name : {"Rossi", "Bianchi", "O'Hara", "Verdi", "Neri"})
            t.insert({{"ID", ++id},
                      {"NOME", QString::fromUtf8(name)},
                      {"NATO", QDate(1980, 1, id)},
                      {"SALDO", id * 1.5},
                      {"QUOTA", QVariant()}});
    }

    std::unique_ptr<Database> db;
};

QStringList names_of(Table& t) {
    QStringList names;
    // Starting with first() lets a test call this repeatedly on one table; the cursor is left at
    // the end.
    for (t.first(); !t.eof(); t.next())
        names.append(t.field_by_name("nome").as_text());
    return names;
}

TEST_P(DatabaseTable, CreateDescribesItsFieldsAndIndexes) {
    Table t("db_tab", "clienti");
    EXPECT_FALSE(t.is_file());
    EXPECT_FALSE(t.exists());
    create_customers(t);
    EXPECT_TRUE(t.exists());

    t.refresh_field_defs();
    QStringList described;
    // Upper case keeps the comparison independent of the case in which an engine reports names.
    for (const field_def& f : t.field_defs())
        described.append(f.name.toUpper() + ":" + field_type_name(f.type));
    // QUOTA was defined as bcd but is expected back as float.
    EXPECT_EQ(described, (QStringList{"ID:integer", "NOME:string", "NATO:date", "SALDO:float",
                                      "QUOTA:float"}));
    EXPECT_EQ(t.field_defs()[1].size, 20);

    t.refresh_index_defs();
    const index_def* by_name = t.find_index("idx_nome");
    ASSERT_NE(by_name, nullptr);
    EXPECT_EQ(by_name->fields.join(",").toUpper(), "NOME");
    EXPECT_FALSE(by_name->primary);
    // Found by its flag, so the test does not depend on the name the engine gives the primary key.
    const auto primary = std::find_if(t.index_defs().begin(), t.index_defs().end(),
                                      [](const index_def& i) { return i.primary; });
    ASSERT_NE(primary, t.index_defs().end());
    EXPECT_EQ(primary->fields.join(",").toUpper(), "ID");
}

TEST_P(DatabaseTable, TheCursorFollowsTheIndexFieldsAndFindsKeys) {
    Table t("db_tab", "clienti");
    create_customers(t);
    // These fields set both the row order and the column that find_key compares.
    t.set_index_field_names("NOME");
    t.open();
    EXPECT_EQ(names_of(t), (QStringList{"Bianchi", "Neri", "O'Hara", "Rossi", "Verdi"}));

    EXPECT_TRUE(t.find_key({"O'Hara"}));
    EXPECT_EQ(t.field_by_name("id").as_integer(), 3);
    t.next();
    EXPECT_EQ(t.field_by_name("nome").as_text(), "Rossi")
        << "the search leaves the cursor in index order";
    EXPECT_FALSE(t.find_key({"Nessuno"}));
    EXPECT_EQ(t.field_by_name("nome").as_text(), "Rossi") << "a failed search does not move";

    // P falls between O'Hara and Rossi, so the cursor lands on the next name up; Z lies beyond
    // Verdi and leaves it at the end.
    t.find_nearest({"P"});
    EXPECT_EQ(t.field_by_name("nome").as_text(), "Rossi");
    t.find_nearest({"Z"});
    EXPECT_TRUE(t.eof());

    t.set_index_field_names(QStringList{"ID"});
    EXPECT_TRUE(t.find_key({"4"})) << "a key given as text finds a number";
    EXPECT_EQ(t.field_by_name("nome").as_text(), "Verdi");
}

TEST_P(DatabaseTable, RowsAreDeletedByTheirKeyAndTheCursorSeesThemAfterRefresh) {
    Table t("db_tab", "clienti");
    create_customers(t);
    t.open(); // no index fields: deletion goes by the primary key
    ASSERT_TRUE(t.field_by_name("id").as_integer() > 0);
    // The first row is remembered by name, because no order was asked for.
    const QString first = t.field_by_name("nome").as_text();
    t.delete_current();
    t.refresh();
    EXPECT_EQ(names_of(t).size(), 4);
    EXPECT_FALSE(names_of(t).contains(first));
    EXPECT_EQ(error_of([&] { t.find_key({"x"}); }), "Nessun campo indice impostato per la ricerca");
}

TEST_P(DatabaseTable, IndexesAreAddedAndDeleted) {
    Table t("db_tab", "clienti");
    create_customers(t);
    t.add_index("idx_saldo", {"SALDO"});
    EXPECT_NE(t.find_index("IDX_SALDO"), nullptr);
    t.delete_index("idx_saldo");
    EXPECT_EQ(t.find_index("IDX_SALDO"), nullptr);
    EXPECT_FALSE(error_of([&] { t.delete_index("idx_saldo"); }).isEmpty());
}

TEST_P(DatabaseTable, OddNamesAreQuotedAndCannotChangeTheStatement) {
    Table victim("db_tab", "clienti");
    create_customers(victim);
    // Without quoting, the inner quote would end the identifier and the rest would run as a
    // statement dropping clienti.
    Table odd("db_tab", "x\"; DROP TABLE clienti; --");
    odd.field_defs() = {{"a b", field_type::string, 5}};
    odd.create();
    odd.insert({{"a b", "ok"}});
    odd.open();
    EXPECT_EQ(odd.field(0).as_text(), "ok");
    EXPECT_TRUE(victim.exists());
    odd.drop();
    EXPECT_FALSE(odd.exists());
}

// GoogleTest accepts only letters, digits and underscores in these suffixes.
std::string engine_name(const ::testing::TestParamInfo<Engine>& info) {
    return info.param == Engine::sqlite ? "Sqlite" : "Postgresql";
}

INSTANTIATE_TEST_SUITE_P(Engines, DatabaseTable,
                         ::testing::Values(Engine::sqlite, Engine::postgresql), engine_name);

} // namespace
} // namespace morv::test
