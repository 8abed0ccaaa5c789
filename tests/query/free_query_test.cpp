// The free query window and what it reads: the engines' catalogues, statements checked and
// run with the engine's own error text, and results read a page at a time, on SQLite files
// and on the test process's PostgreSQL cluster.

#include "data/engine_fixture.h"

#include "data/catalogue/catalogue.h"
#include "data/catalogue/result_pages.h"
#include "platform_ui/scripted_interaction.h"
#include "print_ui/query/free_query.h"

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

namespace morv::test {
namespace {

// The search goes down through nested children and needs both the object name and the type W to
// match. A miss throws, since a reference cannot be null, and the test fails with the widget's
// name.
template <class W> W& widget(QWidget& d, const char* name) {
    W* w = d.findChild<W*>(QString::fromLatin1(name));
    if (!w)
        throw std::runtime_error(std::string("no widget ") + name);
    return *w;
}

QStringList items(QListWidget& list) {
    QStringList texts;
    for (int i = 0; i < list.count(); ++i)
        texts.append(list.item(i)->text());
    return texts;
}

// Flattens the recorded messages to "caption: text", so a failed count can print what was really
// shown.
QStringList shown_texts() {
    QStringList texts;
    for (const ShownMessage& m : script().shown())
        texts.append(m.caption + ": " + m.text);
    return texts;
}

// Each engine sets up the same tables: its own SQL, the same names.
struct engine_case {
    const char* name;
    bool postgres;
};

class FreeQuery : public DataTest, public ::testing::WithParamInterface<engine_case> {
protected:
    void SetUp() override {
        if (GetParam().postgres) {
            // A missing server fails the test instead of skipping it, and SetUp returns before the
            // cluster is touched.
            ASSERT_TRUE(PostgresCluster::available()) << "PostgreSQL 15 is not installed";
            cluster = &PostgresCluster::shared();
            pg_database = cluster->create_database();
            // A schema on the search path and one off it: only the first is listed.
            cluster->run_sql("CREATE SCHEMA altro; CREATE SCHEMA nascosto;"
                             "CREATE TABLE altro.magazzino (codice INTEGER);"
                             "CREATE TABLE nascosto.segreto (x INTEGER);"
                             "ALTER DATABASE " + pg_database +
                                 " SET search_path = public, altro;",
                             pg_database);
            // Connect only after the ALTER DATABASE: PostgreSQL applies a database's search_path
            // when a session starts, so an earlier connection would not see the altro schema.
            db = postgres_database("db_morvane", pg_database);
        } else {
            db = sqlite_database("db_morvane", new_sqlite_file());
        }
        // The columns b, a, c are out of alphabetical order on purpose, so a sorted column list
        // would be noticed. Alfa is unquoted: PostgreSQL folds it to alfa, SQLite keeps the
        // capital. The doubled quotes put a real apostrophe in a table name.
        db->execute("CREATE TABLE zeta (b INTEGER, a VARCHAR(10), c INTEGER);"
                    "CREATE TABLE Alfa (id INTEGER);"
                    "CREATE TABLE \"o'neil\" (nome VARCHAR(20), eta INTEGER);"
                    "CREATE VIEW vista AS SELECT a FROM zeta;"
                    "INSERT INTO zeta VALUES (1, 'uno', 10), (2, 'due', 20);");
    }

    // Views are listed along with tables. PostgreSQL adds magazzino, from the second schema on its
    // path, while segreto must stay out.
    QStringList expected_tables() const {
        QStringList t{"Alfa", "o'neil", "vista", "zeta"};
        if (GetParam().postgres) {
            t = QStringList{"alfa", "magazzino", "o'neil", "vista", "zeta"};
        }
        return t;
    }

    // A table of a million numbered rows.
    void million_rows() {
        // The engine makes the rows itself, with no million inserts from here. In the SQLite form
        // the recursion adds n + 1 while n is below 1000000, so the last row is exactly 1000000.
        if (GetParam().postgres)
            db->execute("CREATE TABLE molte AS SELECT g AS n FROM generate_series(1, 1000000) g");
        else
            db->execute("CREATE TABLE molte AS WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL "
                        "SELECT n + 1 FROM s WHERE n < 1000000) SELECT n FROM s");
    }

    // Stays null in the SQLite runs.
    PostgresCluster* cluster = nullptr;
    QString pg_database;
    std::unique_ptr<Database> db;
};

TEST_P(FreeQuery, CataloguesListTablesSortedAndColumnsInOrder) {
    EXPECT_EQ(catalogue_tables("db_morvane"), expected_tables());
    EXPECT_EQ(catalogue_columns("db_morvane", "zeta"), (QStringList{"b", "a", "c"}));
    // A quote in the name is a value, not SQL.
    EXPECT_EQ(catalogue_columns("db_morvane", "o'neil"), (QStringList{"nome", "eta"}));
    EXPECT_EQ(catalogue_columns("db_morvane", "vista"), QStringList{"a"});
    // An unknown table gives no value at all, which is different from a table with an empty column
    // list.
    EXPECT_FALSE(catalogue_columns("db_morvane", "nessuna").has_value());
    // Were the name pasted into the catalogue query, the OR would hold for every row and columns
    // would come back.
    EXPECT_FALSE(catalogue_columns("db_morvane", "x' OR '1'='1").has_value());
    if (GetParam().postgres) {
        EXPECT_EQ(catalogue_columns("db_morvane", "magazzino"), QStringList{"codice"});
        EXPECT_FALSE(catalogue_columns("db_morvane", "segreto").has_value());
    }
}

TEST_P(FreeQuery, ASyntaxErrorCarriesTheEnginesText) {
    const QString text = error_of([] { check_statement("db_morvane", "SELEC * FROM zeta"); });
    EXPECT_TRUE(text.contains("syntax error")) << text.toStdString();
    EXPECT_TRUE(text.contains("SELEC")) << text.toStdString();
    // The grammar is right here and only the table is missing, so the check has to resolve names
    // as well as parse.
    const QString unknown = error_of([] { check_statement("db_morvane", "SELECT * FROM nessuna"); });
    EXPECT_TRUE(unknown.contains("nessuna")) << unknown.toStdString();
    // Marks that look like placeholders are the statement's own.
    if (GetParam().postgres)
        EXPECT_NO_THROW(check_statement("db_morvane", "SELECT '1'::int AS n, '?' AS q, ':x' AS r"));
    else
        EXPECT_NO_THROW(check_statement("db_morvane", "SELECT '?' AS q, ':x' AS r"));
    // Checking a command does not run it.
    check_statement("db_morvane", "DELETE FROM zeta");
    // Both rows from SetUp are still there after the DELETE was checked.
    EXPECT_EQ(rows_of("db_morvane", "SELECT count(*) AS n FROM zeta"), QStringList{"n=2"});
}

TEST_P(FreeQuery, AMillionRowsShowTheirFirstPageWithoutReadingTheRest) {
    million_rows();
    result_pages rows("db_morvane", "SELECT n FROM molte ORDER BY n");
    // Constructing the model already reads one page. The rows are ordered by n, so each value is
    // its row index plus one.
    EXPECT_EQ(rows.rows_fetched(), result_pages::page_rows);
    EXPECT_EQ(rows.rowCount(), result_pages::page_rows);
    EXPECT_EQ(rows.headerData(0, Qt::Horizontal).toString(), "n");
    EXPECT_EQ(rows.data(rows.index(0, 0)).toLongLong(), 1);
    ASSERT_TRUE(rows.canFetchMore());
    rows.fetchMore();
    EXPECT_EQ(rows.rows_fetched(), 2 * result_pages::page_rows);
    // Indexes start at zero: with pages of 100 rows, index 199 would hold 200, the last row of the
    // second page.
    EXPECT_EQ(rows.data(rows.index(2 * result_pages::page_rows - 1, 0)).toLongLong(),
              2 * result_pages::page_rows);
}

TEST_P(FreeQuery, TheLastPageEndsTheFetching) {
    result_pages rows("db_morvane", "SELECT a, b FROM zeta ORDER BY b");
    EXPECT_EQ(rows.rowCount(), 2);
    EXPECT_EQ(rows.columnCount(), 2);
    // Two rows do not fill a page, so the first read already met the end of the result.
    EXPECT_FALSE(rows.canFetchMore());
    EXPECT_EQ(rows.data(rows.index(1, 0)).toString(), "due");
    // The statement runs in the constructor, so a bad one fails there and no model is left to use.
    const QString text = error_of([] { result_pages r("db_morvane", "DELETE FROM nessuna"); });
    EXPECT_TRUE(text.contains("nessuna")) << text.toStdString();
}

TEST_P(FreeQuery, TheWindowListsChecksAndRuns) {
    million_rows();
    // Filled by the dialog script through references and compared once open_free_query has
    // returned.
    QStringList tables, fields_zeta, fields_after_unknown;
    qint64 first_page = 0, after_scroll = 0;
    script().push_dialog([&](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Generazione interrogazioni database");
        auto& sql = widget<QPlainTextEdit>(d, "sql");
        EXPECT_EQ(sql.toPlainText(), "SELECT * FROM\nWHERE\n\nORDER BY");
        EXPECT_EQ(widget<QPushButton>(d, "btn_ok").text(), "F9 &Esegui query");
        auto& lb_tables = widget<QListWidget>(d, "lb_tables");
        auto& lb_fields = widget<QListWidget>(d, "lb_fields");
        tables = items(lb_tables);

        // A click on a table lists its columns; an unknown one keeps them.
        const auto zeta = lb_tables.findItems("zeta", Qt::MatchExactly);
        EXPECT_EQ(zeta.size(), 1);
        // Item views take mouse events on their viewport, and visualItemRect is in viewport
        // coordinates. The guard keeps front() off an empty list.
        if (!zeta.isEmpty())
            QTest::mouseClick(lb_tables.viewport(), Qt::LeftButton, {},
                              lb_tables.visualItemRect(zeta.front()).center());
        fields_zeta = items(lb_fields);
        // A table that is not listed cannot be clicked, so the method is called directly. The cast
        // is unchecked and relies on open_free_query showing a Tdlg_free_query.
        static_cast<Tdlg_free_query&>(d).choose_table("sparita");
        fields_after_unknown = items(lb_fields);

        // F5 on a good statement: "OK!". The keys are the window's shortcuts.
        d.activateWindow();
        // Qt fires window shortcuts only in the active window, so the keys must wait for
        // activation.
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        sql.setFocus();
        sql.setPlainText("SELECT * FROM zeta");
        QTest::keyClick(&sql, Qt::Key_F5);
        // F9 on a syntax error: one error, no window.
        sql.setPlainText("SELEC * FROM zeta");
        QTest::keyClick(&sql, Qt::Key_F9);

        // F9 on the million rows: the grid has the first page, scrolling reads more.
        script().push_dialog([&](QDialog& r) {
            auto& grid = widget<QTableView>(r, "grid");
            // Counted before any scrolling, so it shows only what opening the grid has read.
            first_page = grid.model()->rowCount();
            grid.resize(400, 300);
            QScrollBar* bar = grid.verticalScrollBar();
            // The maximum covers only the rows loaded so far. Reaching it makes the view ask the
            // model for more, which adds one page and not the rest of the table.
            bar->setValue(bar->maximum());
            after_scroll = grid.model()->rowCount();
            EXPECT_EQ(grid.selectionBehavior(), QAbstractItemView::SelectRows);
            EXPECT_EQ(grid.editTriggers(), QAbstractItemView::NoEditTriggers);
            return int(QDialog::Rejected);
        });
        sql.setPlainText("SELECT n FROM molte");
        // click() runs its handlers before it returns, so the script for the result window has to
        // be queued beforehand.
        widget<QPushButton>(d, "btn_ok").click();
        return int(QDialog::Rejected);
    });
    open_free_query("db_morvane");

    QStringList with_molte = expected_tables();
    // Inserting before o'neil keeps the order for both engines; for SQLite it gives Alfa, molte,
    // o'neil, vista, zeta.
    with_molte.insert(with_molte.indexOf("o'neil"), "molte");
    EXPECT_EQ(tables, with_molte);
    EXPECT_EQ(fields_zeta, (QStringList{"b", "a", "c"}));
    EXPECT_EQ(fields_after_unknown, fields_zeta);
    EXPECT_EQ(first_page, result_pages::page_rows);
    EXPECT_EQ(after_scroll, 2 * result_pages::page_rows);

    const auto& shown = script().shown();
    // Fatal, because the indexes below need all five entries. The query window comes last although
    // it opened first: the messages and the result window from inside it are recorded before it.
    ASSERT_EQ(shown.size(), 5u) << shown_texts().join("\n").toStdString();
    EXPECT_EQ(shown[0].text, "Tabella <sparita> non riconosciuta");
    EXPECT_EQ(shown[0].caption, "Creazione queries");
    EXPECT_EQ(shown[0].icon, Icon::error);
    EXPECT_EQ(shown[1].text, "OK!");
    EXPECT_EQ(shown[1].caption, "Creazione queries");
    EXPECT_EQ(shown[1].icon, Icon::information);
    EXPECT_TRUE(shown[2].text.startsWith("Errore durante l'esecuzione del comando SQL.\r\n\r\n"))
        << shown[2].text.toStdString();
    EXPECT_TRUE(shown[2].text.contains("syntax error")) << shown[2].text.toStdString();
    EXPECT_EQ(shown[2].caption, "Interrogazione libera");
    EXPECT_EQ(shown[2].icon, Icon::error);
    EXPECT_EQ(shown[3].kind, ShownMessage::Kind::dialog);
    EXPECT_EQ(shown[3].caption, "Interrogazione libera");
    EXPECT_EQ(shown[4].caption, "Generazione interrogazioni database");
}

TEST_P(FreeQuery, AnUnreadableCatalogueIsReported) {
    db->disconnect();
    // One set of parameters defeats both engines: SQLite cannot create a file in a missing folder,
    // and the .invalid domain never resolves for PostgreSQL.
    db->set_params({"DATABASE NAME=" + temp_dir() + "/manca/nessuno.db", "SERVER NAME=nowhere.invalid",
                    "PORT=1"});
    script().push_dialog([](QDialog& d) {
        // The window still opens, with an empty table list, after the error has been shown.
        EXPECT_EQ(widget<QListWidget>(d, "lb_tables").count(), 0);
        return int(QDialog::Rejected);
    });
    open_free_query("db_morvane");
    ASSERT_FALSE(script().shown().empty());
    EXPECT_EQ(script().shown()[0].text, "Impossibile leggere le tabelle disponibili sul database");
    EXPECT_EQ(script().shown()[0].caption, "Creazione queries");
}

INSTANTIATE_TEST_SUITE_P(Engines, FreeQuery,
                         ::testing::Values(engine_case{"sqlite", false},
                                           engine_case{"postgresql", true}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace morv::test
