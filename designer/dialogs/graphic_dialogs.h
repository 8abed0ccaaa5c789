#pragma once
// The editing dialogs of the objects that are not text: Tdlg_rect_settings ("Impostazioni
// rettangolo") for a frame or a line and Tbmps ("Caratteristiche immagine") for an image.
// Each edits a copy of the object's values and writes it back on "F9 OK" only.

#include "objects/colour.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QSpinBox;

namespace morv {

class bmp_obj;
class graphic_obj;
class TMyCheckBox;
class TMyCombo;
class TMyEdit;

// What both dialogs edit besides their own fields; lengths in centimetres.
struct placed_values {
    QString name;
    double width_cm = 0;
    double height_cm = 0;
    double left_cm = 0;
    double top_cm = 0;
    bool fixed_position = false;
    bool anchored_bottom = false;
    QString print_if;
    int visibility_rule = 0;
};

struct graphic_values : placed_values {
    int thickness = 1;
    colour_ref line_colour = colour_black;
    colour_ref background_colour = colour_white;
};

struct bmp_values : placed_values {
    QString dynamic_image;
    bool autosize_to_dynamic_image = false;
    bool dynamic_image_must_exist = false;
    bool may_not_exceed_loaded_size = false;
    bool push_down = true;
};

class Tdlg_rect_settings : public QDialog {
    Q_OBJECT
public:
    Tdlg_rect_settings(graphic_obj& object, int position, QWidget* parent = nullptr);
    const graphic_values& values() const { return values_; }
    void ok();
    void choose_colour(bool line);

private:
    bool read_and_check(graphic_values& v);

    graphic_obj& object_;
    int position_;
    graphic_values values_;
    TMyEdit* str_nome_ = nullptr;
    QSpinBox* i_thickness_ = nullptr;
    TMyEdit* i_width_ = nullptr;
    TMyEdit* i_height_ = nullptr;
    TMyEdit* i_left_ = nullptr;
    TMyEdit* i_top_ = nullptr;
    TMyCheckBox* cbx_footer_ = nullptr;
    TMyCheckBox* cbx_posizione_fissa_ = nullptr;
    TMyEdit* str_print_if_ = nullptr;
    TMyCombo* cb_show_ = nullptr;
};

class Tbmps : public QDialog {
    Q_OBJECT
public:
    Tbmps(bmp_obj& object, int position, QWidget* parent = nullptr);
    const bmp_values& values() const { return values_; }
    void ok();
    void original_size();
    void load_picture();
    void save_picture();

private:
    bool read_and_check(bmp_values& v);
    void update_enabling();

    bmp_obj& object_;
    int position_;
    bmp_values values_;
    TMyEdit* str_caption_ = nullptr;
    TMyEdit* r_size_x_ = nullptr;
    TMyEdit* r_size_y_ = nullptr;
    TMyEdit* i_left_ = nullptr;
    TMyEdit* i_top_ = nullptr;
    TMyCheckBox* cbx_posizione_fissa_ = nullptr;
    TMyCheckBox* cbx_footer_ = nullptr;
    TMyEdit* str_print_if_ = nullptr;
    TMyCombo* cb_show_ = nullptr;
    TMyEdit* str_immagine_dinamica_ = nullptr;
    TMyCheckBox* cbx_autosize_dinamica_ = nullptr;
    TMyCheckBox* cbx_image_dinamica_must_exists_ = nullptr;
    TMyCheckBox* cbx_cannot_exceed_original_size_ = nullptr;
    TMyCheckBox* cbx_move_obj_sottostanti_ = nullptr;
};

} // namespace morv
