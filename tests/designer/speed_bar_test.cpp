// The speed bar and the menus: every button with its hint and size, every item with its
// key, the enabling rules.

#include "designer_fixture.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>

namespace morv::test {
namespace {

// Compares the main window's speed bar, menus and enabling rules with what the user should see.
// Two tables hold the expected buttons and menu items, and the tests walk them, looking up each
// widget or action by its object name. The remaining tests change one piece of report state, such
// as report_mode, textmode_report or the modified flag, and then ask which commands are enabled.
// Where the state is set directly on g, refresh() has to follow before the window reflects it.
struct button_case {
    const char* name;
    const char* hint;
};

// The order of the rows matters here: it is the order the buttons must have on the bar. The hints
// contain accented letters and are therefore read as UTF-8, while the names are plain ASCII. A new
// button needs a row at its own position, or the order check fails.
const button_case buttons[] = {
    {"btn_load", "Carica dal disco un documento"},
    {"btn_save", "Salva sul disco il documento"},
    {"btn_print", "Stampa"},
    {"btn_edit", "Modifica l'elemento selezionato"},
    {"btn_trash", "Elimina l'oggetto selezionato"},
    {"btn_new_text", "Nuovo elemento di testo"},
    {"btn_new_image", "Nuova immagine"},
    {"btn_new_rectangle", "Nuovo rettangolo"},
    {"btn_new_line", "Nuova riga"},
    {"btn_font", "Modifica font"},
    {"btn_show", "Modifica la modalità di visualizzazione degli oggetti selezionati"},
    {"btn_impostazioni", "Impostazione formato etichetta"},
    {"btn_new_section", "Crea una nuova sezione"},
    {"btn_database", "Configura il collegamento al database"},
    {"btn_indirizzi", "Rubrica nomi e indirizzi"},
    {"btn_remarks", "Note, osservazioni, curiosità"},
    {"btn_left", "Allinea a sinistra"},
    {"btn_up", "Allinea in alto"},
    {"btn_down", "Allinea in basso"},
    {"btn_right", "Allinea a destra"},
    {"btn_lock", "Blocca lo spostamento di tutti gli oggetti del report  (ALT+F6)"},
};

TEST_F(DesignerTest, SpeedBarButtonsInOrderWithHintsAndSizes) {
    QToolBar* bar = window->speed_bar();
    EXPECT_EQ(bar->height(), 29);
    EXPECT_EQ(bar->palette().color(QPalette::Window), QColor(240, 251, 255));
    QStringList order;
    // Only direct children count, and the prefix filter leaves out tool buttons that do not belong
    // to the designer, such as the one QToolBar makes for its own overflow.
    for (QToolButton* b : bar->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly))
        if (b->objectName().startsWith(QLatin1String("btn_")))
            order << b->objectName();
    QStringList expected;
    for (const button_case& c : buttons) {
        expected << QString::fromLatin1(c.name);
        QToolButton* b = window->speed_button(QString::fromLatin1(c.name));
        // A missing button stops the test here, because the checks after it would dereference the
        // null pointer.
        ASSERT_NE(b, nullptr) << c.name;
        EXPECT_EQ(b->toolTip(), QString::fromUtf8(c.hint)) << c.name;
        EXPECT_EQ(b->size(), QSize(24, 23)) << c.name;
    }
    // Comparing the whole lists catches a missing button, an extra one and two that changed
    // places.
    EXPECT_EQ(order, expected);
    EXPECT_EQ(window->speed_button("btn_new_text")->text(), "A");
    EXPECT_EQ(window->speed_button("btn_remarks")->text(), "I");
    EXPECT_TRUE(window->speed_button("btn_remarks")->font().bold());
    EXPECT_TRUE(window->speed_button("btn_remarks")->font().italic());
    EXPECT_TRUE(window->action("btn_lock")->isChecked()) << "the lock starts down";
    EXPECT_EQ(window->action("btn_imposta_pagina")->toolTip(), "Impostazioni pagina");
    EXPECT_FALSE(window->speed_button("btn_imposta_pagina")->isVisible());
}

// One menu command: the name finds the action, the caption is its text including the & that marks
// the mnemonic, and the key is its first shortcut. An empty key is an expectation too: the action
// must have no shortcut at all.
struct item_case {
    const char* name;
    const char* caption;
    QKeySequence key;
};

// Unlike the button table, the order of these rows is not checked, since each action is looked up
// by name. A combination such as Qt::CTRL | Qt::Key_F2 is a single chord, not two keys pressed one
// after the other.
const item_case items[] = {
    {"itm_apri", "Apri", QKeySequence(Qt::Key_F3)},
    {"itm_salva", "Salva", QKeySequence(Qt::Key_F2)},
    {"itm_salva_con_nome", "Salva con nome", QKeySequence(Qt::CTRL | Qt::Key_F2)},
    {"itm_nuovo", "Nuovo", {}},
    {"itm_informazioni_salvataggio", "Informazioni di salvataggio", {}},
    {"itm_system_operator", "System operator", {}},
    {"itm_non_inserire_versione", "Non inserire versione salvataggio", {}},
    {"itm_apri_debug_log", "Apri DEBUG log", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F11)},
    {"itm_elimina_debug_log", "Elimina DEBUG log", {}},
    {"itm_esci", "Esci da Morvane", {}},
    {"itm_elenco_oggetti", "Elenco oggetti della sezione", QKeySequence(Qt::Key_F12)},
    {"itm_copia", "Copia", QKeySequence(Qt::CTRL | Qt::Key_Insert)},
    {"itm_incolla", "Incolla", QKeySequence(Qt::SHIFT | Qt::Key_Insert)},
    {"itm_taglia", "Taglia", QKeySequence(Qt::SHIFT | Qt::Key_Delete)},
    {"itm_modifica_oggetto", "&Modifica oggetto selezionato", {}},
    {"itm_modifica_font", "Modifica font", QKeySequence(Qt::CTRL | Qt::Key_F)},
    {"itm_legami", "Modifica legami comunitari oggetto", QKeySequence(Qt::Key_F8)},
    {"itm_elimina_oggetto", "Elimina l'oggetto selezionato", QKeySequence(Qt::Key_Delete)},
    {"itm_nuovo_testo", "Inserisci nuovo oggetto di testo", QKeySequence(Qt::Key_Insert)},
    {"itm_nuova_immagine", "Inserisci nuovo oggetto disegno", {}},
    {"itm_nuova_cornice", "Inserisci cornice", {}},
    {"itm_nuova_linea", "Inserisci linea", {}},
    {"itm_copia_stile", "Copia stile oggetto", QKeySequence(Qt::CTRL | Qt::Key_F8)},
    {"itm_stile_tutto", "Tutto", {}},
    {"itm_stile_scegli", "Scegli", QKeySequence(Qt::ALT | Qt::Key_F8)},
    {"itm_stile_dimensioni", "Dimensioni", {}},
    {"itm_stile_font", "Font", {}},
    {"itm_stile_formattazione", "Formattazione", {}},
    {"itm_stile_valori", "Valori", {}},
    {"itm_stile_formato_numerico", "Formato numerico", {}},
    {"itm_stile_visualizzazione", "Visualizzazione", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F8)},
    {"itm_stile_legami", "Legami comunitari", QKeySequence(Qt::SHIFT | Qt::Key_F8)},
    {"itm_inverti_visualizzazione", "Inverti modalità di visualizzazione oggetto",
     QKeySequence(Qt::CTRL | Qt::Key_F6)},
    {"itm_impostazioni_generali", "&Impostazioni generali", QKeySequence(Qt::Key_F4)},
    {"itm_imposta_pagina", "Imposta pagina", QKeySequence(Qt::CTRL | Qt::Key_F4)},
    {"itm_esporta_pagina_logica", "&Esporta pagina logica",
     QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F2)},
    {"itm_imposta_pagina_logica", "&Imposta pagina logica corrente",
     QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F4)},
    {"itm_inserisci_pagina_logica", "Inserisci nuova pagina logica", {}},
    {"itm_elimina_pagina_logica", "Elimina pagina logica corrente", {}},
    {"itm_imposta_sezione", "Imposta &sezione selezionata",
     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F4)},
    {"itm_crea_sotto_sezione", "Crea nuova sotto-sezione", {}},
    {"itm_elimina_sezione", "Elimina sezione selezionata", {}},
    {"itm_non_mostrare_nascosti", "Non mostrare oggetti nascosti", QKeySequence(Qt::Key_F6)},
    {"itm_ridimensiona_finestra", "Ridimensiona finestra",
     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F12)},
    {"itm_blocca_spostamenti", "Blocca spostamenti", QKeySequence(Qt::ALT | Qt::Key_F6)},
    {"itm_configurazione_database", "Configurazione collegamento al database",
     QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F11)},
    {"itm_chiudi_database", "Chiudi database", {}},
    {"itm_colonne_tutte", "Colonne database (tutte)", QKeySequence(Qt::CTRL | Qt::Key_F11)},
    {"itm_colonne_sezione", "Colonne database sezione attiva", QKeySequence(Qt::Key_F11)},
    {"itm_free_sql", "Free SQL", {}},
    {"itm_stampa", "Stampa", QKeySequence(Qt::Key_F9)},
    {"itm_stampa_manuale", "Stampa manuale", QKeySequence(Qt::CTRL | Qt::Key_F9)},
    {"itm_aiuto", "Aiuto", QKeySequence(Qt::Key_F1)},
    {"itm_about", "About", QKeySequence(Qt::CTRL | Qt::Key_A)},
    {"itm_annulla", "Annulla", QKeySequence(Qt::CTRL | Qt::Key_Z)},
    {"itm_ripeti", "Ripeti", QKeySequence(Qt::CTRL | Qt::Key_Y)},
};

// The menu bar is compared as a complete list, so the number and order of the menus count. The
// items are checked one by one, wherever in the menus they sit.
TEST_F(DesignerTest, MenuItemsWithCaptionsAndKeys) {
    QStringList menus;
    for (QAction* a : window->menuBar()->actions())
        menus << a->text();
    EXPECT_EQ(menus, QStringList(
                         {"&File", "&Oggetti", "&Impostazioni", "&Database", "&Stampa", "&Aiuto"}));
    for (const item_case& c : items) {
        QAction* a = window->action(QString::fromLatin1(c.name));
        ASSERT_NE(a, nullptr) << c.name;
        // The captions of undo and redo are left out of the comparison. The condition covers only
        // the text: their shortcuts are still checked by the line after it.
        if (QString::fromLatin1(c.name) != QLatin1String("itm_annulla") &&
            QString::fromLatin1(c.name) != QLatin1String("itm_ripeti"))
            EXPECT_EQ(a->text(), QString::fromUtf8(c.caption)) << c.name;
        // shortcut() returns the first entry of the action's shortcut list, so the function keys
        // and Insert combinations in the table must come before any alternative.
        EXPECT_EQ(a->shortcut(), c.key) << c.name;
    }
    // Copy and paste carry a second shortcut beside the Insert combinations. value(1) returns an
    // empty sequence when the list is shorter, so a lost Ctrl+C or Ctrl+V shows up as a failed
    // comparison instead of an access out of range.
    EXPECT_EQ(window->action("itm_copia")->shortcuts().value(1),
              QKeySequence(Qt::CTRL | Qt::Key_C));
    EXPECT_EQ(window->action("itm_incolla")->shortcuts().value(1),
              QKeySequence(Qt::CTRL | Qt::Key_V));
}

// With a single logical page there is nothing to step through, so the spin box is disabled while
// its labels still read "pag" and "di 1".
TEST_F(DesignerTest, SpinShowsOnePageDisabledAndSaveFollowsModified) {
    window->refresh();
    EXPECT_FALSE(window->page_spin()->isEnabled());
    EXPECT_EQ(window->page_label_post()->text(), "di 1");
    EXPECT_EQ(window->page_label_pre()->text(), "pag");
    EXPECT_FALSE(enabled("btn_save"));
    EXPECT_FALSE(enabled("itm_salva"));
    // The button and the menu item must follow the modified flag together. The test makes no
    // refresh() call of its own between the change and the checks.
    g->set_modified(true);
    EXPECT_TRUE(enabled("btn_save"));
    EXPECT_TRUE(enabled("itm_salva"));
}

TEST_F(DesignerTest, LabelSheetHasNoSectionCommandsNorPageSpin) {
    g->report_mode = false;
    // A widget in a hidden window reports isVisible() as false whatever its own state is. The
    // window has to be on screen for the three visibility checks at the end to say something about
    // the label sheet.
    window->show();
    window->refresh();
    QCoreApplication::processEvents();
    // The list mixes names of speed bar buttons, menu items and sec_ actions, because a section
    // command can be reached from several places and each of them must be disabled.
    for (const char* name :
         {"btn_new_section", "itm_imposta_sezione", "itm_esporta_pagina_logica",
          "sec_impostazioni_sezione", "sec_nuova_sotto_sezione", "sec_elimina_sezione",
          "itm_crea_sotto_sezione", "itm_elimina_sezione", "itm_imposta_pagina_logica"})
        EXPECT_FALSE(enabled(QString::fromLatin1(name))) << name;
    EXPECT_FALSE(window->page_spin()->isVisible());
    EXPECT_FALSE(window->page_label_pre()->isVisible());
    EXPECT_FALSE(window->page_label_post()->isVisible());
}

// A text-only report cannot hold images, frames or lines, so each way of inserting one is
// disabled.
TEST_F(DesignerTest, TextModeReportHasNoGraphicCommands) {
    g->textmode_report = true;
    window->refresh();
    for (const char* name :
         {"btn_new_image", "btn_new_rectangle", "btn_new_line", "itm_nuova_immagine",
          "itm_nuova_cornice", "itm_nuova_linea", "sec_immagine", "sec_cornice", "sec_linea"})
        EXPECT_FALSE(enabled(QString::fromLatin1(name))) << name;
    // The text button has to stay enabled, which shows that the refresh picks out the graphic
    // commands and does not simply disable the insert buttons together.
    EXPECT_TRUE(enabled("btn_new_text"));
}

} // namespace
} // namespace morv::test
