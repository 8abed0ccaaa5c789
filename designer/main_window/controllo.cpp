/*
 * Builds the designer's main window and keeps its commands, page spin and title in step with the
 * report state in the shared context g_. The constructor makes the undo stack, then the bar and
 * menus, then the surface, and connects them. An edit moves the stack, whose index signal updates
 * the modified flag and calls refresh; refresh sets the spin, the visible flags and the surface,
 * and ends with the enabling rules. The panel calls of report_view go straight on to the surface.
 */
#include "controllo.h"

#include "designer/designer_dialogs.h"
#include "designer/surface/design_surface.h"
#include "model/globale.h"
#include "model/jobs.h"
#include "model/logical_page.h"
#include "model/report_file/report_file_hooks.h"
#include "objects/objects_manager.h"
#include "objects/objs_type.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>

namespace morv {

namespace {

// Commands that need a dialog, by the dialog they need.
bool dialog_installed(const QString& name) {
    // The table turns a command name into a number for the dialog it needs, and the switch asks
    // whether that dialog is installed. A name outside the table gives 0 and counts as available:
    // itm_legami gives 2 and depends on object_links, while btn_load gives 0 and passes.
    const designer_dialogs& d = installed_designer_dialogs();
    static const QHash<QString, int> needs = {
        {QStringLiteral("btn_edit"), 1},
        {QStringLiteral("itm_modifica_oggetto"), 1},
        {QStringLiteral("pop_modifica_oggetto"), 1},
        {QStringLiteral("itm_legami"), 2},
        {QStringLiteral("pop_legami"), 2},
        {QStringLiteral("btn_impostazioni"), 3},
        {QStringLiteral("itm_impostazioni_generali"), 3},
        {QStringLiteral("pop_impostazioni_generali"), 3},
        {QStringLiteral("sec_impostazioni_generali"), 3},
        {QStringLiteral("itm_imposta_pagina"), 4},
        {QStringLiteral("btn_imposta_pagina"), 4},
        {QStringLiteral("itm_imposta_sezione"), 4},
        {QStringLiteral("str_nome_sezione"), 4},
        {QStringLiteral("sec_impostazioni_sezione"), 4},
        {QStringLiteral("itm_elenco_oggetti"), 5},
        {QStringLiteral("sec_oggetti_sezione"), 5},
        {QStringLiteral("itm_colonne_tutte"), 6},
        {QStringLiteral("itm_colonne_sezione"), 6},
        {QStringLiteral("sec_campi_tutti"), 6},
        {QStringLiteral("sec_campi_sezione"), 6},
        {QStringLiteral("itm_free_sql"), 7},
        {QStringLiteral("itm_imposta_pagina_logica"), 8},
    };
    switch (needs.value(name, 0)) {
    case 1:
        return bool(d.edit_object);
    case 2:
        return bool(d.object_links);
    case 3:
        return bool(d.general_settings);
    case 4:
        return bool(d.section_settings);
    case 5:
        return bool(d.object_list);
    case 6:
        return bool(d.database_fields);
    case 7:
        return bool(d.free_query);
    case 8:
        return external_page_dialog_installed();
    default:
        return true;
    }
}

} // namespace

Tcontrollo::Tcontrollo(Tglobale& g, QWidget* parent) : QMainWindow(parent), g_(g) {
    setObjectName(QStringLiteral("Tcontrollo"));
    // build_menus takes the undo and redo actions from this stack and the surface receives the
    // same pointer, so it has to exist before both.
    undo_stack_ = new QUndoStack(this);
    // The modified flag follows the stack: back at the saved state the report is unchanged.
    connect(undo_stack_, &QUndoStack::indexChanged, this, [this] {
        g_.set_modified(!undo_stack_->isClean());
        refresh();
    });

    build_speed_bar();
    build_menus();
    build_context_menus();

    surface_ = new design_surface(this);
    surface_->setObjectName(QStringLiteral("sbox"));
    surface_->set_undo_stack(undo_stack_);
    sbox_ = surface_;
    setCentralWidget(surface_);
    connect(action(QStringLiteral("btn_lock")), &QAction::toggled, surface_,
            &design_surface::set_locked);
    // btn_lock is already checked when toggled is connected, so no signal reports its starting
    // state and it is passed on by hand.
    surface_->set_locked(true);
    connect(surface_, &design_surface::section_menu_requested, this,
            [this](int, QPoint point, QPoint global) {
                // The creation commands of this menu run later and carry no position of their own,
                // so the point is stored before the menu opens.
                section_menu_point = point;
                open_section_menu(global);
            });
    connect(surface_, &design_surface::object_menu_requested, this,
            [this](int, QPoint global) { open_object_menu(global); });
    connect(surface_, &design_surface::section_dialog_requested, this, [this](int section) {
        // Tested outside edit, so a request without its dialog begins no undo step.
        if (const auto& open = installed_designer_dialogs().section_settings)
            edit(QStringLiteral("Imposta sezione"), [&] { open(section, false); });
    });
    connect(surface_, &design_surface::object_dialog_requested, this, [this](int position) {
        if (const auto& open = installed_designer_dialogs().edit_object)
            edit(QStringLiteral("Modifica oggetto"), [&] { open(position); });
    });
    connect(surface_, &design_surface::settings_dialog_requested, this,
            [this] { cmd_general_settings(); });
    connect(surface_, &design_surface::page_edited, this, [this] { apply_enabling_rules(); });

    setMinimumWidth(sb_->sizeHint().width() + 10);
    // Three bar heights, 87 pixels at the present 29.
    setMinimumHeight(3 * speed_bar_height);
    set_enabled(QStringLiteral("btn_save"), false);
    // A filter on the application sees an event before the widget it is meant for, whichever
    // control has the focus.
    qApp->installEventFilter(this);

    g_.designer = this;
    set_caption(g_.application_title);
    refresh();
}

Tcontrollo::~Tcontrollo() {
    qApp->removeEventFilter(this);
    // The stack clears itself as it goes; the window is no longer there to follow it.
    disconnect(undo_stack_, nullptr, this, nullptr);
    // Cleared only while it still points here, so a window that has taken over the place keeps it.
    if (g_.designer == this)
        g_.designer = nullptr;
}

QAction* Tcontrollo::action(const QString& name) const {
    return actions_.value(name, nullptr);
}

QStringList Tcontrollo::action_names() const {
    QStringList names = actions_.keys();
    // QHash returns its keys in no fixed order; sorting makes the list repeatable.
    names.sort();
    return names;
}

QToolButton* Tcontrollo::speed_button(const QString& name) const {
    return buttons_.value(name, nullptr);
}

bool Tcontrollo::locked() const {
    return action(QStringLiteral("btn_lock"))->isChecked();
}

int Tcontrollo::current_page_number() const {
    // An index below 1 is reported as page 1, the lowest value of the spin.
    return std::max(1, current_page_index());
}

objs_type* Tcontrollo::style_source() const {
    // Tag 0 means that no style was captured. A source on another logical page also counts as
    // absent, because the tag is looked up without naming a page.
    if (style_source_tag == 0 || style_source_page != current_page_index())
        return nullptr;
    const int position = objects_manager().index_of_tag(style_source_tag);
    return position > 0 ? record_at(position) : nullptr;
}

void Tcontrollo::set_enabled(const QString& name, bool enabled) {
    // Unknown names are ignored. Passing true is only a permission: a command whose dialog is not
    // installed stays disabled.
    if (QAction* a = action(name))
        a->setEnabled(enabled && dialog_installed(name));
}

void Tcontrollo::apply_enabling_rules() {
    // Every command is enabled first, so the rules below only take away and a repeated call ends
    // in the same state. A rule placed before this loop would be undone by it.
    for (auto it = actions_.cbegin(); it != actions_.cend(); ++it)
        set_enabled(it.key(), true);
    const bool label_sheet = !g_.report_mode;
    // Buttons and their menu counterparts are both listed, since each is a separate QAction with
    // its own enabled state.
    for (const char* name :
         {"btn_new_section", "itm_imposta_sezione", "itm_esporta_pagina_logica",
          "sec_impostazioni_sezione", "sec_nuova_sotto_sezione", "sec_elimina_sezione",
          "itm_crea_sotto_sezione", "itm_elimina_sezione", "itm_imposta_pagina_logica"})
        if (label_sheet)
            set_enabled(QString::fromLatin1(name), false);
    if (g_.textmode_report)
        for (const char* name :
             {"btn_new_image", "btn_new_rectangle", "btn_new_line", "itm_nuova_immagine",
              "itm_nuova_cornice", "itm_nuova_linea", "sec_immagine", "sec_cornice", "sec_linea"})
            set_enabled(QString::fromLatin1(name), false);
    set_enabled(QStringLiteral("btn_save"), g_.modified);
    set_enabled(QStringLiteral("itm_salva"), g_.modified);
    // The undo actions follow their stack.
    action(QStringLiteral("itm_annulla"))->setEnabled(undo_stack_->canUndo());
    action(QStringLiteral("itm_ripeti"))->setEnabled(undo_stack_->canRedo());

    // Widgets placed in a QToolBar are shown and hidden through the action that addWidget
    // returned.
    for (QAction* a : page_actions_)
        a->setVisible(g_.report_mode);
    i_pagina_logica_->setEnabled(g_.logical_page_count > 1);
    txt_pagina_post_->setText(QStringLiteral("di ") + QString::number(g_.logical_page_count));
    // The caption is a negation, hence the inverted flag. setChecked does not emit triggered, so
    // the command behind the item is not run.
    action(QStringLiteral("itm_non_mostrare_nascosti"))->setChecked(!g_.show_hidden_objects);
    action(QStringLiteral("itm_non_inserire_versione"))->setChecked(g_.dont_write_version);
}

void Tcontrollo::apply_hidden_objects() {
    // Goes through all the pages, not just the current one, with objects counted from 1. With
    // show_hidden_objects off, an object of rule 1 becomes invisible and one of rule 2 stays
    // visible; with it on, both are visible.
    for (int p = 1; p <= cl_job::max_pages; ++p) {
        const cl_logical_page& page = logical_page(p);
        for (int i = 1; i <= page.object_count; ++i)
            if (objs_type* object = record_at(page, i))
                // Rule 1 hides an object in the designer.
                object->visible = g_.show_hidden_objects || object->visibility_rule != 1;
    }
}

void Tcontrollo::refresh() {
    {
        // Without the blocker, the new maximum or value would reach the spin's handler and be
        // taken as a request to switch pages.
        const QSignalBlocker block(i_pagina_logica_);
        // The maximum comes before the value because the spin clamps: with a maximum of 3, setting
        // page 5 would leave 3.
        i_pagina_logica_->setMaximum(std::max(1, g_.logical_page_count));
        i_pagina_logica_->setValue(current_page_number());
    }
    apply_hidden_objects();
    surface_->show_page();
    apply_enabling_rules();
}

// False with a stack that is not clean moves the clean mark to the present step, so undoing or
// redoing back to this step later counts as unmodified.
void Tcontrollo::show_modified(bool modified) {
    // A snapshot being put back (loading) is a step of the stack, not a save.
    if (!modified && !g_.loading && !undo_stack_->isClean())
        undo_stack_->setClean();
    set_enabled(QStringLiteral("btn_save"), modified);
    set_enabled(QStringLiteral("itm_salva"), modified);
}

void Tcontrollo::set_caption(const QString& caption) {
    // Kept without the suffix, so that setting the title again cannot add " [system]" twice.
    base_caption_ = caption;
    setWindowTitle(g_.system_operator ? caption + QStringLiteral(" [system]") : caption);
}

void Tcontrollo::redraw() {
    surface_->show_page();
}

void Tcontrollo::show_page_panels(int page, bool visible) {
    surface_->show_page_panels(page, visible);
}

void Tcontrollo::color_page_panels(int page, bool external) {
    surface_->color_page_panels(page, external);
}

void Tcontrollo::place_section_panel(int page, int section) {
    surface_->place_section_panel(page, section);
}

void Tcontrollo::hide_section_panel(int page, int section) {
    surface_->hide_section_panel(page, section);
}

void Tcontrollo::enter_system_operator_mode() {
    // Set before set_caption, which reads it to decide on the suffix.
    g_.system_operator = true;
    g_.operator_name = QStringLiteral("system");
    set_caption(base_caption_);
}

void Tcontrollo::release_mouse_clipping() {
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
}

void Tcontrollo::closeEvent(QCloseEvent* event) {
    if (may_close())
        event->accept();
    else
        event->ignore();
}

void Tcontrollo::open_section_menu(const QPoint& global_position) {
    // Without a current section there is no name to show, and the menu does not open.
    cl_sezione* section = current_page().section_or_null(current_page().current_section);
    if (!section)
        return;
    action(QStringLiteral("str_nome_sezione"))->setText(section->name().toUpper());
    popmenu_section_->popup(global_position);
}

void Tcontrollo::open_object_menu(const QPoint& global_position) {
    popmenu_object_->popup(global_position);
}

} // namespace morv
