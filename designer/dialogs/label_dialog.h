#pragma once
// Tlabels, "Caratteristiche voce di testo": the editing dialog of one text object. It edits
// a copy of the object's values; "F9 OK" checks them in order and only when every check
// passes writes them into the object, so "Annulla" and a refused check leave it as it was.

#include "text_object_values.h"

#include <QDialog>

class QLabel;
class QRadioButton;
class QStackedWidget;
class QTabWidget;

namespace morv {

class label_obj;
class TMyCheckBox;
class TMyCombo;
class TMyEdit;
class TMyMemo;
class TMyBitBtn;

class Tlabels : public QDialog {
    Q_OBJECT
public:
    // The object at a list position of the current logical page.
    Tlabels(label_obj& object, int position, QWidget* parent = nullptr);
    ~Tlabels() override;

    // The values as the dialog holds them now (the object is untouched until OK).
    const text_object_values& values() const { return values_; }

    // The buttons' actions, as the keys and the buttons run them.
    void ok();
    void choose_font();
    void show_page(int index);
    QTabWidget* pages() const { return pages_; }

private:
    void build_header();
    void build_object_page();
    void build_format_page();
    void build_number_page();
    void build_runtime_page();
    void install_keys();
    void show_values();
    void update_enabling();
    void kind_changed();
    void size_mode_changed();
    void visibility_changed();
    int chosen_kind() const;
    int chosen_variable_kind() const;
    bool is_number() const;
    bool runtime_question_on() const;
    // The OK's checks; false when one refused (its message shown, the dialog stays open).
    bool read_and_check(text_object_values& v);

    label_obj& object_;
    int position_;
    text_object_values values_;
    bool showing_ = false;

    QTabWidget* pages_ = nullptr;
    QLabel* lbl_nome_ = nullptr;
    TMyEdit* txt_nome_ = nullptr;
    TMyBitBtn* btn_font_ = nullptr;
    TMyBitBtn* btn_legami_ = nullptr;
    TMyBitBtn* btn_ok_ = nullptr;
    TMyBitBtn* btn_cancel_ = nullptr;

    QRadioButton* rb_testo_ = nullptr;
    QRadioButton* rb_var_ = nullptr;
    QRadioButton* rb_formula_ = nullptr;
    QLabel* lbl_tipovar_ = nullptr;
    TMyCombo* cb_tipovar_ = nullptr;
    QLabel* lbl_db_colonna_ = nullptr;
    TMyEdit* str_db_colonna_ = nullptr;
    TMyMemo* str_formula_ = nullptr;
    TMyCombo* cb_available_functions_ = nullptr;
    TMyCheckBox* cbx_log_SQL_ = nullptr;
    QRadioButton* rb_solo_testo_ = nullptr;
    QRadioButton* rb_numero_ = nullptr;
    QLabel* lbl_esempio_ = nullptr;
    TMyEdit* str_esempio_ = nullptr;
    TMyCheckBox* cbx_set_parm_runtime_ = nullptr;
    TMyCheckBox* cbx_parm_runtime_SQL_ = nullptr;
    TMyEdit* str_remarks_ = nullptr;
    TMyEdit* str_print_if_ = nullptr;
    TMyCombo* cb_show_ = nullptr;

    TMyCheckBox* cbx_centrato_ = nullptr;
    TMyCheckBox* cbx_multiline_ = nullptr;
    TMyCheckBox* cb_suppress_blank_ = nullptr;
    QRadioButton* rb_size_fissa_ = nullptr;
    QRadioButton* rb_size_auto_ = nullptr;
    TMyEdit* i_size_cm_ = nullptr;
    TMyEdit* i_size_chars_ = nullptr;
    TMyCheckBox* cb_nz_ = nullptr;
    TMyCheckBox* cbx_riduci_se_necessario_ = nullptr;
    TMyCombo* cb_minimum_auto_size_ = nullptr;
    QWidget* charcase_ = nullptr;
    QRadioButton* rb_case_[3] = {};
    QWidget* rb_align_ = nullptr;
    QRadioButton* rb_align_item_[3] = {};
    TMyCheckBox* cbx_giustificato_ = nullptr;
    TMyCheckBox* cbx_posizione_fissa_ = nullptr;
    TMyCheckBox* cbx_insert_if_multiline_ = nullptr;
    TMyCheckBox* cbx_footer_ = nullptr;
    TMyEdit* fl_interlinea_ = nullptr;
    TMyCheckBox* cbx_switch_fontstyle_ = nullptr;
    TMyEdit* i_left_cm_ = nullptr;
    TMyEdit* i_top_cm_ = nullptr;

    TMyCombo* cb_valuta_ = nullptr;
    TMyCheckBox* cbx_valuta_ = nullptr;
    TMyEdit* str_simbolo_valuta_ = nullptr;
    TMyBitBtn* btn_euro_ = nullptr;
    TMyBitBtn* btn_lire_ = nullptr;
    QWidget* rb_posizione_simbolo_valuta_ = nullptr;
    QRadioButton* rb_simbolo_sinistra_ = nullptr;
    QRadioButton* rb_simbolo_destra_ = nullptr;
    TMyCheckBox* cbx_valuta_breve_ = nullptr;
    QWidget* rb_formato_numero_ = nullptr;
    QRadioButton* rb_formato_item_[4] = {};
    TMyCheckBox* cbx_progressivo_ = nullptr;
    QStackedWidget* rounding_pages_ = nullptr;
    TMyCombo* cb_arrotondamento_ = nullptr;
    QRadioButton* rb_round_eccesso_ = nullptr;
    QRadioButton* rb_round_difetto_ = nullptr;
    QRadioButton* rb_round_nearest_ = nullptr;
    QWidget* stampa_almeno_ = nullptr;
    TMyEdit* i_decimali_fissi_ = nullptr;
    TMyEdit* i_zeri_ = nullptr;
    TMyCombo* cb_round_valuta_ = nullptr;
    TMyCombo* cb_round_valuta_min_ = nullptr;

    QWidget* runtime_page_ = nullptr;
    TMyCheckBox* cbx_runtime_ = nullptr;
    TMyEdit* str_runtime_question_ = nullptr;
    TMyEdit* str_runtime_caption_ = nullptr;
    TMyCheckBox* cbx_SQL_load_runtime_values_ = nullptr;
    QLabel* lbl_runtime_answers_ = nullptr;
    QLabel* lbl_runtime_values_ = nullptr;
    TMyMemo* str_runtime_answers_ = nullptr;
    TMyMemo* str_runtime_values_ = nullptr;
    QRadioButton* rb_RTQ_[3] = {};
    TMyCheckBox* cbx_runtime_answer_in_valori_suggeriti_ = nullptr;
    TMyCheckBox* cbx_runtime_answer_can_be_blank_ = nullptr;
    TMyEdit* str_runtime_blank_answer_ = nullptr;
    TMyCheckBox* cbx_RTQ_select_all_answers_ = nullptr;
    TMyEdit* str_runtime_ask_if_ = nullptr;
    TMyEdit* str_runtime_format_ = nullptr;
    TMyBitBtn* btn_help_mask_format_ = nullptr;
};

// The texts of the variable kinds, by code, and of the rounding positions with their codes.
const QStringList& variable_kind_names();
const QStringList& rounding_position_texts();
int rounding_position_of_index(int index);

} // namespace morv
