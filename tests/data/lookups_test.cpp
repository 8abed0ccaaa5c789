// The lookups: each on a query of its own, every failure swallowed.

#include "engine_fixture.h"

#include "data/query/lookups.h"

namespace morv::test {
namespace {

// Checks the lookup functions against a two-row table that SetUp() builds anew in an SQLite file
// for each test. The database is reached by its name, db_look, while the fixture's db member holds
// it. Bad SQL, a missing table, field or database, and an empty result must come back as an empty
// text, 0 or false, and not as an error.
class Lookups : public DataTest {
protected:
    void SetUp() override {
        db = sqlite_database("db_look", new_sqlite_file());
        db->execute("CREATE TABLE utenti (user_id INTEGER, user_name VARCHAR(20));"
                    "INSERT INTO utenti VALUES (7, 'mario');"
                    "INSERT INTO utenti VALUES (9, 'O''Hara');");
    }
    std::unique_ptr<Database> db;
};

TEST_F(Lookups, ValueOfTheFirstRow) {
    bool found = false;
    // An empty field name takes the first column, here user_name; a given one is matched without
    // regard to case.
    EXPECT_EQ(lookup_value("db_look", "SELECT user_name, user_id FROM utenti ORDER BY user_id", "",
                           &found),
              "mario");
    EXPECT_TRUE(found);
    EXPECT_EQ(lookup_value("db_look", "SELECT user_name, user_id FROM utenti ORDER BY user_id",
                           "USER_ID", &found),
              "7");
    EXPECT_EQ(lookup_value("db_look", "SELECT user_id FROM utenti WHERE user_id = 0", "", &found),
              "");
    // The empty text alone could also be a stored value; found tells that no row was read.
    EXPECT_FALSE(found);
    EXPECT_EQ(lookup_value("db_look", "SELECT nulla FROM assente", "", &found), "");
    EXPECT_FALSE(found);
    EXPECT_EQ(lookup_value("db_nessuno", "SELECT 1", "", &found), "");
    EXPECT_EQ(lookup_value("db_look", "SELECT user_id FROM utenti", "assente", &found), "");
    EXPECT_FALSE(found);
}

TEST_F(Lookups, ValueByCondition) {
    EXPECT_EQ(lookup_where("db_look", "utenti", "user_name", "user_id=9"), "O'Hara");
    EXPECT_EQ(lookup_where_integer("db_look", "utenti", "user_id", "user_name='O''Hara'"), 9);
    // The value is mario, which is no number, so the result is 0, the same as for the missing row
    // below.
    EXPECT_EQ(lookup_where_integer("db_look", "utenti", "user_name", "user_id=7"), 0);
    EXPECT_EQ(lookup_where_integer("db_look", "utenti", "user_id", "user_id=1"), 0);
    EXPECT_EQ(lookup_where("db_look", "assente", "x", "1=1"), "");
}

TEST_F(Lookups, ListOfValues) {
    // The old entry must vanish: a successful call replaces the list. Passing true puts an empty
    // entry first, false leaves it out.
    QStringList list{"vecchio"};
    EXPECT_TRUE(lookup_list("db_look", "SELECT user_name, user_id FROM utenti ORDER BY user_id", "",
                            true, list));
    EXPECT_EQ(list, (QStringList{"", "mario", "O'Hara"}));
    EXPECT_TRUE(lookup_list("db_look", "SELECT user_name, user_id FROM utenti ORDER BY user_id",
                            "user_id", false, list));
    EXPECT_EQ(list, (QStringList{"7", "9"}));
    EXPECT_FALSE(lookup_list("db_look", "SELECT x FROM assente", "", true, list));
    EXPECT_EQ(list, (QStringList{"7", "9"})) << "a failure leaves the list as it was";
}

} // namespace
} // namespace morv::test
