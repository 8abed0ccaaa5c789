/*
 * Builds two editing forms, one for rectangles and lines and one for images, and applies what the
 * user typed to the live object. The constructor copies the object into values_ and fills the
 * widgets from it. ok() lets the focused control finish, has read_and_check fill a second copy,
 * and touches the object once the whole form has passed. Lengths are pixels in the object and
 * centimetres in the form, converted by placed_of on the way in and place on the way out. Loading
 * a picture or restoring its size bypasses this: both change the object at once.
 */
#include "graphic_dialogs.h"

#include "designer/controls/my_controls.h"
#include "designer/designer_dialogs.h"
#include "model/jobs.h"
#include "model/logical_page.h"
#include "model/misure.h"
#include "model/value_checks.h"
#include "objects/bmp_obj.h"
#include "objects/graphic_obj.h"
#include "objects/objects_manager.h"
#include "objects/visibility.h"
#include "platform_ui/dialog_host.h"
#include "support/error_messages.h"
#include "support/errors.h"
#include "support/file_save.h"
#include "support/interaction.h"

#include <QBuffer>
#include <QColorDialog>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QShortcut>
#include <QSpinBox>

namespace morv {

namespace {

// Both captions serve twice, as the window title and as the title of the messages that dialog
// shows.
const QString caption_rect = QStringLiteral("Impostazioni rettangolo");
const QString caption_bmp = QStringLiteral("Caratteristiche immagine");

// Hands the same pointer back with its own type, so a widget can be created, named and stored in
// one expression without a cast.
template <class T> T* named(T* widget, const char* name) {
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// The decimal separator of the process is the comma.
QString cm_text(double cm) {
    // The point of two_decimals becomes a comma, so a text such as 3.50 is shown as 3,50.
    return two_decimals(cm).replace(u'.', u',');
}

// A caption with its mnemonic, which takes the focus to its field.
QLabel* caption_for(const QString& text, QWidget* field, QWidget* parent) {
    // The ampersand in the text works through the buddy: Alt with the marked letter focuses the
    // field. A text without an ampersand, such as "sinistra (cm)", still gets its buddy but no
    // key.
    auto* label = new QLabel(text, parent);
    label->setBuddy(field);
    return label;
}

// Reads the part of an object that both dialogs share, with the pixel bounds turned into
// centimetres. place() calls it again when writing back, to compare the typed lengths with where
// the object stands at that moment.
placed_values placed_of(const objs_type& o) {
    placed_values v;
    v.name = o.caption;
    v.width_cm = screen_x_to_cm(o.width());
    v.height_cm = screen_y_to_cm(o.height());
    v.left_cm = screen_x_to_cm(o.left());
    v.top_cm = screen_y_to_cm(o.top());
    v.fixed_position = o.common.fixed_position;
    v.anchored_bottom = o.anchored_bottom;
    v.print_if = o.common.print_if;
    v.visibility_rule = o.visibility_rule;
    return v;
}

// The tolerance absorbs the noise of floating-point conversion: 1.23004 and 1.23 count as the same
// length, 1.2301 and 1.23 do not.
bool same_cm(double a, double b) {
    return std::abs(a - b) < 0.00005;
}

// Centimetres that did not change keep the object's pixels.
void place(objs_type& o, const placed_values& v) {
    // The current bounds are taken in centimetres before anything is set, and each length is
    // compared on its own. A length that matches takes its pixels straight from the object,
    // because a trip from pixels to centimetres and back could end on a neighbouring pixel.
    const placed_values before = placed_of(o);
    const int left = same_cm(v.left_cm, before.left_cm) ? o.left() : cm_to_screen_x(v.left_cm);
    const int top = same_cm(v.top_cm, before.top_cm) ? o.top() : cm_to_screen_y(v.top_cm);
    const int width = same_cm(v.width_cm, before.width_cm) ? o.width() : cm_to_screen_x(v.width_cm);
    const int height =
        same_cm(v.height_cm, before.height_cm) ? o.height() : cm_to_screen_y(v.height_cm);
    o.set_bounds(left, top, width, height);
}

// The header both dialogs share: the object's list position.
QLabel* position_label(int position, QWidget* parent) {
    // The number is padded with zeros to three digits: position 7 reads 007, and 1234 stays as it
    // is.
    return named(new QLabel(QStringLiteral("%1").arg(position, 3, 10, QChar(u'0')), parent),
                 "lbl_position");
}

void fill_visibility(TMyCombo* box, int section, int rule) {
    // The section decides which rules are offered, so a row number in the box is not a rule
    // number. That is why the choice is set by text here and read back by text with
    // visibility_rule_of_text.
    for (int r : visibility_rules_offered(section))
        box->addItem(visibility_rule_texts()[r]);
    // value() yields an empty text for a rule outside the list, where the [] operator would index
    // out of bounds. A rule that is not among the offered ones finds no row, and the box then
    // shows no selection.
    box->setCurrentIndex(box->findText(visibility_rule_texts().value(rule)));
}

// Gives both dialogs the same three keys: F6 and F11 move the focus, F9 runs the given ok action.
// The shortcuts are children of the dialog, as are the widgets their lambdas point to, so they go
// away together.
void add_keys(QDialog* dialog, QWidget* show, QWidget* print_if, std::function<void()> ok) {
    auto key = [dialog](QKeySequence k, std::function<void()> action) {
        auto* s = new QShortcut(k, dialog);
        QObject::connect(s, &QShortcut::activated, dialog, std::move(action));
    };
    key(Qt::Key_F6, [show] { show->setFocus(); });
    key(Qt::Key_F11, [print_if] { print_if->setFocus(); });
    key(Qt::Key_F9, std::move(ok));
}

} // namespace

// ---- frames and lines ----

Tdlg_rect_settings::Tdlg_rect_settings(graphic_obj& object, int position, QWidget* parent)
    : QDialog(parent), object_(object), position_(position) {
    setObjectName(QStringLiteral("Tdlg_rect_settings"));
    setWindowTitle(caption_rect);
    // Fills just the base part of values_; the thickness and the two colours belong to the derived
    // struct and follow one by one.
    static_cast<placed_values&>(values_) = placed_of(object);
    values_.thickness = object.thickness;
    values_.line_colour = object.line_colour;
    values_.background_colour = object.background_colour;

    auto* grid = new QGridLayout(this);
    int r = 0;
    grid->addWidget(position_label(position, this), r++, 3);
    str_nome_ = named(new TMyEdit(this), "str_nome");
    str_nome_->setMaxLength(64);
    str_nome_->setText(values_.name);
    grid->addWidget(caption_for(QStringLiteral("&Nome oggetto"), str_nome_, this), r, 0);
    grid->addWidget(str_nome_, r++, 1, 1, 3);
    i_thickness_ = named(new QSpinBox(this), "i_thickness");
    i_thickness_->setRange(0, 64);
    i_thickness_->setValue(values_.thickness);
    grid->addWidget(caption_for(QStringLiteral("&Spessore linea"), i_thickness_, this), r, 0);
    grid->addWidget(i_thickness_, r++, 1);
    // Each row pairs a member pointer with its name, label and starting value, so one loop can
    // create the four fields. The order of the rows gives the order on the grid, and also the tab
    // order, which Qt takes from the order of creation.
    const struct {
        TMyEdit** edit;
        const char* name;
        const char* label;
        double value;
    } lengths[] = {{&i_width_, "i_width", "&Larghezza (cm)", values_.width_cm},
                   {&i_height_, "i_height", "&Altezza (cm)", values_.height_cm},
                   {&i_left_, "i_left", "sinistra (cm)", values_.left_cm},
                   {&i_top_, "i_top", "pos. vert. (cm)", values_.top_cm}};
    for (const auto& l : lengths) {
        *l.edit = named(new TMyEdit(this), l.name);
        (*l.edit)->setText(cm_text(l.value));
        grid->addWidget(caption_for(QString::fromUtf8(l.label), *l.edit, this), r, 0);
        grid->addWidget(*l.edit, r++, 1);
    }
    auto* line = named(new TMyBitBtn(QStringLiteral("&colore linea"), this), "btn_colore_linea");
    auto* back = named(new TMyBitBtn(QStringLiteral("&colore sfondo"), this), "btn_colore_fondo");
    grid->addWidget(line, r, 0);
    grid->addWidget(back, r++, 1);
    cbx_footer_ = named(
        new TMyCheckBox(QStringLiteral("posizione legata al fondo pagina (a design-time)"), this),
        "cbx_footer");
    cbx_footer_->setChecked(values_.anchored_bottom);
    // The choice can be changed just for objects of section 1. In other sections the box is greyed
    // but keeps the object's value, and read_and_check reads it all the same, so OK writes it back
    // unchanged.
    cbx_footer_->setEnabled(object.section == 1);
    grid->addWidget(cbx_footer_, r++, 0, 1, 3);
    cbx_posizione_fissa_ =
        named(new TMyCheckBox(QStringLiteral("posizione fissa nella pagina/sezione"), this),
              "cbx_posizione_fissa");
    cbx_posizione_fissa_->setChecked(values_.fixed_position);
    grid->addWidget(cbx_posizione_fissa_, r++, 0, 1, 3);
    str_print_if_ = named(new TMyEdit(this), "str_print_if");
    str_print_if_->setText(values_.print_if);
    grid->addWidget(new QLabel(QStringLiteral("F11 stampa se ..."), this), r, 0);
    grid->addWidget(str_print_if_, r++, 1, 1, 3);
    cb_show_ = named(new TMyCombo(this), "cb_show");
    fill_visibility(cb_show_, object.section, values_.visibility_rule);
    grid->addWidget(new QLabel(QStringLiteral("F6 visualizzazione"), this), r, 0);
    grid->addWidget(cb_show_, r++, 1, 1, 3);
    auto* links = named(new TMyBitBtn(QStringLiteral("Lega&mi comunitari"), this), "btn_legami");
    // The button is live if a links dialog is installed when this form is built. The click handler
    // looks the callback up again and tests it, since calling an empty std::function throws.
    links->setEnabled(bool(installed_designer_dialogs().object_links));
    auto* ok_button = named(new TMyBitBtn(QStringLiteral("F9 OK"), this), "btn_ok");
    auto* cancel = named(new TMyBitBtn(QStringLiteral("Annulla"), this), "btn_cancel");
    // Makes Enter press F9 OK in this dialog; the image dialog does not set a default button.
    ok_button->setDefault(true);
    grid->addWidget(links, r, 0);
    grid->addWidget(ok_button, r, 2);
    grid->addWidget(cancel, r, 3);

    connect(line, &QPushButton::clicked, this, [this] { choose_colour(true); });
    connect(back, &QPushButton::clicked, this, [this] { choose_colour(false); });
    connect(links, &QPushButton::clicked, this, [this] {
        if (const auto& open = installed_designer_dialogs().object_links)
            open(position_);
    });
    connect(ok_button, &QPushButton::clicked, this, [this] { ok(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    add_keys(this, cb_show_, str_print_if_, [this] { ok(); });
}

// Works on a reference into values_, not on the object. An accepted colour therefore waits there
// until ok() copies values_ and writes it out, and Annulla drops it. Colours have no widget of
// their own, so read_and_check does not read them.
void Tdlg_rect_settings::choose_colour(bool line) {
    colour_ref& colour = line ? values_.line_colour : values_.background_colour;
    QColorDialog dialog(to_qcolor(colour), this);
    dialog.setObjectName(QStringLiteral("colour_dialog"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (exec_dialog(dialog) == QDialog::Accepted)
        colour = to_colour_ref(dialog.currentColor());
}

// Moves the widgets into v and stops at the first entry it refuses. By then v may be half filled,
// so the caller must pass a copy and throw it away on false.
bool Tdlg_rect_settings::read_and_check(graphic_values& v) {
    bool ok = false;
    // Parses the text of the box, so an empty or unfinished entry sets ok to false. The box itself
    // lets 0 through, but a line needs a thickness from 1 to 64; a refusal is told by two beeps
    // without a message.
    const int thickness = i_thickness_->text().toInt(&ok);
    if (!ok || thickness < 1 || thickness > 64) {
        ui().beep();
        ui().beep();
        return false;
    }
    v.thickness = thickness;
    const struct {
        TMyEdit* edit;
        double* value;
    } lengths[] = {{i_height_, &v.height_cm},
                   {i_width_, &v.width_cm},
                   {i_left_, &v.left_cm},
                   {i_top_, &v.top_cm}};
    // The test here is whether the text reads as a number. The first one that does not ends the
    // check with a message that does not say which of the four fields is meant.
    for (const auto& l : lengths) {
        const auto number = read_typed_number(l.edit->text());
        if (!number) {
            show_message(QStringLiteral("Valore errato per la dimensione o la posizione"),
                         caption_rect, mb::icon_information);
            return false;
        }
        *l.value = *number;
    }
    // The name is put in capitals before it is tested and stored, so "box1" becomes "BOX1". "1BOX"
    // and "BOX 1" are refused. An empty name passes, and the isEmpty test has to come first
    // because name[0] needs at least one character.
    const QString name = str_nome_->text().toUpper();
    if ((!name.isEmpty() && name[0].isDigit()) || name.contains(u' ')) {
        show_message(QStringLiteral(
                         "Il nome dell'oggetto non può contenere spazî nè iniziare con un numero"),
                     caption_rect, mb::icon_information);
        return false;
    }
    v.name = name;
    // Trimmed before the check, so that the text that was checked is the very text ok() stores.
    v.print_if = str_print_if_->text().trimmed();
    if (!objects_manager().check_print_if(v.print_if))
        return false;
    v.anchored_bottom = cbx_footer_->isChecked();
    v.fixed_position = cbx_posizione_fissa_->isChecked();
    v.visibility_rule = visibility_rule_of_text(cb_show_->currentText());
    return true;
}

// Applies the form in three steps: finish the focused control, check into a copy, write to the
// object. The first step is needed because F9 is a shortcut and, unlike a click on another widget,
// does not move the focus out of the field being typed in.
void Tdlg_rect_settings::ok() {
    if (!leave_focused_control(this))
        return;
    // Starting from values_ carries along what has no field in the form, namely the two colours
    // picked in choose_colour.
    graphic_values v = values_;
    if (!read_and_check(v))
        return;
    // No check is left from here on, so the object receives either the whole form or nothing.
    object_.line_colour = v.line_colour;
    object_.background_colour = v.background_colour;
    object_.thickness = v.thickness;
    object_.set_anchored_bottom(v.anchored_bottom);
    object_.common.fixed_position = v.fixed_position;
    object_.common.print_if = v.print_if;
    place(object_, v);
    // Has to run before set_name, because it compares the new name with the caption the object
    // still carries. Capitals and small letters count as equal, so a mere change of case does not
    // call rename.
    if (v.name.toUpper() != object_.caption.toUpper())
        objects_manager().rename(object_, v.name);
    object_.set_name(v.name);
    object_.set_visibility_rule(v.visibility_rule);
    mark_report_modified();
    // Keeps values() in step with the object for a caller that reads it after the dialog has
    // closed.
    values_ = v;
    accept();
}

// ---- images ----

Tbmps::Tbmps(bmp_obj& object, int position, QWidget* parent)
    : QDialog(parent), object_(object), position_(position) {
    setObjectName(QStringLiteral("Tbmps"));
    setWindowTitle(caption_bmp);
    static_cast<placed_values&>(values_) = placed_of(object);
    values_.dynamic_image = object.dynamic_image;
    values_.autosize_to_dynamic_image = object.autosize_to_dynamic_image;
    values_.dynamic_image_must_exist = object.dynamic_image_must_exist;
    values_.may_not_exceed_loaded_size = object.may_not_exceed_loaded_size;
    values_.push_down = object.common.push_down;

    auto* grid = new QGridLayout(this);
    int r = 0;
    grid->addWidget(position_label(position, this), r++, 3);
    str_caption_ = named(new TMyEdit(this), "str_caption");
    str_caption_->setText(values_.name);
    grid->addWidget(caption_for(QStringLiteral("&nome"), str_caption_, this), r, 0);
    grid->addWidget(str_caption_, r++, 1, 1, 3);
    // The same table scheme as in the rectangle dialog, with the sizes first and the positions
    // after them.
    const struct {
        TMyEdit** edit;
        const char* name;
        const char* label;
        double value;
    } lengths[] = {{&r_size_x_, "r_size_x", "larghezza (cm)", values_.width_cm},
                   {&r_size_y_, "r_size_y", "altezza (cm)", values_.height_cm},
                   {&i_left_, "i_left", "pos H", values_.left_cm},
                   {&i_top_, "i_top", "pos V", values_.top_cm}};
    for (const auto& l : lengths) {
        *l.edit = named(new TMyEdit(this), l.name);
        (*l.edit)->setText(cm_text(l.value));
        grid->addWidget(caption_for(QString::fromUtf8(l.label), *l.edit, this), r, 0);
        grid->addWidget(*l.edit, r++, 1);
    }
    cbx_posizione_fissa_ =
        named(new TMyCheckBox(QStringLiteral("posizione fissa nella pagina"), this),
              "cbx_posizione_fissa");
    cbx_posizione_fissa_->setChecked(values_.fixed_position);
    grid->addWidget(cbx_posizione_fissa_, r++, 0, 1, 3);
    cbx_footer_ = named(new TMyCheckBox(QStringLiteral("posizione legata al fondo pagina"), this),
                        "cbx_footer");
    cbx_footer_->setChecked(values_.anchored_bottom);
    cbx_footer_->setEnabled(object.section == 1);
    grid->addWidget(cbx_footer_, r++, 0, 1, 3);
    str_print_if_ = named(new TMyEdit(this), "str_print_if");
    str_print_if_->setText(values_.print_if);
    grid->addWidget(new QLabel(QStringLiteral("F11 stampa se ..."), this), r, 0);
    grid->addWidget(str_print_if_, r++, 1, 1, 3);
    cb_show_ = named(new TMyCombo(this), "cb_show");
    fill_visibility(cb_show_, object.section, values_.visibility_rule);
    grid->addWidget(new QLabel(QStringLiteral("F6 visualizzazione"), this), r, 0);
    grid->addWidget(cb_show_, r++, 1, 1, 3);

    auto* dynamic = new QGroupBox(QStringLiteral("Immagine caricata dinamicamente"), this);
    auto* dl = new QVBoxLayout(dynamic);
    str_immagine_dinamica_ = named(new TMyEdit(dynamic), "str_immagine_dinamica");
    str_immagine_dinamica_->setText(values_.dynamic_image);
    cbx_autosize_dinamica_ =
        named(new TMyCheckBox(QStringLiteral("ridimensionamento automatico"), dynamic),
              "cbx_autosize_dinamica");
    cbx_autosize_dinamica_->setChecked(values_.autosize_to_dynamic_image);
    cbx_image_dinamica_must_exists_ =
        named(new TMyCheckBox(QStringLiteral("l'immagine DEVE esistere"), dynamic),
              "cbx_image_dinamica_must_exists");
    cbx_image_dinamica_must_exists_->setChecked(values_.dynamic_image_must_exist);
    cbx_cannot_exceed_original_size_ =
        named(new TMyCheckBox(QStringLiteral("dimensione MAX fissata"), dynamic),
              "cbx_cannot_exceed_original_size");
    cbx_cannot_exceed_original_size_->setChecked(values_.may_not_exceed_loaded_size);
    cbx_move_obj_sottostanti_ =
        named(new TMyCheckBox(QStringLiteral("sposta gli oggetti sottostanti"), dynamic),
              "cbx_move_obj_sottostanti");
    cbx_move_obj_sottostanti_->setChecked(values_.push_down);
    for (QWidget* w : std::initializer_list<QWidget*>{
             str_immagine_dinamica_, cbx_autosize_dinamica_, cbx_image_dinamica_must_exists_,
             cbx_cannot_exceed_original_size_, cbx_move_obj_sottostanti_})
        dl->addWidget(w);
    grid->addWidget(dynamic, r++, 0, 1, 4);

    auto* original =
        named(new TMyBitBtn(QStringLiteral("dimensione originale"), this), "btn_original_size");
    auto* load = named(new TMyBitBtn(QStringLiteral("carica immagine"), this), "btn_load");
    auto* save = named(new TMyBitBtn(QStringLiteral("salva immagine"), this), "btn_save");
    auto* ok_button = named(new TMyBitBtn(QStringLiteral("F9 OK"), this), "btn_ok");
    auto* cancel = named(new TMyBitBtn(QStringLiteral("Annulla"), this), "btn_cancel");
    // Takes F9 OK out of the buttons that Enter may press in a QDialog; a click, the space bar or
    // F9 still work.
    ok_button->setAutoDefault(false);
    grid->addWidget(original, r, 0);
    grid->addWidget(load, r, 1);
    grid->addWidget(save, r++, 2);
    grid->addWidget(ok_button, r, 2);
    grid->addWidget(cancel, r, 3);

    // Connected after the boxes have received their starting values, so filling the form does not
    // fire it. The constructor therefore calls update_enabling itself at the end.
    connect(cbx_autosize_dinamica_, &QCheckBox::toggled, this, [this] { update_enabling(); });
    connect(original, &QPushButton::clicked, this, [this] { original_size(); });
    connect(load, &QPushButton::clicked, this, [this] { load_picture(); });
    connect(save, &QPushButton::clicked, this, [this] { save_picture(); });
    connect(ok_button, &QPushButton::clicked, this, [this] { ok(); });
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    add_keys(this, cb_show_, str_print_if_, [this] { ok(); });
    update_enabling();
}

// The size limit and the pushing down of lower objects depend on automatic sizing, so both follow
// that box. The limit is also unticked when sizing goes off, while the other keeps its tick in
// grey. read_and_check reads ticks whether grey or not, so an object with sizing off is stored
// with the limit off.
void Tbmps::update_enabling() {
    const bool autosize = cbx_autosize_dinamica_->isChecked();
    cbx_cannot_exceed_original_size_->setEnabled(autosize);
    if (!autosize)
        cbx_cannot_exceed_original_size_->setChecked(false);
    cbx_move_obj_sottostanti_->setEnabled(autosize);
}

// Checks the print condition first and then the four lengths, and gives up at the first failure
// with v partly filled. Name and dynamic image text are taken as typed, without trimming.
bool Tbmps::read_and_check(bmp_values& v) {
    v.print_if = str_print_if_->text();
    if (!objects_manager().check_print_if(v.print_if))
        return false;
    v.name = str_caption_->text();
    // The caption tells check_real which field it is dealing with. All four lengths share the
    // bound 20, in centimetres; the two sizes start at 0.1, so an image cannot shrink to nothing,
    // and the two positions start at 0.
    const struct {
        TMyEdit* edit;
        const char* caption;
        double minimum;
        double* value;
    } lengths[] = {{r_size_x_, "dimensione orizzontale", 0.1, &v.width_cm},
                   {r_size_y_, "dimensione verticale", 0.1, &v.height_cm},
                   {i_left_, "posizione orizzontale", 0, &v.left_cm},
                   {i_top_, "posizione verticale", 0, &v.top_cm}};
    for (const auto& l : lengths) {
        const auto number =
            check_real(l.edit->text(), QString::fromLatin1(l.caption), 20, l.minimum);
        if (!number)
            return false;
        *l.value = *number;
    }
    v.visibility_rule = visibility_rule_of_text(cb_show_->currentText());
    v.dynamic_image = str_immagine_dinamica_->text();
    v.autosize_to_dynamic_image = cbx_autosize_dinamica_->isChecked();
    v.dynamic_image_must_exist = cbx_image_dinamica_must_exists_->isChecked();
    v.may_not_exceed_loaded_size = cbx_cannot_exceed_original_size_->isChecked();
    v.fixed_position = cbx_posizione_fissa_->isChecked();
    v.anchored_bottom = cbx_footer_->isChecked();
    v.push_down = cbx_move_obj_sottostanti_->isChecked();
    return true;
}

// Follows the same order as the rectangle dialog: focused control, check into a copy, then the
// object. Both picture flags and bounds are written after the last check, so a refused field
// leaves the object as it was.
void Tbmps::ok() {
    if (!leave_focused_control(this))
        return;
    bmp_values v = values_;
    if (!read_and_check(v))
        return;
    object_.common.print_if = v.print_if;
    object_.set_name(v.name);
    place(object_, v);
    object_.set_visibility_rule(v.visibility_rule);
    object_.dynamic_image = v.dynamic_image;
    object_.autosize_to_dynamic_image = v.autosize_to_dynamic_image;
    object_.dynamic_image_must_exist = v.dynamic_image_must_exist;
    object_.may_not_exceed_loaded_size = v.may_not_exceed_loaded_size;
    object_.common.fixed_position = v.fixed_position;
    object_.set_anchored_bottom(v.anchored_bottom);
    object_.common.push_down = v.push_down;
    mark_report_modified();
    values_ = v;
    accept();
}

// Acts on the object directly and closes the dialog as accepted, so anything typed in the fields
// beforehand is not applied. "No" and "cancel" both lead back to the form.
void Tbmps::original_size() {
    if (show_message(QStringLiteral("Vuoi ripristinare le dimensioni originali dell'immagine?"),
                     caption_bmp, mb::yes_no_cancel | mb::icon_question) != answer::yes)
        return;
    // Width and height are taken over pixel for pixel, so a picture of 300 by 200 gives bounds of
    // 300 by 200 at the same corner. Without a picture the bounds stay, since a null image has
    // size 0 by 0.
    if (!object_.picture.isNull())
        object_.set_bounds(object_.left(), object_.top(), object_.picture.width(),
                           object_.picture.height());
    mark_report_modified();
    accept();
}

// Replaces the picture in the object at once, without going through values_. Since the dialog then
// closes as accepted, Annulla cannot take the new picture back, and other edits in the form are
// not applied.
void Tbmps::load_picture() {
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("opendlg"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("bitmaps (*.BMP *.bmp)"));
    // The empty test guards constFirst below, which needs at least one entry.
    if (exec_dialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QImage picture(dialog.selectedFiles().constFirst());
    if (picture.isNull()) {
        show_message(QStringLiteral("Impossibile leggere l'immagine ") +
                         dialog.selectedFiles().constFirst(),
                     caption_bmp, mb::icon_error);
        return;
    }
    object_.picture = picture;
    // This is the object's own auto_size, not the box for dynamic images. When it is off, the new
    // picture goes into the bounds the old one had.
    if (object_.auto_size)
        object_.set_bounds(object_.left(), object_.top(), picture.width(), picture.height());
    mark_report_modified();
    accept();
}

// Writes the object's picture to a file and changes neither the object nor the form, so the dialog
// stays open. The default suffix turns a typed "logo" into "logo.BMP".
void Tbmps::save_picture() {
    QFileDialog dialog(this);
    dialog.setObjectName(QStringLiteral("Savedlg"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(QStringLiteral("BMPs files (*.BMP *.bmp)"));
    dialog.setDefaultSuffix(QStringLiteral("BMP"));
    if (exec_dialog(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    const QString file = dialog.selectedFiles().constFirst();
    try {
        // The picture is encoded into memory first. If the encoder fails, save_file is not reached
        // and a file of that name stays untouched.
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        if (!object_.picture.save(&buffer, "BMP"))
            throw Error(QStringLiteral("L'immagine non può essere scritta in formato BMP"));
        save_file(file, bytes);
    } catch (const std::exception&) {
        // Any std::exception from encoding or saving ends here as one general message, and the
        // user can try again from the open dialog.
        show_error(QStringLiteral("Salvataggio dell'immagine fallito"), caption_bmp);
    }
}

} // namespace morv
