/*
 * Checks how sections of an ini file of aliases turn into database connections. The tests first
 * write the file with write_aliases, then go up through the layers: the parsed alias, a Database
 * that names it, and a query that names it with no Database set up beforehand. A Database keeps
 * its own parameters apart from those of the alias and joins the two when it connects.
 */
#include "engine_fixture.h"

#include "data/aliases.h"

#include <QFile>

namespace morv::test {
namespace {

// Returns void because ASSERT_TRUE needs that; Truncate drops the aliases written earlier.
void write_aliases(const QString& text) {
    QFile f(aliases_file_path());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(text.toUtf8());
}

class Aliases : public DataTest {};

TEST_F(Aliases, SectionsGiveTheDriverAndItsParameters) {
    EXPECT_EQ(aliases_file_path(), config_dir() + "/aliases.ini");
    write_aliases(
        "; comment\n[Vendite]\nDRIVER=SQLITE\nDATABASE NAME=/data/v.db\n"
        "OPEN MODE=READ ONLY\n\n[altro]\ndriver = POSTGRESQL\nSERVER NAME = h, with comma\n");
    EXPECT_EQ(alias_names(), (QStringList{"Vendite", "altro"}));
    const auto v = find_alias("VENDITE");
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->driver, "SQLITE");
    EXPECT_EQ(v->params, (QStringList{"DATABASE NAME=/data/v.db", "OPEN MODE=READ ONLY"}));
    // Blanks around the equals sign go, while the comma stays inside the one value.
    EXPECT_EQ(find_alias("altro")->params, QStringList{"SERVER NAME=h, with comma"});
    EXPECT_FALSE(find_alias("nessuno").has_value());
}

TEST_F(Aliases, ADatabaseGoesThroughItsAliasAndItsOwnParametersWin) {
    const QString good = new_sqlite_file("good.db");
    write_aliases("[magazzino]\nDRIVER=SQLITE\nDATABASE NAME=/nowhere/bad.db\n");
    Database db("db", "db_alias");
    db.set_alias_name("magazzino");
    EXPECT_EQ(db.resolved_driver(), "SQLITE");
    EXPECT_EQ(error_of([&] { db.connect(); }), "Il file di database </nowhere/bad.db> non esiste");
    // The same name given here outranks the alias, so good.db opens instead of /nowhere/bad.db.
    db.set_params({"DATABASE NAME=" + good});
    db.connect();
    EXPECT_TRUE(db.connected());
    // The driver found through the alias is not copied into the database's own driver name.
    EXPECT_TRUE(db.driver_name().isEmpty());
}

TEST_F(Aliases, UnknownAndIncompleteAliasesFail) {
    write_aliases("[vuoto]\nDATABASE NAME=x\n");
    Database db("db", "db_alias");
    db.set_alias_name("assente");
    EXPECT_EQ(error_of([&] { db.connect(); }), "Alias <assente> non definito");
    db.set_alias_name("vuoto");
    EXPECT_EQ(error_of([&] { db.connect(); }), "L'alias <vuoto> non indica il DRIVER");
}

TEST_F(Aliases, AQueryNamingAnAliasGetsATemporaryDatabase) {
    const QString file = new_sqlite_file();
    write_aliases("[archivio]\nDRIVER=SQLITE\nDATABASE NAME=" + file + "\n");
    EXPECT_EQ(rows_of("archivio", "SELECT 'ok' AS esito"), QStringList{"esito=ok"});
    // Equal addresses show that both spellings reach one and the same object.
    EXPECT_EQ(&database_named("ARCHIVIO"), &database_named("archivio"));
}

} // namespace
} // namespace morv::test
