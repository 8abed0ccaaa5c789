// The connection dialog "Parametri connessione a database" and the link dialog
// "Collegamento database <--> etichetta", run offscreen through the scripted seam.

#include "report_fixture.h"

#include "data/remembered_names.h"
#include "data/table.h"
#include "platform/ini_file.h"
#include "print_ui/connection_dialog.h"
#include "print_ui/link_dialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace morv::test {
namespace {

// Ini section of the remembered names, kept under numbered keys such as "table #1", where number 1
// is the latest.
const QString section = "ultimi drivers utilizzati";

// Finds a child by its object name and throws when there is none, so a renamed widget fails the
// test with its name instead of crashing on a null pointer.
template <class W> W& widget(QDialog& d, const char* name) {
    W* w = d.findChild<W*>(QString::fromLatin1(name));
    if (!w)
        throw std::runtime_error(std::string("no widget ") + name);
    return *w;
}

// What a test types into the connection dialog. The flags come last and have defaults, so {"",
// file, ""} means a driver, not an alias, and no login prompt.
struct entries {
    QString name;
    QString table;
    QString params;
    bool alias = false;
    bool prompt = false;
};

// The name goes into the same combo box for a driver and for an alias; only the radio button tells
// the dialog which of the two it is.
void fill(QDialog& d, const entries& e) {
    widget<QComboBox>(d, "cbx_driver").setEditText(e.name);
    widget<QComboBox>(d, "cbx_table").setEditText(e.table);
    widget<QPlainTextEdit>(d, "memo_params").setPlainText(e.params);
    widget<QRadioButton>(d, e.alias ? "rb_alias" : "rb_driver").setChecked(true);
    widget<QCheckBox>(d, "cb_login_prompt").setChecked(e.prompt);
}

// click() runs the connected slots before it returns, so result() already tells what the button
// did. A handler can return this value as the outcome of the dialog.
int click(QDialog& d, const char* button) {
    widget<QPushButton>(d, button).click();
    return d.result();
}

// Fixture that supplies a small table to connect to and a single scripted pass through the dialog.
class ConnectionDialog : public ReportTest {
protected:
    // A label table as a dBASE file: CODICE, NOME and a hidden XXXCODE.
    QString label_file() {
        // The table has no database name, only a full path, which makes it a dBASE file of its
        // own.
        const QString path = temp_dir() + "/etichette.dbf";
        Table t(QString(), path);
        t.field_defs() = {{"CODICE", field_type::string, 10},
                          {"NOME", field_type::string, 30},
                          {"XXXCODE", field_type::string, 5}};
        t.create();
        t.insert({{"CODICE", "A1"}, {"NOME", "Rossi"}, {"XXXCODE", "x"}});
        return path;
    }

    // Runs the dialog once with a handler; true when it ended accepted with a change.
    bool run(const std::function<int(QDialog&)>& handler) {
        // The handler has to be queued before exec_dialog, which takes it from the script.
        script().push_dialog(handler);
        connection_dialog dialog(*g);
        // Both conditions count: a dialog accepted without a change gives false, just like a
        // cancelled one.
        return exec_dialog(dialog) == QDialog::Accepted && dialog.changed();
    }
};

TEST_F(ConnectionDialog, NeitherNameNorTableIsRefused) {
    // A false from run() does not tell a refusal from a cancel, so the handler notes, while the
    // dialog is still up, that OK neither accepted nor hid it.
    bool stayed = false;
    EXPECT_FALSE(run([&](QDialog& d) {
        fill(d, {"  ", " ", ""});
        stayed = click(d, "btn_ok") != QDialog::Accepted && d.isVisible();
        return d.result();
    }));
    EXPECT_TRUE(stayed);
    ASSERT_EQ(script().shown().size(), 2u);
    EXPECT_EQ(script().shown()[0].text,
              "E' necessario specificare il tipo di driver e/o l'alias e/o la tavola da cui "
              "leggere i dati");
    EXPECT_EQ(script().shown()[0].caption, "Connessione a database");
    EXPECT_EQ(script().shown()[0].icon, Icon::information);
}

TEST_F(ConnectionDialog, LabelSheetWithOnlyATableOpensItAsAFile) {
    g->report_mode = false;
    const QString file = label_file();
    EXPECT_TRUE(run([&](QDialog& d) {
        // Blanks around the path are trimmed. Of the parameters, the empty lines at both ends go
        // but the one in the middle stays, which gives "UNO=1", "", "DUE=2".
        fill(d, {"", " " + file + " ", "\n\nUNO=1\n\nDUE=2\n\n"});
        return click(d, "btn_ok");
    })) << shown_texts().join("\n").toStdString();
    // A file path keeps its case: folders are told apart by it here.
    EXPECT_EQ(g->db_table, file);
    EXPECT_TRUE(g->db_alias_or_driver.isEmpty());
    EXPECT_EQ(g->db_params, (QStringList{"UNO=1", "", "DUE=2"}));
    EXPECT_EQ(remembered_tables(), QStringList{file});

    // A table that does not exist is refused.
    script().clear_shown();
    // Clearing the shown texts first makes entry 0 below the message of this second run.
    EXPECT_FALSE(run([&](QDialog& d) {
        fill(d, {"", temp_dir() + "/nessuna.dbf", ""});
        return click(d, "btn_ok");
    }));
    ASSERT_FALSE(script().shown().empty());
    EXPECT_TRUE(script().shown()[0].text.startsWith("Driver OK, ma tavola non riconosciuta"));
}

TEST_F(ConnectionDialog, ChosenNamesMoveToTheTopOfTheRememberedLists) {
    IniFile ini = morvane_ini();
    for (int i = 1; i <= 5; ++i) {
        ini.write_string(section, QString("table #%1").arg(i), QString("t%1").arg(i));
        ini.write_string(section, QString("driver #%1").arg(i), QString("d%1").arg(i));
    }
    // "T3" matches the stored "t3" whatever its case; it moves from third place to first, and t1
    // and t2 each slip down by one without a duplicate.
    EXPECT_EQ(with_most_recent("T3", remembered_tables()),
              (QStringList{"t3", "t1", "t2", "t4", "t5"}));
    const QString file = new_sqlite_file();
    EXPECT_TRUE(run([&](QDialog& d) {
        // The combo box offers the five names written to the ini file above.
        EXPECT_EQ(widget<QComboBox>(d, "cbx_table").count(), 5);
        fill(d, {"SQLite", "t3", "DATABASE NAME=" + file});
        return click(d, "btn_ok");
    }));
    EXPECT_EQ(remembered_tables(), (QStringList{"t3", "t1", "t2", "t4", "t5"}));
    // "sqlite" was not in the list, so it goes in front and d5 drops off the end: five names
    // remain.
    EXPECT_EQ(remembered_drivers(), (QStringList{"sqlite", "d1", "d2", "d3", "d4"}));
    EXPECT_EQ(ini.read_string(section, "table #1"), "t3");
    // Unlike a file path, a driver name is stored in lower case.
    EXPECT_EQ(g->db_alias_or_driver, "sqlite");
    EXPECT_TRUE(db_morvane_connection().connected());
}

TEST_F(ConnectionDialog, WrongDriverIsTriedOnceMoreWithThePrompt) {
    bool stayed = false;
    // An empty form is queued for the login prompt that comes up at the second try.
    script().push_form(std::nullopt);
    EXPECT_FALSE(run([&](QDialog& d) {
        fill(d, {"NESSUNO", "", ""});
        stayed = click(d, "btn_ok") != QDialog::Accepted;
        return d.result();
    }));
    EXPECT_TRUE(stayed);
    // One message is for the try without the prompt, the other for the retry with it.
    EXPECT_EQ(script().texts().filter("Driver non corretto").size(), 2);
    // The settings stay as entered, to be corrected.
    EXPECT_EQ(g->db_alias_or_driver, "nessuno");

    script().clear_shown();
    EXPECT_FALSE(run([&](QDialog& d) {
        fill(d, {"NESSUNO", "", "", false, true});
        click(d, "btn_ok");
        return d.result();
    }));
    // With the prompt already ticked there is no other way left to try, hence a single message.
    EXPECT_EQ(script().texts().filter("Driver non corretto").size(), 1);
}

TEST_F(ConnectionDialog, DisableClearsTheConnection) {
    g->db_alias_or_driver = "sqlite";
    g->db_table = "clienti";
    // Answering no must leave the connection as it was; the table name is checked before the yes
    // that clears it.
    script().push_answer(answer::no);
    EXPECT_FALSE(run([&](QDialog& d) { return click(d, "btn_disable"); }));
    EXPECT_EQ(g->db_table, "clienti");
    script().push_answer(answer::yes);
    EXPECT_TRUE(run([&](QDialog& d) { return click(d, "btn_disable"); }));
    EXPECT_TRUE(g->db_alias_or_driver.isEmpty());
    EXPECT_TRUE(g->db_table.isEmpty());
    // The shown texts are not cleared between the two runs, so both questions are counted.
    EXPECT_EQ(script().texts().filter("Vuoi veramente disabilitare").size(), 2);
}

TEST_F(ConnectionDialog, EditConnectionMarksTheReportAndLinksLabelTables) {
    // Starting from an unmodified report, the flag can show that a cancelled dialog leaves no mark
    // and an accepted one does.
    g->set_modified(false);
    script().push_dialog([](QDialog& d) { return click(d, "btn_cancel"); });
    edit_connection();
    EXPECT_FALSE(g->modified);

    g->report_mode = false;
    const QString file = label_file();
    // The variable "nome" has the name of a column in the label file, so the link dialog can join
    // them without a choice by the user.
    variable(*current_page().section(1), "nome", variable_kinds::database_column);
    script().push_dialog([&](QDialog& d) {
        fill(d, {"", file, ""});
        return click(d, "btn_ok");
    });
    bool linked = false;
    // Handlers are used in the order they were queued: this one serves the link dialog, which
    // follows once the connection dialog is accepted.
    script().push_dialog([&](QDialog& d) {
        linked = d.windowTitle() == "Collegamento database <--> etichetta";
        return click(d, "btn_ok");
    });
    edit_connection();
    EXPECT_TRUE(linked);
    EXPECT_TRUE(g->modified);
    EXPECT_EQ(record_at(1)->label().column_text, "NOME");
}

// Adds a label sheet with two variables. "codice" matches a column by name, while "ragione"
// matches none and must be linked by hand; the fixed text must stay out of the variable list.
class LinkDialog : public ConnectionDialog {
protected:
    void SetUp() override {
        // The base fixture comes first, because the lines below work on the report and its current
        // page.
        ConnectionDialog::SetUp();
        g->report_mode = false;
        g->db_table = label_file();
        cl_sezione& s = *current_page().section(1);
        code = &variable(s, "codice", variable_kinds::database_column);
        name = &variable(s, "ragione", variable_kinds::database_column, "");
        fixed_text(s, "titolo");
    }
    // Neither pointer owns its object; SetUp fills them with the addresses of variables placed in
    // the section.
    label_obj* code = nullptr;
    label_obj* name = nullptr;
};

TEST_F(LinkDialog, ListsFieldsAndLinksVariables) {
    link_dialog dialog(*g);
    // prepare() has to succeed before the lists are used: it reads the fields and makes the links
    // by name.
    ASSERT_TRUE(dialog.prepare());
    EXPECT_EQ(dialog.fields(), (QStringList{"CODICE", "NOME"})) << "XXXCODE is not listed";
    EXPECT_EQ(code->column_text, "CODICE") << "linked by name";
    EXPECT_EQ(widget<QListWidget>(dialog, "lb_variables").count(), 2);

    // Choosing a variable, then a field, links them.
    widget<QListWidget>(dialog, "lb_variables").setCurrentRow(1);
    // Row 1 is "ragione" among the variables and NOME among the fields.
    widget<QListWidget>(dialog, "lb_fields").setCurrentRow(1);
    EXPECT_EQ(name->column_text, "NOME");
    // Choosing a variable selects its field.
    widget<QListWidget>(dialog, "lb_variables").setCurrentRow(0);
    EXPECT_EQ(widget<QListWidget>(dialog, "lb_fields").currentRow(), 0);

    // The button takes the field selected at that moment, which is CODICE after the step above.
    widget<QPushButton>(dialog, "btn_main_code").click();
    EXPECT_EQ(g->default_code_field, "CODICE");
}

TEST_F(LinkDialog, MainCodeNeedsAField) {
    link_dialog dialog(*g);
    ASSERT_TRUE(dialog.prepare());
    // No field has been selected since prepare(), so the button shows a message and leaves the
    // default code empty.
    widget<QPushButton>(dialog, "btn_main_code").click();
    EXPECT_EQ(
        script().texts(),
        QStringList{"Seleziona un campo del database prima di definirlo come codice default"});
    EXPECT_TRUE(g->default_code_field.isEmpty());
}

TEST_F(LinkDialog, IndexesAreCreatedAndDeletedAfterAsking) {
    {
        link_dialog dialog(*g);
        ASSERT_TRUE(dialog.prepare());
        widget<QListWidget>(dialog, "lb_fields").setCurrentRow(0);
        // The check box speaks for the selected field, so each field is selected before its box is
        // ticked. Ticking creates nothing yet; the work waits for confirm().
        widget<QCheckBox>(dialog, "cb_index").setChecked(true);
        widget<QListWidget>(dialog, "lb_fields").setCurrentRow(1);
        widget<QCheckBox>(dialog, "cb_index").setChecked(true);
        // Cancel at the first question stops, and the dialog stays.
        script().push_answer(answer::cancel);
        dialog.confirm();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        // confirm() starts over from the first field, which is why CODICE is asked about twice:
        // cancel the first time, then yes, and no for NOME.
        script().push_answer(answer::yes);
        script().push_answer(answer::no);
        dialog.confirm();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    }
    EXPECT_EQ(script().texts(), (QStringList{"Vuoi creare l'indice per il campo <CODICE>?",
                                             "Vuoi creare l'indice per il campo <CODICE>?",
                                             "Vuoi creare l'indice per il campo <NOME>?"}));
    Table t(QString(), g->db_table);
    // The index definitions are read from the table on disk, so they show what the dialog really
    // created.
    t.refresh_index_defs();
    EXPECT_NE(t.find_index("CODICE"), nullptr);
    EXPECT_EQ(t.find_index("NOME"), nullptr);

    script().clear_shown();
    link_dialog again(*g);
    ASSERT_TRUE(again.prepare());
    // A new dialog takes its marks from the indexes that exist, so CODICE starts out ticked.
    EXPECT_TRUE(again.index_marked("CODICE"));
    widget<QListWidget>(again, "lb_fields").setCurrentRow(0);
    widget<QCheckBox>(again, "cb_index").setChecked(false);
    script().push_answer(answer::yes);
    again.confirm();
    // Only a difference between mark and index raises a question: NOME has neither, so it is
    // passed over.
    EXPECT_EQ(script().texts(), QStringList{"Vuoi eliminare l'indice per il campo <CODICE>?"});
    // The table object still holds the definitions read before the deletion and needs to read them
    // again.
    t.refresh_index_defs();
    EXPECT_EQ(t.find_index("CODICE"), nullptr);
}

TEST_F(LinkDialog, UnknownTableDoesNotOpen) {
    g->db_table = temp_dir() + "/nessuna.dbf";
    // No handler is queued, since the dialog must not come up at all; the message is the one thing
    // shown.
    EXPECT_FALSE(run_link_dialog());
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_TRUE(
        script().shown()[0].text.startsWith("Impossibile collegarsi al database specificato"));
    EXPECT_EQ(script().shown()[0].caption, "Collegamento a database");
}

} // namespace
} // namespace morv::test
