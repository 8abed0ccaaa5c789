#pragma once
// Tcontrollo, the designer's main window: the speed bar, the menu bar, the two context
// menus, the logical-page spin and the keys of the surface. Almost every command hands
// over to the global context, the objects manager or a dialog; what lives here is the set
// of commands, their keys and enabling rules, the page navigation, the close and save
// questions and the style-transfer menu.

#include "model/report_view.h"

#include <QHash>
#include <QMainWindow>
#include <QPoint>
#include <QPointer>

#include <cstdint>
#include <functional>

class QAction;
class QLabel;
class QMenu;
class QScrollArea;
class QSpinBox;
class QToolBar;
class QToolButton;
class QUndoStack;

namespace morv {

class Tglobale;
class objs_type;
class design_surface;

class Tcontrollo : public QMainWindow, public report_view {
    Q_OBJECT
public:
    // Speed bar: height, button size, button offset, background.
    static constexpr int speed_bar_height = 29;
    static constexpr int button_width = 24;
    static constexpr int button_height = 23;
    static constexpr int button_offset = 3;

    explicit Tcontrollo(Tglobale& g, QWidget* parent = nullptr);
    ~Tcontrollo() override;

    // Window state besides its controls.
    // The captured style's source, found again by its tag on its logical page (the object
    // may have been deleted since).
    std::int32_t style_source_tag = 0;
    int style_source_page = 0;
    int last_style_choice = 1;
    QPoint section_menu_point;
    int page_switch_depth = 0;
    bool save_without_asking = false;

    // The speed bar's and the menus' commands by their published names ("btn_load",
    // "itm_apri", "pop_modifica_oggetto", "sec_testo"...). Null when there is none.
    QAction* action(const QString& name) const;
    QStringList action_names() const;
    QToolButton* speed_button(const QString& name) const;
    QToolBar* speed_bar() const { return sb_; }
    QMenu* popmenu_object() const { return popmenu_object_; }
    QMenu* popmenu_section() const { return popmenu_section_; }
    QSpinBox* page_spin() const { return i_pagina_logica_; }
    QLabel* page_label_pre() const { return txt_pagina_pre_; }
    QLabel* page_label_post() const { return txt_pagina_post_; }
    QScrollArea* sbox() const { return sbox_; }
    design_surface* surface() const { return surface_; }
    QUndoStack& undo_stack() const { return *undo_stack_; }
    bool locked() const;

    // The captured style's source when it still exists, else null.
    objs_type* style_source() const;

    // Refresh after loading, creating or switching pages; then the enabling rules.
    void refresh();
    void apply_enabling_rules();
    // Before a menu opens: the style items' caption and enabling.
    void refresh_style_items();

    // Switches the logical page; returns the page that is current afterwards.
    int switch_logical_page(int target, bool update_spin);

    // The commands, as the buttons and menu items call them.
    void cmd_load();
    void cmd_save();
    void cmd_save_as();
    void cmd_new_report();
    void cmd_save_information();
    void cmd_system_operator();
    void cmd_dont_write_version();
    void cmd_open_debug_log();
    void cmd_delete_debug_log();
    void cmd_print();
    void cmd_print_manual();
    void cmd_edit_selected();
    void cmd_delete_selected();
    void cmd_new_object(int kind, bool at_menu_point);
    void cmd_font();
    void cmd_invert_display();
    void cmd_new_section();
    void cmd_delete_section();
    void cmd_database();
    void cmd_close_database();
    void cmd_remarks();
    void cmd_capture_style();
    void cmd_apply_style(int mask);
    void cmd_choose_style();
    void cmd_toggle_hidden_objects();
    void cmd_toggle_lock();
    void cmd_export_logical_page();
    void cmd_insert_logical_page();
    void cmd_delete_logical_page();
    void cmd_help();
    void cmd_about();
    void cmd_align(int operation);
    void cmd_copy();
    void cmd_paste();
    void cmd_cut();
    void cmd_duplicate();
    void cmd_same_size(int op);
    void cmd_space_evenly(int op);
    void cmd_bring_to_front();
    void cmd_send_to_back();
    // Commands that open a dialog of the installed designer_dialogs.
    void cmd_general_settings();
    void cmd_page_setup();
    void cmd_section_settings();
    void cmd_object_links();
    void cmd_object_list();
    void cmd_database_fields(bool all_sections);
    void cmd_free_sql();
    void cmd_external_page();

    // The current logical page's number (1..12).
    int current_page_number() const;

    // Keys of the surface (the window sees them before its controls). True when handled.
    bool handle_key_press(int key, Qt::KeyboardModifiers modifiers);
    bool handle_key_release(int key, Qt::KeyboardModifiers modifiers);

    // report_view
    void show_modified(bool modified) override;
    void set_caption(const QString& caption) override;
    void redraw() override;
    void show_page_panels(int page, bool visible) override;
    void color_page_panels(int page, bool external) override;
    void place_section_panel(int page, int section) override;
    void hide_section_panel(int page, int section) override;
    void enter_system_operator_mode() override;
    void ask_system_operator_password() override;
    void release_mouse_clipping() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void build_speed_bar();
    void build_menus();
    void build_context_menus();
    QAction* add_action(const QString& name, const QString& caption, const QKeySequence& key,
                        std::function<void()> command);
    // A menu item that only clicks a speed button.
    QAction* add_button_twin(QMenu* menu, const QString& name, const QString& caption,
                             const QKeySequence& key, const QString& button);
    void set_enabled(const QString& name, bool enabled);
    // The close question; false keeps the window open.
    bool may_close();
    bool save_report_keeping_selection(const QString& path);
    void apply_hidden_objects();
    void select_next_object(bool forward);
    void open_section_menu(const QPoint& global_position);
    void open_object_menu(const QPoint& global_position);
    bool operator_password_accepted(const QString& question, const QString& refusal);
    void apply_style_part(int part);
    // After a logical page was inserted or deleted: the save question, then the restart.
    void finish_page_change();
    // Runs an edit as one undo step.
    void edit(const QString& text, const std::function<void()>& change);

    Tglobale& g_;
    QToolBar* sb_ = nullptr;
    QSpinBox* i_pagina_logica_ = nullptr;
    QLabel* txt_pagina_pre_ = nullptr;
    QLabel* txt_pagina_post_ = nullptr;
    QAction* page_actions_[3] = {};
    QScrollArea* sbox_ = nullptr;
    design_surface* surface_ = nullptr;
    QMenu* popmenu_object_ = nullptr;
    QMenu* popmenu_section_ = nullptr;
    QMenu* menu_apply_style_ = nullptr;
    QMenu* pop_apply_style_ = nullptr;
    QUndoStack* undo_stack_ = nullptr;
    QHash<QString, QAction*> actions_;
    QHash<QString, QToolButton*> buttons_;
    QString base_caption_;
};

} // namespace morv
