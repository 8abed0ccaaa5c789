// The speed bar, the menu bar and the two context menus of the main window.

#include "controllo.h"

#include "glyphs.h"

#include "designer/surface/design_surface.h"

#include "objects/object_kinds.h"

#include <QAction>
#include <QFont>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

namespace morv {

namespace {

// One entry per speed button. The position in the table matters as much as the contents, because
// build_speed_bar pairs it with a command by index.
struct speed_button_spec {
    // Serves as the object name, as the key in actions_ and buttons_ and as the argument for the
    // glyph, so a rename has to reach each place that looks the button up.
    const char* name;
    // Read as UTF-8 because some hints contain accented letters; it becomes both the tool tip and
    // the status tip.
    const char* hint;
};

// Left to right; the page spin and the lock follow the alignment buttons.
const speed_button_spec speed_buttons[] = {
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
};

// The int parameter accepts a bare key such as Qt::Key_F3 as well as a combination with modifiers
// such as Qt::CTRL | Qt::Key_F2.
QKeySequence keys(int key) {
    return QKeySequence(key);
}

} // namespace

// Makes a command known in three ways: as a child of the window, which owns it, as an action of
// the window, and under its name in actions_. The caller still has to place it in a menu or on a
// button.
QAction* Tcontrollo::add_action(const QString& name, const QString& caption,
                                const QKeySequence& key, std::function<void()> command) {
    auto* a = new QAction(caption, this);
    a->setObjectName(name);
    // An empty key leaves the action without a shortcut; the caller may then set several with
    // setShortcuts, as copy and paste do.
    if (!key.isEmpty()) {
        a->setShortcut(key);
        a->setShortcutContext(Qt::WindowShortcut);
    }
    // The lambda drops the checked argument of triggered, so checkable commands have to find their
    // state elsewhere.
    connect(a, &QAction::triggered, this, [command = std::move(command)] { command(); });
    // Attaching the action to the window keeps its shortcut working while the menu that shows it
    // is closed.
    addAction(a);
    // A second action under the same name would replace the first in the table, and the enabling
    // rules would no longer reach the first, so names have to be unique.
    actions_.insert(name, a);
    return a;
}

QAction* Tcontrollo::add_button_twin(QMenu* menu, const QString& name, const QString& caption,
                                     const QKeySequence& key, const QString& button) {
    // The button is looked up by name at the moment of the click, not while the menu is built, so
    // the menus do not depend on the button existing yet. A disabled button swallows the command:
    // with btn_save disabled, F2 does nothing even if the menu item itself were enabled.
    QAction* a = add_action(name, caption, key, [this, button] {
        if (QToolButton* b = speed_button(button); b && b->isEnabled())
            b->click();
    });
    menu->addAction(a);
    return a;
}

void Tcontrollo::build_speed_bar() {
    sb_ = new QToolBar(QStringLiteral("sb"), this);
    sb_->setObjectName(QStringLiteral("sb"));
    sb_->setMovable(false);
    sb_->setFloatable(false);
    // With a height of 29 and buttons of 23, 6 pixels are left over for the space above and below
    // them.
    sb_->setFixedHeight(speed_bar_height);
    sb_->setIconSize(QSize(16, 16));
    sb_->setContentsMargins(button_offset, 0, button_offset, 0);
    // The %1 is filled with button_offset, which gives a side padding of 3px.
    sb_->setStyleSheet(QStringLiteral("QToolBar#sb { background: rgb(240, 251, 255); border: 0px;"
                                      " spacing: 0px; padding: 0px %1px; }")
                           .arg(button_offset));
    addToolBar(Qt::TopToolBarArea, sb_);

    // The order has to match speed_buttons entry by entry; both have 20. A button added to one
    // needs a command at the same place in the other, or the buttons after it run their
    // neighbour's command. For example btn_left stands seventeenth, and the seventeenth command is
    // cmd_align(3).
    const std::function<void()> commands[] = {
        [this] { cmd_load(); },
        [this] { cmd_save(); },
        [this] { cmd_print(); },
        [this] { cmd_edit_selected(); },
        [this] { cmd_delete_selected(); },
        [this] { cmd_new_object(kind::testo, false); },
        [this] { cmd_new_object(kind::bitmap, false); },
        [this] { cmd_new_object(kind::rettangolo, false); },
        [this] { cmd_new_object(kind::linea, false); },
        [this] { cmd_font(); },
        [this] { cmd_invert_display(); },
        [this] { cmd_general_settings(); },
        [this] { cmd_new_section(); },
        [this] { cmd_database(); },
        [] {}, // the address book carries no behaviour
        [this] { cmd_remarks(); },
        [this] { cmd_align(3); },
        [this] { cmd_align(2); },
        [this] { cmd_align(1); },
        [this] { cmd_align(4); },
    };
    int i = 0;
    for (const speed_button_spec& spec : speed_buttons) {
        const QString name = QString::fromLatin1(spec.name);
        // add_action takes the command by value, so the action keeps its own copy after this local
        // array is gone.
        QAction* a = add_action(name, QString(), {}, commands[i++]);
        a->setToolTip(QString::fromUtf8(spec.hint));
        a->setStatusTip(QString::fromUtf8(spec.hint));
        a->setIcon(speed_bar_glyph(name));
        if (name == QLatin1String("btn_new_text"))
            a->setText(QStringLiteral("A"));
        auto* b = new QToolButton(sb_);
        b->setObjectName(name);
        // The button takes its text, icon, hint and enabled state from the action and follows
        // later changes, so the enabling rules only have to deal with actions.
        b->setDefaultAction(a);
        b->setAutoRaise(true);
        b->setFixedSize(button_width, button_height);
        if (name == QLatin1String("btn_remarks")) {
            a->setText(QStringLiteral("I"));
            // font() gives read access only, so a copy is changed and set back.
            QFont f = b->font();
            f.setBold(true);
            f.setItalic(true);
            b->setFont(f);
            b->installEventFilter(this); // the hint shows the remarks
        }
        if (name == QLatin1String("btn_new_text")) {
            QFont f = b->font();
            f.setBold(true);
            b->setFont(f);
        }
        // Decided once the icon and the text are in place: a button whose icon is null shows its
        // text instead, such as the "A" of btn_new_text or the "I" of btn_remarks.
        b->setToolButtonStyle(a->icon().isNull() ? Qt::ToolButtonTextOnly : Qt::ToolButtonIconOnly);
        sb_->addWidget(b);
        // This table is what the menu twins search when they are triggered; a button left out of
        // it would make its twins do nothing.
        buttons_.insert(name, b);
        // The breaks fall after btn_indirizzi, btn_remarks and btn_right, so the remarks button
        // stands alone and the four alignments are kept apart from the page spin.
        if (name == QLatin1String("btn_remarks") || name == QLatin1String("btn_indirizzi") ||
            name == QLatin1String("btn_right"))
            sb_->addSeparator();
    }

    // The logical-page spin between "pag" and "di N".
    txt_pagina_pre_ = new QLabel(QStringLiteral("pag"), sb_);
    txt_pagina_pre_->setObjectName(QStringLiteral("txt_pagina_pre"));
    i_pagina_logica_ = new QSpinBox(sb_);
    i_pagina_logica_->setObjectName(QStringLiteral("i_pagina_logica"));
    // The widest range the spin can need; refresh lowers the maximum to the number of logical
    // pages in the report.
    i_pagina_logica_->setRange(1, 12);
    i_pagina_logica_->setFixedHeight(button_height);
    txt_pagina_post_ = new QLabel(QStringLiteral("di 1"), sb_);
    txt_pagina_post_->setObjectName(QStringLiteral("txt_pagina_post"));
    // The returned actions are kept because apply_enabling_rules shows or hides the three parts of
    // the page control through them.
    page_actions_[0] = sb_->addWidget(txt_pagina_pre_);
    page_actions_[1] = sb_->addWidget(i_pagina_logica_);
    page_actions_[2] = sb_->addWidget(txt_pagina_post_);
    connect(i_pagina_logica_, &QSpinBox::valueChanged, this, [this](int value) {
        // While the depth is not 0, a change of the spin is not taken as a wish to switch pages.
        if (page_switch_depth != 0)
            return;
        // The result is the page that is current afterwards, so a difference means that the switch
        // did not end where the spin points. If page 3 is asked for and page 2 stays current, the
        // spin is set back to 2, with its signals blocked so that the correction does not start
        // another switch.
        if (switch_logical_page(value, false) != value) {
            const QSignalBlocker block(i_pagina_logica_);
            i_pagina_logica_->setValue(current_page_number());
        }
        setFocus(); // keys keep reaching the surface
    });
    i_pagina_logica_->installEventFilter(this);
    sb_->addSeparator();

    // The command is empty because the work hangs on toggled, which the constructor connects to
    // the surface. The checked state of this action is also what locked() returns.
    QAction* lock = add_action(QStringLiteral("btn_lock"), QString(), {}, [] {});
    lock->setCheckable(true);
    lock->setChecked(true);
    lock->setIcon(speed_bar_glyph(QStringLiteral("btn_lock")));
    lock->setToolTip(
        QStringLiteral("Blocca lo spostamento di tutti gli oggetti del report  (ALT+F6)"));
    auto* lock_button = new QToolButton(sb_);
    lock_button->setObjectName(QStringLiteral("btn_lock"));
    lock_button->setDefaultAction(lock);
    lock_button->setAutoRaise(true);
    lock_button->setFixedSize(button_width, button_height);
    sb_->addWidget(lock_button);
    buttons_.insert(QStringLiteral("btn_lock"), lock_button);

    // Hidden: a twin of "Imposta pagina".
    QAction* page_setup = add_action(QStringLiteral("btn_imposta_pagina"), QString(), {},
                                     [this] { cmd_page_setup(); });
    page_setup->setToolTip(QStringLiteral("Impostazioni pagina"));
    // Its parent is the window and not the bar, so it takes up no room there, while speed_button
    // can still find it through buttons_.
    auto* page_setup_button = new QToolButton(this);
    page_setup_button->setObjectName(QStringLiteral("btn_imposta_pagina"));
    page_setup_button->setDefaultAction(page_setup);
    page_setup_button->hide();
    buttons_.insert(QStringLiteral("btn_imposta_pagina"), page_setup_button);
}

// Uses two kinds of item. A button twin clicks a speed button and obeys its enabled state; a plain
// action calls its command directly and has only its own state. The undo stack has to exist
// already, since two of the actions come from it.
void Tcontrollo::build_menus() {
    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("main_menu"));

    QMenu* file = bar->addMenu(QStringLiteral("&File"));
    add_button_twin(file, QStringLiteral("itm_apri"), QStringLiteral("Apri"), keys(Qt::Key_F3),
                    QStringLiteral("btn_load"));
    add_button_twin(file, QStringLiteral("itm_salva"), QStringLiteral("Salva"), keys(Qt::Key_F2),
                    QStringLiteral("btn_save"));
    file->addAction(add_action(QStringLiteral("itm_salva_con_nome"),
                               QStringLiteral("Salva con nome"), keys(Qt::CTRL | Qt::Key_F2),
                               [this] { cmd_save_as(); }));
    file->addAction(add_action(QStringLiteral("itm_nuovo"), QStringLiteral("Nuovo"), {},
                               [this] { cmd_new_report(); }));
    file->addAction(add_action(QStringLiteral("itm_informazioni_salvataggio"),
                               QStringLiteral("Informazioni di salvataggio"), {},
                               [this] { cmd_save_information(); }));
    file->addSeparator();
    file->addAction(add_action(QStringLiteral("itm_system_operator"),
                               QStringLiteral("System operator"), {},
                               [this] { cmd_system_operator(); }));
    // Qt flips the mark of a checkable action before triggered is emitted. apply_enabling_rules
    // later sets the mark from g_.dont_write_version, so the flag in the context decides what is
    // shown.
    QAction* no_version = add_action(QStringLiteral("itm_non_inserire_versione"),
                                     QStringLiteral("Non inserire versione salvataggio"), {},
                                     [this] { cmd_dont_write_version(); });
    no_version->setCheckable(true);
    file->addAction(no_version);
    file->addSeparator();
    file->addAction(
        add_action(QStringLiteral("itm_apri_debug_log"), QStringLiteral("Apri DEBUG log"),
                   keys(Qt::CTRL | Qt::ALT | Qt::Key_F11), [this] { cmd_open_debug_log(); }));
    file->addAction(add_action(QStringLiteral("itm_elimina_debug_log"),
                               QStringLiteral("Elimina DEBUG log"), {},
                               [this] { cmd_delete_debug_log(); }));
    file->addSeparator();
    // close() leads to closeEvent, so leaving by the menu meets the same question as closing the
    // window by its frame.
    file->addAction(add_action(QStringLiteral("itm_esci"), QStringLiteral("Esci da Morvane"), {},
                               [this] { close(); }));

    QMenu* objects = bar->addMenu(QStringLiteral("&Oggetti"));
    // The selection and the captured source can change between two openings, so the style items
    // are brought up to date each time.
    connect(objects, &QMenu::aboutToShow, this, [this] { refresh_style_items(); });
    // An action made by the stack follows canUndo by itself and shows the prefix followed by the
    // text of the step. As it does not pass through add_action, its name, shortcut and entry in
    // actions_ are set by hand.
    QAction* undo = undo_stack_->createUndoAction(this, QStringLiteral("Annulla"));
    undo->setObjectName(QStringLiteral("itm_annulla"));
    undo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    addAction(undo);
    // The entry is required: apply_enabling_rules uses itm_annulla and itm_ripeti without testing
    // for null.
    actions_.insert(undo->objectName(), undo);
    // The counterpart of the undo action, registered by hand in the same way.
    QAction* redo = undo_stack_->createRedoAction(this, QStringLiteral("Ripeti"));
    redo->setObjectName(QStringLiteral("itm_ripeti"));
    redo->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    addAction(redo);
    actions_.insert(redo->objectName(), redo);
    objects->addAction(undo);
    objects->addAction(redo);
    objects->addSeparator();
    objects->addAction(add_action(QStringLiteral("itm_elenco_oggetti"),
                                  QStringLiteral("Elenco oggetti della sezione"), keys(Qt::Key_F12),
                                  [this] { cmd_object_list(); }));
    objects->addSeparator();
    QAction* copy = add_action(QStringLiteral("itm_copia"), QStringLiteral("Copia"), {},
                               [this] { cmd_copy(); });
    // add_action takes a single key, so the pair is set here. The context stays at Qt's default,
    // the window, just as for the other commands.
    copy->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_C)});
    objects->addAction(copy);
    QAction* paste = add_action(QStringLiteral("itm_incolla"), QStringLiteral("Incolla"), {},
                                [this] { cmd_paste(); });
    // Two keys for one command, as for copy.
    paste->setShortcuts(
        {QKeySequence(Qt::SHIFT | Qt::Key_Insert), QKeySequence(Qt::CTRL | Qt::Key_V)});
    objects->addAction(paste);
    objects->addAction(add_action(QStringLiteral("itm_taglia"), QStringLiteral("Taglia"),
                                  keys(Qt::SHIFT | Qt::Key_Delete), [this] { cmd_cut(); }));
    objects->addSeparator();
    objects->addAction(add_action(QStringLiteral("itm_modifica_oggetto"),
                                  QStringLiteral("&Modifica oggetto selezionato"), {},
                                  [this] { cmd_edit_selected(); }));
    // Ctrl+F, this item and the speed button end in the same click, so a disabled btn_font stops
    // all three.
    add_button_twin(objects, QStringLiteral("itm_modifica_font"), QStringLiteral("Modifica font"),
                    keys(Qt::CTRL | Qt::Key_F), QStringLiteral("btn_font"));
    objects->addAction(add_action(QStringLiteral("itm_legami"),
                                  QStringLiteral("Modifica legami comunitari oggetto"),
                                  keys(Qt::Key_F8), [this] { cmd_object_links(); }));
    // The Delete key belongs to this twin, so it has an effect only while btn_trash is enabled.
    add_button_twin(objects, QStringLiteral("itm_elimina_oggetto"),
                    QStringLiteral("Elimina l'oggetto selezionato"), keys(Qt::Key_Delete),
                    QStringLiteral("btn_trash"));
    objects->addSeparator();
    // The creation items from here to the line go through the speed buttons, whose commands pass
    // false for at_menu_point; the section menu's creation items pass true.
    add_button_twin(objects, QStringLiteral("itm_nuovo_testo"),
                    QStringLiteral("Inserisci nuovo oggetto di testo"), keys(Qt::Key_Insert),
                    QStringLiteral("btn_new_text"));
    add_button_twin(objects, QStringLiteral("itm_nuova_immagine"),
                    QStringLiteral("Inserisci nuovo oggetto disegno"), {},
                    QStringLiteral("btn_new_image"));
    add_button_twin(objects, QStringLiteral("itm_nuova_cornice"),
                    QStringLiteral("Inserisci cornice"), {}, QStringLiteral("btn_new_rectangle"));
    add_button_twin(objects, QStringLiteral("itm_nuova_linea"), QStringLiteral("Inserisci linea"),
                    {}, QStringLiteral("btn_new_line"));
    objects->addSeparator();
    objects->addAction(add_action(QStringLiteral("itm_copia_stile"),
                                  QStringLiteral("Copia stile oggetto"),
                                  keys(Qt::CTRL | Qt::Key_F8), [this] { cmd_capture_style(); }));
    menu_apply_style_ = objects->addMenu(QStringLiteral("Applica stile"));
    menu_apply_style_->setObjectName(QStringLiteral("itm_applica_stile"));
    // The masks are the bits of style_part written as numbers and have to agree with them: 1 is
    // size, 2 font, 4 layout, which implies size, up to 64 for visibility. 255 is everything,
    // although the seven single bits add up to only 127. The 0 is no style but marks the item that
    // lets the user choose.
    const struct {
        const char* name;
        const char* caption;
        QKeySequence key;
        int mask;
    } parts[] = {
        {"itm_stile_tutto", "Tutto", {}, 255},
        {"itm_stile_scegli", "Scegli", QKeySequence(Qt::ALT | Qt::Key_F8), 0},
        {"itm_stile_dimensioni", "Dimensioni", {}, 1},
        {"itm_stile_font", "Font", {}, 2},
        {"itm_stile_formattazione", "Formattazione", {}, 4},
        {"itm_stile_valori", "Valori", {}, 8},
        {"itm_stile_formato_numerico", "Formato numerico", {}, 16},
        {"itm_stile_visualizzazione", "Visualizzazione",
         QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_F8), 64},
        {"itm_stile_legami", "Legami comunitari", QKeySequence(Qt::SHIFT | Qt::Key_F8), 32},
    };
    for (const auto& part : parts) {
        // Copied so that the lambda holds a plain number; a reference to the table entry would
        // dangle once this method returns.
        const int mask = part.mask;
        QAction* a = add_action(QString::fromLatin1(part.name), QString::fromUtf8(part.caption),
                                part.key, [this, mask] {
                                    // No style has an empty mask, so 0 is free to stand for the
                                    // choice.
                                    if (mask == 0)
                                        cmd_choose_style();
                                    else
                                        cmd_apply_style(mask);
                                });
        // The action carries its mask, so code that holds the action can learn its style without
        // this table.
        a->setData(mask);
        menu_apply_style_->addAction(a);
    }
    objects->addSeparator();
    // Ctrl+F6 reaches cmd_invert_display by way of btn_show.
    add_button_twin(objects, QStringLiteral("itm_inverti_visualizzazione"),
                    QStringLiteral("Inverti modalità di visualizzazione oggetto"),
                    keys(Qt::CTRL | Qt::Key_F6), QStringLiteral("btn_show"));

    // Arranging beyond the four alignments of the speed bar.
    QMenu* arrange = objects->addMenu(QStringLiteral("Disponi"));
    arrange->setObjectName(QStringLiteral("itm_disponi"));
    arrange->addAction(add_action(QStringLiteral("itm_duplica"), QStringLiteral("Duplica"),
                                  keys(Qt::CTRL | Qt::Key_D), [this] { cmd_duplicate(); }));
    arrange->addSeparator();
    // The argument of cmd_same_size selects the dimension: 0 for the width, 1 for the height, 2
    // for both.
    arrange->addAction(add_action(QStringLiteral("itm_stessa_larghezza"),
                                  QStringLiteral("Stessa larghezza"), {},
                                  [this] { cmd_same_size(0); }));
    arrange->addAction(add_action(QStringLiteral("itm_stessa_altezza"),
                                  QStringLiteral("Stessa altezza"), {},
                                  [this] { cmd_same_size(1); }));
    arrange->addAction(add_action(QStringLiteral("itm_stessa_dimensione"),
                                  QStringLiteral("Stessa dimensione"), {},
                                  [this] { cmd_same_size(2); }));
    arrange->addSeparator();
    // For cmd_space_evenly, 0 stands for horizontal and 1 for vertical.
    arrange->addAction(add_action(QStringLiteral("itm_spazia_orizzontale"),
                                  QStringLiteral("Spazia orizzontalmente"), {},
                                  [this] { cmd_space_evenly(0); }));
    arrange->addAction(add_action(QStringLiteral("itm_spazia_verticale"),
                                  QStringLiteral("Spazia verticalmente"), {},
                                  [this] { cmd_space_evenly(1); }));
    arrange->addSeparator();
    arrange->addAction(add_action(QStringLiteral("itm_primo_piano"),
                                  QStringLiteral("Porta in primo piano"), {},
                                  [this] { cmd_bring_to_front(); }));
    arrange->addAction(add_action(QStringLiteral("itm_in_fondo"), QStringLiteral("Porta in fondo"),
                                  {}, [this] { cmd_send_to_back(); }));

    QMenu* settings = bar->addMenu(QStringLiteral("&Impostazioni"));
    // F4 clicks btn_impostazioni, which is disabled while no general settings dialog is installed,
    // so the key then has no effect either.
    add_button_twin(settings, QStringLiteral("itm_impostazioni_generali"),
                    QStringLiteral("&Impostazioni generali"), keys(Qt::Key_F4),
                    QStringLiteral("btn_impostazioni"));
    settings->addAction(add_action(QStringLiteral("itm_imposta_pagina"),
                                   QStringLiteral("Imposta pagina"), keys(Qt::CTRL | Qt::Key_F4),
                                   [this] { cmd_page_setup(); }));
    QMenu* pages = settings->addMenu(QStringLiteral("&Pagina logica"));
    pages->setObjectName(QStringLiteral("itm_pagina_logica"));
    pages->addAction(add_action(
        QStringLiteral("itm_esporta_pagina_logica"), QStringLiteral("&Esporta pagina logica"),
        keys(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F2), [this] { cmd_export_logical_page(); }));
    pages->addAction(add_action(QStringLiteral("itm_imposta_pagina_logica"),
                                QStringLiteral("&Imposta pagina logica corrente"),
                                keys(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_F4),
                                [this] { cmd_external_page(); }));
    pages->addAction(add_action(QStringLiteral("itm_inserisci_pagina_logica"),
                                QStringLiteral("Inserisci nuova pagina logica"), {},
                                [this] { cmd_insert_logical_page(); }));
    pages->addAction(add_action(QStringLiteral("itm_elimina_pagina_logica"),
                                QStringLiteral("Elimina pagina logica corrente"), {},
                                [this] { cmd_delete_logical_page(); }));
    settings->addAction(add_action(
        QStringLiteral("itm_imposta_sezione"), QStringLiteral("Imposta &sezione selezionata"),
        keys(Qt::CTRL | Qt::SHIFT | Qt::Key_F4), [this] { cmd_section_settings(); }));
    // Shares btn_new_section, so the rule that disables the button on a label sheet stops this
    // command as well.
    add_button_twin(settings, QStringLiteral("itm_crea_sotto_sezione"),
                    QStringLiteral("Crea nuova sotto-sezione"), {},
                    QStringLiteral("btn_new_section"));
    settings->addAction(add_action(QStringLiteral("itm_elimina_sezione"),
                                   QStringLiteral("Elimina sezione selezionata"), {},
                                   [this] { cmd_delete_section(); }));
    settings->addSeparator();
    // The mark shown means "do not show", the opposite of g_.show_hidden_objects, and is set again
    // by apply_enabling_rules.
    QAction* hidden = add_action(QStringLiteral("itm_non_mostrare_nascosti"),
                                 QStringLiteral("Non mostrare oggetti nascosti"), keys(Qt::Key_F6),
                                 [this] { cmd_toggle_hidden_objects(); });
    hidden->setCheckable(true);
    settings->addAction(hidden);
    settings->addAction(add_action(QStringLiteral("itm_ridimensiona_finestra"),
                                   QStringLiteral("Ridimensiona finestra"),
                                   keys(Qt::CTRL | Qt::SHIFT | Qt::Key_F12), [] {}));
    // Not checkable: the lock state is shown by btn_lock alone, and this item only asks for a
    // toggle.
    QAction* lock_item =
        add_action(QStringLiteral("itm_blocca_spostamenti"), QStringLiteral("Blocca spostamenti"),
                   keys(Qt::ALT | Qt::Key_F6), [this] { cmd_toggle_lock(); });
    settings->addAction(lock_item);

    QMenu* database = bar->addMenu(QStringLiteral("&Database"));
    add_button_twin(database, QStringLiteral("itm_configurazione_database"),
                    QStringLiteral("Configurazione collegamento al database"),
                    keys(Qt::CTRL | Qt::SHIFT | Qt::Key_F11), QStringLiteral("btn_database"));
    database->addAction(add_action(QStringLiteral("itm_chiudi_database"),
                                   QStringLiteral("Chiudi database"), {},
                                   [this] { cmd_close_database(); }));
    database->addSeparator();
    // The argument is all_sections: true here, and false for the item below, which is limited to
    // the active section.
    database->addAction(
        add_action(QStringLiteral("itm_colonne_tutte"), QStringLiteral("Colonne database (tutte)"),
                   keys(Qt::CTRL | Qt::Key_F11), [this] { cmd_database_fields(true); }));
    database->addAction(add_action(QStringLiteral("itm_colonne_sezione"),
                                   QStringLiteral("Colonne database sezione attiva"),
                                   keys(Qt::Key_F11), [this] { cmd_database_fields(false); }));
    database->addSeparator();
    database->addAction(add_action(QStringLiteral("itm_free_sql"), QStringLiteral("Free SQL"), {},
                                   [this] { cmd_free_sql(); }));

    QMenu* print = bar->addMenu(QStringLiteral("&Stampa"));
    add_button_twin(print, QStringLiteral("itm_stampa"), QStringLiteral("Stampa"), keys(Qt::Key_F9),
                    QStringLiteral("btn_print"));
    print->addAction(add_action(QStringLiteral("itm_stampa_manuale"),
                                QStringLiteral("Stampa manuale"), keys(Qt::CTRL | Qt::Key_F9),
                                [this] { cmd_print_manual(); }));

    QMenu* help = bar->addMenu(QStringLiteral("&Aiuto"));
    help->addAction(add_action(QStringLiteral("itm_aiuto"), QStringLiteral("Aiuto"),
                               keys(Qt::Key_F1), [this] { cmd_help(); }));
    help->addAction(add_action(QStringLiteral("itm_about"), QStringLiteral("About"),
                               keys(Qt::CTRL | Qt::Key_A), [this] { cmd_about(); }));
}

// Most entries only trigger the menu bar item of the same purpose, so the command and its
// conditions are kept in one place. The rest, the section's name, its settings and the creation
// items, call their commands directly.
void Tcontrollo::build_context_menus() {
    popmenu_object_ = new QMenu(this);
    popmenu_object_->setObjectName(QStringLiteral("popmenu_object"));
    connect(popmenu_object_, &QMenu::aboutToShow, this, [this] { refresh_style_items(); });
    // Makes an entry that triggers another action by name. The chain can be longer than one step:
    // pop_modifica_font triggers itm_modifica_font, which clicks btn_font, which calls cmd_font.
    // The entry gets no key, because in Qt two enabled actions with the same key in one window
    // make the shortcut ambiguous and neither is triggered.
    const auto twin = [this](QMenu* menu, const char* name, const char* caption, const char* of) {
        const QString source = QString::fromLatin1(of);
        QAction* a =
            add_action(QString::fromLatin1(name), QString::fromUtf8(caption), {}, [this, source] {
                // Looked up when chosen, so a wrong name shows itself only as an entry that does
                // nothing. The entry also has an enabled state of its own, which is why the
                // enabling rules and the dialog table list some pop_ and sec_ names too.
                if (QAction* item = action(source); item && item->isEnabled())
                    item->trigger();
            });
        menu->addAction(a);
        return a;
    };
    twin(popmenu_object_, "pop_modifica_oggetto", "modifica oggetto", "itm_modifica_oggetto");
    twin(popmenu_object_, "pop_modifica_font", "modifica font", "itm_modifica_font");
    twin(popmenu_object_, "pop_legami", "Legami comunitari", "itm_legami");
    twin(popmenu_object_, "pop_elimina_oggetto", "elimina oggetto", "itm_elimina_oggetto");
    twin(popmenu_object_, "pop_impostazioni_generali", "impostazioni generali",
         "itm_impostazioni_generali");
    popmenu_object_->addSeparator();
    twin(popmenu_object_, "pop_cattura_stile", "Cattura stile oggetto", "itm_copia_stile");
    pop_apply_style_ = popmenu_object_->addMenu(QStringLiteral("Applica stile"));
    pop_apply_style_->setObjectName(QStringLiteral("pop_applica_stile"));
    // The same styles as in the menu bar except "Scegli", which has no entry here.
    twin(pop_apply_style_, "pop_stile_tutto", "Tutto", "itm_stile_tutto");
    twin(pop_apply_style_, "pop_stile_dimensioni", "Dimensioni", "itm_stile_dimensioni");
    twin(pop_apply_style_, "pop_stile_font", "Font", "itm_stile_font");
    twin(pop_apply_style_, "pop_stile_formattazione", "Formattazione", "itm_stile_formattazione");
    twin(pop_apply_style_, "pop_stile_valori", "Valori", "itm_stile_valori");
    // The names differ in more than their prefix, numero against numerico, so the source has to be
    // written out and cannot be derived from the entry's name.
    twin(pop_apply_style_, "pop_stile_formato_numero", "Formato numero e valuta",
         "itm_stile_formato_numerico");
    twin(pop_apply_style_, "pop_stile_visualizzazione", "Visualizzazione",
         "itm_stile_visualizzazione");
    twin(pop_apply_style_, "pop_stile_legami", "Legami comunitari", "itm_stile_legami");

    popmenu_section_ = new QMenu(this);
    popmenu_section_->setObjectName(QStringLiteral("popmenu_section"));
    // Created without a caption; open_section_menu fills in the name of the current section each
    // time before the menu is shown. Choosing this heading opens the section settings, as the
    // entry below it does.
    QAction* name = add_action(QStringLiteral("str_nome_sezione"), QString(), {},
                               [this] { cmd_section_settings(); });
    QFont bold = name->font();
    bold.setBold(true);
    name->setFont(bold);
    popmenu_section_->addAction(name);
    popmenu_section_->addSeparator();
    popmenu_section_->addAction(add_action(QStringLiteral("sec_impostazioni_sezione"),
                                           QStringLiteral("Impostazioni sezione"), {},
                                           [this] { cmd_section_settings(); }));
    twin(popmenu_section_, "sec_impostazioni_generali", "Impostazioni generali",
         "itm_impostazioni_generali");
    // Passes through itm_crea_sotto_sezione to btn_new_section. On a label sheet the rules disable
    // all three, so the entry is greyed out as well as without effect.
    twin(popmenu_section_, "sec_nuova_sotto_sezione", "Nuova sotto-sezione",
         "itm_crea_sotto_sezione");
    twin(popmenu_section_, "sec_elimina_sezione", "Elimina sezione", "itm_elimina_sezione");
    popmenu_section_->addSeparator();
    twin(popmenu_section_, "sec_campi_tutti", "Lista tutti i campi database", "itm_colonne_tutte");
    twin(popmenu_section_, "sec_campi_sezione", "Lista i campi database per la sezione",
         "itm_colonne_sezione");
    // The key is shown only: the menu bar's F12 acts.
    twin(popmenu_section_, "sec_oggetti_sezione", "Oggetti della sezione\tF12",
         "itm_elenco_oggetti");
    QMenu* create = popmenu_section_->addMenu(QStringLiteral("Nuovo oggetto"));
    create->setObjectName(QStringLiteral("sec_nuovo_oggetto"));
    // The true makes the new object use the point stored in section_menu_point when the menu was
    // requested. Text is the one kind here that the rules leave enabled in a text-mode report;
    // image, line and frame are disabled there.
    create->addAction(add_action(QStringLiteral("sec_testo"), QStringLiteral("Testo"), {},
                                 [this] { cmd_new_object(kind::testo, true); }));
    create->addAction(add_action(QStringLiteral("sec_immagine"), QStringLiteral("Immagine"), {},
                                 [this] { cmd_new_object(kind::bitmap, true); }));
    create->addAction(add_action(QStringLiteral("sec_linea"), QStringLiteral("Linea"), {},
                                 [this] { cmd_new_object(kind::linea, true); }));
    create->addAction(add_action(QStringLiteral("sec_cornice"), QStringLiteral("Cornice"), {},
                                 [this] { cmd_new_object(kind::rettangolo, true); }));
}

} // namespace morv
