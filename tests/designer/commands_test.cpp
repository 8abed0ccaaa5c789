// Every speed-bar button and menu item reaches its command: a table of what each one
// changes or shows, checked through the interaction seam.

#include "designer_fixture.h"

#include "designer/designer_dialogs.h"
#include "model/globale.h"
#include "objects/label_obj.h"
#include "support/debug_log.h"

#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QFileDialog>
#include <QMenu>
#include <QToolButton>
#include <QUndoStack>

#include <functional>
#include <utility>

namespace morv::test {
namespace {

struct command_case {
    QStringList names;
    std::function<void(DesignerTest&)> before;
    std::function<void(DesignerTest&, const QString& name)> check;
};

// The kind of the last object of the page.
int last_kind() {
    const cl_logical_page& p = current_page();
    // Positions start at 1, so an empty page has no record to ask and gives 0.
    return p.object_count ? record_at(p.object_count)->kind_code() : 0;
}

// A test fires a command by the name of its button or menu item and then looks at the page, the
// globals in g, or what script() recorded. Messages, dialogs and answers go through the script, so
// no test waits for a user.
class Commands : public DesignerTest {
public:
    // Runs one command of the table from a fresh report.
    void run(const command_case& c, const QString& name) {
        objects_manager().deselect_all();
        script().clear_shown();
        if (c.before)
            c.before(*this);
        trigger(name);
        c.check(*this, name);
    }
    // Returns the position of the new object, which select() and object() take.
    int new_object(int kind) { return objects_manager().create(kind, 1, 40, 40); }
    QStringList texts() const { return script().texts(); }
};

TEST_F(Commands, NewObjectsOfEachKind) {
    const struct {
        QStringList names;
        int kind;
    } cases[] = {
        {{"btn_new_text", "itm_nuovo_testo", "sec_testo"}, 1},
        {{"btn_new_image", "itm_nuova_immagine", "sec_immagine"}, 4},
        {{"btn_new_rectangle", "itm_nuova_cornice", "sec_cornice"}, 5},
        {{"btn_new_line", "itm_nuova_linea", "sec_linea"}, 6},
    };
    // Each kind has three ways in: the speed bar, the main menu and the section menu. They must
    // all add exactly one object at the end of the list, where last_kind() looks.
    for (const auto& c : cases)
        for (const QString& name : c.names) {
            const int before = page().object_count;
            // Only the commands of the section menu are checked against this point: their object
            // must start at x 50, where the menu was opened.
            window->section_menu_point = QPoint(50, 60);
            trigger(name);
            EXPECT_EQ(page().object_count, before + 1) << name;
            EXPECT_EQ(last_kind(), c.kind) << name;
            if (name.startsWith(QLatin1String("sec_"))) {
                EXPECT_EQ(record_at(page().object_count)->left(), 50) << name;
            }
        }
    EXPECT_TRUE(g->modified);
}

TEST_F(Commands, DeleteAsksWithTheRightArticle) {
    for (const QString& name : {QStringLiteral("btn_trash"), QStringLiteral("itm_elimina_oggetto"),
                                QStringLiteral("pop_elimina_oggetto")}) {
        script().clear_shown();
        // Every name needs an object of its own, since the previous round deleted the last one.
        const int position = new_object(1);
        objects_manager().select(position, true, false);
        // The answer is queued before the trigger, because the question is asked while the command
        // runs.
        script().push_answer(answer::yes);
        const int before = page().object_count;
        trigger(name);
        EXPECT_EQ(page().object_count, before - 1) << name;
        EXPECT_EQ(texts(), QStringList{"Vuoi veramente cancellare l'elemento selezionato?"})
            << name;
    }
    // The article varies with the number: "gli" before 8 and 80, "i" before 3.
    const struct {
        int n;
        const char* text;
    } many[] = {{3, "Vuoi cancellare i 3 oggetti selezionati?"},
                {8, "Vuoi cancellare gli 8 oggetti selezionati?"},
                {11, "Vuoi cancellare i 11 oggetti selezionati?"},
                {80, "Vuoi cancellare gli 80 oggetti selezionati?"}};
    for (const auto& c : many) {
        // The page only grows from row to row, as each question is answered with No. Selecting
        // positions 1 to n keeps the number in the question exact even if the page holds more
        // objects.
        while (page().object_count < c.n)
            new_object(5);
        objects_manager().deselect_all();
        for (int i = 1; i <= c.n; ++i)
            objects_manager().select(i, true, true);
        script().clear_shown();
        script().push_answer(answer::no);
        trigger("btn_trash");
        EXPECT_EQ(texts(), QStringList{QString::fromUtf8(c.text)});
        EXPECT_GE(page().object_count, c.n) << "No deletes nothing";
    }
    // With nothing selected there is no question at all, only a beep.
    objects_manager().deselect_all();
    script().clear_shown();
    trigger("btn_trash");
    EXPECT_EQ(script().beeps(), 1);
    EXPECT_TRUE(texts().isEmpty());
}

TEST_F(Commands, SectionsAreAddedUpToFourAndDeletedAfterTheQuestion) {
    // The page starts with one section, so one addition by each of the three commands reaches the
    // limit of four.
    for (const QString& name :
         {QStringLiteral("btn_new_section"), QStringLiteral("itm_crea_sotto_sezione"),
          QStringLiteral("sec_nuova_sotto_sezione")}) {
        const int before = page().section_count;
        trigger(name);
        EXPECT_EQ(page().section_count, before + 1) << name;
    }
    script().clear_shown();
    // One more is refused with a message and the count stays at four.
    trigger("btn_new_section");
    EXPECT_EQ(page().section_count, 4);
    EXPECT_EQ(texts(), QStringList{"max 4 sezioni nidificate"});

    for (const QString& name :
         {QStringLiteral("itm_elimina_sezione"), QStringLiteral("sec_elimina_sezione")}) {
        // Deletion works on the current section, so the last one is made current each time: first
        // 4, then 3, which leaves two.
        page().current_section = page().section_count;
        script().clear_shown();
        script().push_answer(answer::yes);
        const int before = page().section_count;
        trigger(name);
        EXPECT_EQ(
            texts(),
            QStringList{
                "Vuoi eliminare la sezione selezionata con tutti gli oggetti in essa contenuti?"});
        EXPECT_EQ(page().section_count, before - 1) << name;
    }
    // A second section still exists here, so the refusal comes from the current section being the
    // first and not from a lack of others.
    page().current_section = 1;
    script().clear_shown();
    trigger("itm_elimina_sezione");
    EXPECT_EQ(script().beeps(), 1) << "section 1 is never deleted";
    EXPECT_TRUE(texts().isEmpty());
}

TEST_F(Commands, RemarksShowInTheirBoxAndTheHint) {
    // The same two lines are joined in two ways: with CR LF in the message box and with a plain
    // line feed in the tooltip.
    g->remarks = QStringList{"prima riga", "seconda riga"};
    trigger("btn_remarks");
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].caption, "*** REMARKS ***");
    EXPECT_EQ(script().shown()[0].text, "prima riga\r\nseconda riga");
    // The tooltip is checked after an enter event, sent directly because no mouse moves in a test.
    // sendEvent delivers it before returning, so the text can be read at once.
    QEvent enter(QEvent::Enter);
    QCoreApplication::sendEvent(window->speed_button("btn_remarks"), &enter);
    EXPECT_EQ(window->speed_button("btn_remarks")->toolTip(), "prima riga\nseconda riga");
}

TEST_F(Commands, InvertDisplayFlipsTheSelectedTextsOnly) {
    for (const QString& name :
         {QStringLiteral("btn_show"), QStringLiteral("itm_inverti_visualizzazione")}) {
        // A new object for each name, because a second flip of the same one would turn the example
        // value off again.
        const int text = new_object(2);
        objects_manager().select(text, true, false);
        trigger(name);
        EXPECT_TRUE(object(text)->label().shows_example_value) << name;
        EXPECT_TRUE(object(text)->selected()) << "the selection stays";
    }
    // An empty selection gives a beep.
    objects_manager().deselect_all();
    script().clear_shown();
    trigger("btn_show");
    EXPECT_EQ(script().beeps(), 1);
}

TEST_F(Commands, FontGoesToEverySelectedText) {
    const int a = new_object(1);
    const int b = new_object(2);
    // The frame has no font. It joins the selection to show that such an object neither stops the
    // command nor loses its selection.
    const int frame = new_object(5);
    for (const QString& name : {QStringLiteral("btn_font"), QStringLiteral("itm_modifica_font"),
                                QStringLiteral("pop_modifica_font")}) {
        objects_manager().select(a, true, false);
        objects_manager().select(b, true, true);
        objects_manager().select(frame, true, true);
        QString shown;
        // Stands in for the user: it notes which dialog came up, sets its font through the
        // currentFont property and accepts. It must be queued before the trigger, and each round
        // uses up one.
        script().push_dialog([&](QDialog& d) {
            shown = d.objectName();
            QFont f(QStringLiteral("DejaVu Serif"), 17);
            f.setBold(true);
            d.setProperty("currentFont", f);
            return int(QDialog::Accepted);
        });
        trigger(name);
        EXPECT_EQ(shown, "font_dialog") << name;
        EXPECT_EQ(object(b)->label().font.family(), "DejaVu Serif") << name;
        EXPECT_EQ(object(b)->label().font.pointSize(), 17) << name;
        EXPECT_TRUE(object(b)->label().font.bold()) << name;
        EXPECT_TRUE(object(frame)->selected()) << "the selection is restored";
    }
    // With the frame alone selected the command must beep instead of opening a dialog, so none is
    // queued here.
    objects_manager().select(frame, true, false);
    script().clear_shown();
    trigger("btn_font");
    EXPECT_EQ(script().beeps(), 1) << "the first selected object is no text";
}

TEST_F(Commands, StyleCaptureNamesTheSourceInTheMenus) {
    const int a = new_object(2);
    // The name has 27 characters; the menu title below shows the first 15, "un_nome_molto_l".
    object(a)->set_name(QStringLiteral("un_nome_molto_lungo_davvero"));
    objects_manager().select(a, true, false);
    trigger("itm_copia_stile");
    EXPECT_EQ(window->style_source(), object(a));
    const int b = new_object(2);
    objects_manager().select(b, true, false);
    // Brings the menu titles up to date with the captured source. The selection is now b, while
    // the title must still name a.
    window->refresh_style_items();
    EXPECT_EQ(window->popmenu_object()->findChild<QMenu*>("pop_applica_stile")->title(),
              "Applica stile <un_nome_molto_l>");
    objects_manager().select(a, true, false);
    trigger("pop_cattura_stile");
    EXPECT_EQ(window->style_source(), object(a));
}

TEST_F(Commands, HiddenObjectsAndLockToggle) {
    // Start from the state in which hidden objects are shown, so that the first trigger hides them
    // and the second brings them back.
    g->show_hidden_objects = true;
    const int hidden = new_object(1);
    object(hidden)->set_visibility_rule(1);
    trigger("itm_non_mostrare_nascosti");
    EXPECT_FALSE(g->show_hidden_objects);
    // The item is worded as a negation, so it is checked exactly when show_hidden_objects is
    // false.
    EXPECT_TRUE(window->action("itm_non_mostrare_nascosti")->isChecked());
    EXPECT_FALSE(object(hidden)->visible);
    EXPECT_TRUE(g->modified);
    trigger("itm_non_mostrare_nascosti");
    EXPECT_TRUE(object(hidden)->visible);

    // The window starts locked. The menu item and the button switch the same state, so one undoes
    // the other.
    EXPECT_TRUE(window->locked());
    trigger("itm_blocca_spostamenti");
    EXPECT_FALSE(window->locked());
    trigger("btn_lock");
    EXPECT_TRUE(window->locked());
}

TEST_F(Commands, DialogCommandsWaitForTheirDialogs) {
    // The dialogs the process installed are put back when the test ends.
    const designer_dialogs installed = std::exchange(installed_designer_dialogs(), {});
    // Whether a command is enabled is worked out on refresh, so it is called after the set is
    // emptied and again after it is filled.
    window->refresh();
    const QStringList waiting = {"btn_edit",
                                 "itm_modifica_oggetto",
                                 "pop_modifica_oggetto",
                                 "itm_legami",
                                 "pop_legami",
                                 "btn_impostazioni",
                                 "itm_impostazioni_generali",
                                 "pop_impostazioni_generali",
                                 "sec_impostazioni_generali",
                                 "itm_imposta_pagina",
                                 "btn_imposta_pagina",
                                 "itm_imposta_sezione",
                                 "str_nome_sezione",
                                 "sec_impostazioni_sezione",
                                 "itm_elenco_oggetti",
                                 "sec_oggetti_sezione",
                                 "itm_colonne_tutte",
                                 "itm_colonne_sezione",
                                 "sec_campi_tutti",
                                 "sec_campi_sezione",
                                 "itm_free_sql",
                                 "itm_imposta_pagina_logica"};
    for (const QString& name : waiting)
        EXPECT_FALSE(enabled(name)) << name;

    // Once a module installs its dialog, the commands reach it.
    QStringList opened;
    // A reference to the live set, not a copy: the assignments below install the functions at
    // once.
    designer_dialogs& d = installed_designer_dialogs();
    d.edit_object = [&](int p) { opened << QStringLiteral("edit %1").arg(p); };
    d.object_links = [&](int p) { opened << QStringLiteral("links %1").arg(p); };
    d.general_settings = [&] { opened << QStringLiteral("general"); };
    // One function serves two commands: page is true for the page settings and false for the
    // section settings.
    d.section_settings = [&](int s, bool page) {
        opened << QStringLiteral("section %1 %2").arg(s).arg(page);
    };
    d.object_list = [&](int s) { opened << QStringLiteral("list %1").arg(s); };
    d.database_fields = [&](bool all) { opened << QStringLiteral("fields %1").arg(all); };
    d.free_query = [&] { opened << QStringLiteral("free"); };
    window->refresh();
    // The first object of the page, hence the 1 in the "edit" and "links" entries. The commands
    // for a single object need it selected.
    objects_manager().select(new_object(1), true, false);
    // The order of this list fixes the order of the expected entries: 22 names less the one left
    // out give 21.
    for (const QString& name : waiting)
        if (name != QLatin1String("itm_imposta_pagina_logica"))
            trigger(name);
    // Put back before the checks. The functions hold references to opened, a local variable, and
    // must not outlive the test.
    d = installed;
    // A bool is written as 1 or 0, so "fields 1" asks for all fields and "fields 0" for those of
    // the section.
    EXPECT_EQ(opened, QStringList({"edit 1",      "edit 1",      "edit 1",      "links 1",
                                   "links 1",     "general",     "general",     "general",
                                   "general",     "section 1 1", "section 1 1", "section 1 0",
                                   "section 1 0", "section 1 0", "list 1",      "list 1",
                                   "fields 1",    "fields 0",    "fields 1",    "fields 0",
                                   "free"}));
}

TEST_F(Commands, EditingCommandsReachTheEditingOperations) {
    const int a = new_object(5);
    const int b = new_object(5);
    // Worked through: a spans 20 to 60 across and 30 to 50 down, b 70 to 100 and 50 to 60. Left
    // brings b to 20 and up brings it to 30. Down then meets at 50, with b's top at 40, and right
    // meets at 60, with b's left at 30.
    object(a)->set_bounds(20, 30, 40, 20);
    object(b)->set_bounds(70, 50, 30, 10);
    const auto select_both = [&] {
        objects_manager().select(a, true, false);
        objects_manager().select(b, true, true);
    };
    select_both();
    trigger("btn_left");
    EXPECT_EQ(object(b)->left(), 20);
    trigger("btn_up");
    EXPECT_EQ(object(b)->top(), 30);
    trigger("btn_down");
    EXPECT_EQ(object(a)->top(), object(b)->bottom() - object(a)->height());
    trigger("btn_right");
    EXPECT_EQ(object(b)->left() + object(b)->width(), object(a)->left() + object(a)->width());
    trigger("itm_stessa_dimensione");
    EXPECT_EQ(object(b)->geometry.size(), object(a)->geometry.size());

    script().clear_shown();
    trigger("itm_copia");
    EXPECT_TRUE(script().clipboard_text().startsWith("*MORVANE*"));
    // Two objects were copied, so pasting gives count + 2 and duplicating the two pasted ones
    // gives count + 4. The cut then takes away a single object.
    const int count = page().object_count;
    trigger("itm_incolla");
    EXPECT_EQ(page().object_count, count + 2);
    trigger("itm_duplica");
    EXPECT_EQ(page().object_count, count + 4);
    trigger("itm_taglia");
    EXPECT_EQ(page().object_count, count + 3);
    // Each of them was one step of the window's undo stack.
    EXPECT_GE(window->undo_stack().count(), 8);
}

TEST_F(Commands, NoActionItemsChangeNothing) {
    // These two exist in the window but must neither show a message nor mark the report as
    // modified.
    for (const QString& name :
         {QStringLiteral("btn_indirizzi"), QStringLiteral("itm_ridimensiona_finestra")}) {
        trigger(name);
        EXPECT_TRUE(script().shown().empty()) << name;
        EXPECT_FALSE(g->modified) << name;
    }
}

TEST_F(Commands, HelpAndAbout) {
    trigger("itm_aiuto");
    ASSERT_EQ(script().shown().size(), 1u);
    // The test program has no help pages installed beside it.
    EXPECT_EQ(script().shown()[0].text, "Aiuto non disponibile");
    EXPECT_EQ(script().shown()[0].caption, "AIUTO");
    // Cleared so that the count of one below refers to the second message alone.
    script().clear_shown();
    trigger("itm_about");
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_TRUE(script().shown()[0].text.startsWith("MORVANE 5.71"));
}

TEST_F(Commands, DebugLogItems) {
    // The log belongs to the report: same folder and base name, with the extension LOG. It must
    // exist for these commands, but may be empty.
    g->set_file_name(path("r.MRV"));
    QFile log(path("r.LOG"));
    ASSERT_TRUE(log.open(QIODevice::WriteOnly));
    log.close();
    QString opened;
    // Replaces the real opening of the file, so no outside program starts; the name is only
    // recorded. The call returns the hook that was set before, which goes back right after the
    // trigger because this one refers to a local variable.
    const OpenFileHook previous = set_debug_log_open_hook([&](const QString& f) {
        opened = f;
        return true;
    });
    trigger("itm_apri_debug_log");
    set_debug_log_open_hook(previous);
    EXPECT_TRUE(opened.endsWith("r.LOG")) << opened;
    trigger("itm_elimina_debug_log");
    EXPECT_FALSE(QFile::exists(path("r.LOG")));
}

TEST_F(Commands, SaveInformationAsksAndMarksModified) {
    // The answers follow the order of the form's fields; the first is the operator's name.
    script().push_form(QStringList{"ANNA", "nuovo logo"});
    trigger("itm_informazioni_salvataggio");
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].caption, "Salvataggio");
    EXPECT_EQ(g->operator_name, "ANNA");
    EXPECT_TRUE(g->modified);
    // Saving becomes available because the report now counts as modified.
    EXPECT_TRUE(enabled("btn_save"));
}

TEST_F(Commands, ExitClosesTheWindow) {
    // Shown first, since a window that was never shown would pass the check below without any
    // exit.
    window->show();
    trigger("itm_esci");
    EXPECT_FALSE(window->isVisible());
}

} // namespace
} // namespace morv::test
