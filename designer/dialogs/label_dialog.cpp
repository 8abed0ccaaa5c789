/*
 * Runs the editing form for a text object, which can be a literal text, a variable or a formula,
 * on four tabs. The constructor builds the tabs and show_values fills them from values_, with
 * showing_ set so that the handlers keep quiet. From then on user changes lead to update_enabling,
 * which works out what is visible and enabled from the widgets alone. ok() has read_and_check
 * validate the form into a copy, and then renames and writes the object. The chosen font is the
 * exception: it has no field and waits in values_.
 */
#include "label_dialog.h"

#include "designer/controls/my_controls.h"
#include "designer/designer_dialogs.h"
#include "formula/function_table.h"
#include "model/globale.h"
#include "model/help_topics.h"
#include "model/jobs.h"
#include "model/logical_page.h"
#include "model/misure.h"
#include "model/value_checks.h"
#include "objects/formula_port.h"
#include "objects/number_format.h"
#include "objects/objects_manager.h"
#include "objects/print_units.h"
#include "objects/visibility.h"
#include "platform_ui/dialog_host.h"
#include "support/error_messages.h"
#include "support/interaction.h"

#include <QButtonGroup>
#include <QFontDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace morv {

namespace {

// Title of most messages in this dialog; the window itself has another title.
const QString caption_edit = QStringLiteral("Modifica oggetto");
const QString crlf = QStringLiteral("\r\n");

// These numbers are the positions of the tabs, so the build_ methods have to be called in the same
// order. show_page and the hiding of the runtime tab rely on them.
enum tab_index { tab_object = 0, tab_format = 1, tab_number = 2, tab_runtime = 3 };

// Sizes offered as the smallest automatic font size. The list has gaps, for instance 13, and
// show_values and read_and_check are written to cope with a size that is not in it.
const int min_font_sizes[] = {36, 24, 20, 18, 16, 14, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
// Runs parallel to rounding_position_texts: the row of the combo box is the index here. The values
// are powers of ten, so row 3 is -2 for two decimals, row 5 is 0 for units and row 8 is 3 for
// thousands. Change both lists together.
const int rounding_positions[] = {rounding::none, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5};

// The row number itself is what gets stored as currency_rounding and currency_min_decimals, so
// reordering these texts would change the meaning of stored objects.
const QStringList& currency_rounding_names() {
    static const QStringList names{QStringLiteral("decimali fissi"), QStringLiteral("decimali max"),
                                   QStringLiteral("decimali calcolo"),
                                   QStringLiteral("decimali significativi")};
    return names;
}

// The position in this list is the stored number_format. Entries 0 and 1 are the two without a
// thousands separator, which update_enabling relies on when it opens the field for the number of
// digits.
const QStringList& number_format_texts() {
    static const QStringList texts{
        QStringLiteral("Nessun separatore per migliaia; punto per decimali"),
        QStringLiteral("Nessun separatore per migliaia; virgola per decimali"),
        QStringLiteral("Punti per le migliaia; virgola per decimali"),
        QStringLiteral("Virgola per le migliaia; punto per decimali")};
    return texts;
}

// Blanks and tabs off both ends.
QString trim_blanks(const QString& text) {
    // Two indexes close in from both ends, so inner blanks stay: in a text of two blanks, "a b"
    // and a tab, first stops at 2 and last at 5, which leaves "a b". On a text of blanks alone
    // they meet and the result is empty.
    int first = 0, last = int(text.size());
    while (first < last && (text[first] == u' ' || text[first] == u'\t'))
        ++first;
    while (last > first && (text[last - 1] == u' ' || text[last - 1] == u'\t'))
        --last;
    return text.mid(first, last - first);
}

// Blanks, tabs and line breaks off both ends.
QString trim_memo(const QString& text) {
    // Works like trim_blanks with line breaks added to the set. Breaks between lines of text stay,
    // so a formula written over several lines keeps its shape.
    int first = 0, last = int(text.size());
    auto blank = [](QChar c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; };
    while (first < last && blank(text[first]))
        ++first;
    while (last > first && blank(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

// Counts the lines that hold something. The carriage return is removed first because trim_blanks
// does not treat it as a blank; without that, an empty line ending in CR LF would count. "Si", an
// empty line and "No" give 2.
int non_blank_lines(const QString& text) {
    int n = 0;
    for (const QString& line : text.split(u'\n'))
        if (!trim_blanks(QString(line).remove(u'\r')).isEmpty())
            ++n;
    return n;
}

// A text such as 12.50 becomes 12,50, with the comma the form uses for decimals.
QString number_text(double v) {
    return two_decimals(v).replace(u'.', u',');
}

// Radio buttons with the same parent exclude one another, so the parent passed here decides which
// group the button belongs to.
QRadioButton* radio(const QString& name, const QString& text, QWidget* parent) {
    auto* r = new QRadioButton(text, parent);
    r->setObjectName(name);
    return r;
}

template <class T> T* named(T* widget, const QString& name) {
    widget->setObjectName(name);
    return widget;
}

} // namespace

// The index of a name is the variable kind stored in the object. The combo box may leave some of
// them out, so other methods go through the text to find the number.
const QStringList& variable_kind_names() {
    static const QStringList names{QStringLiteral("colonna database"), QStringLiteral("parametro"),
                                   QStringLiteral("SQL group function"),
                                   QStringLiteral("SQL syntax pre-elaborato"),
                                   QStringLiteral("SQL syntax")};
    return names;
}

// One text for each entry of rounding_positions, in the same order; rounding_position_of_index
// makes the link between them.
const QStringList& rounding_position_texts() {
    static const QStringList texts{QStringLiteral("nessun arrotondamento"),
                                   QStringLiteral("4 decimali"),
                                   QStringLiteral("3 decimali"),
                                   QStringLiteral("2 decimali"),
                                   QStringLiteral("1 decimale"),
                                   QStringLiteral("unità"),
                                   QStringLiteral("alle decine"),
                                   QStringLiteral("alle centinaia"),
                                   QStringLiteral("alle migliaia"),
                                   QStringLiteral("alle miriadi"),
                                   QStringLiteral("alle centinaia di migliaia")};
    return texts;
}

// Turns a row of the rounding box into a position, so row 3 gives -2. A row outside the table,
// such as the -1 of a box without a selection, counts as row 0, which is no rounding.
int rounding_position_of_index(int index) {
    if (index < 0 || index >= int(std::size(rounding_positions)))
        index = 0;
    return rounding_positions[index];
}

// The order of the calls matters. The header needs the layout, the tabs need pages_, and the tabs
// must be added in the order of tab_index. show_values needs the widgets to exist, and since it
// silences the handlers, update_enabling has to follow it to set the first state.
Tlabels::Tlabels(label_obj& object, int position, QWidget* parent)
    : QDialog(parent), object_(object), position_(position),
      values_(text_object_values::of(object)) {
    setObjectName(QStringLiteral("Tlabels"));
    setWindowTitle(QStringLiteral("Caratteristiche voce di testo"));
    auto* layout = new QVBoxLayout(this);
    build_header();
    pages_ = named(new QTabWidget(this), QStringLiteral("pages"));
    layout->addWidget(pages_);
    build_object_page();
    build_format_page();
    build_number_page();
    build_runtime_page();
    install_keys();
    show_values();
    update_enabling();
    show_page(tab_object);
}

Tlabels::~Tlabels() = default;

// Builds the row above the tabs, which stays in view whichever tab is open: name, font, links, OK,
// cancel and the position number.
void Tlabels::build_header() {
    auto* row = new QHBoxLayout;
    // The cast holds because the constructor has already given the dialog a QVBoxLayout; this
    // method must not run before that.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    lbl_nome_ = named(new QLabel(this), QStringLiteral("lbl_nome"));
    txt_nome_ = named(new TMyEdit(this), QStringLiteral("txt_nome"));
    txt_nome_->setMinimumWidth(260);
    auto* number = named(new QLabel(QStringLiteral("%1").arg(position_, 3, 10, QChar(u'0')), this),
                         QStringLiteral("lbl_position"));
    btn_font_ =
        named(new TMyBitBtn(QStringLiteral("F8 ca&rattere"), this), QStringLiteral("btn_font"));
    btn_legami_ = named(new TMyBitBtn(QStringLiteral("Legami comunitari"), this),
                        QStringLiteral("btn_legami"));
    btn_ok_ = named(new TMyBitBtn(QStringLiteral("F9 OK"), this), QStringLiteral("btn_ok"));
    btn_cancel_ =
        named(new TMyBitBtn(QStringLiteral("Annulla"), this), QStringLiteral("btn_cancel"));
    row->addWidget(lbl_nome_);
    row->addWidget(txt_nome_, 1);
    row->addWidget(btn_font_);
    row->addWidget(btn_legami_);
    row->addWidget(btn_ok_);
    row->addWidget(btn_cancel_);
    row->addWidget(number);
    // Keeps Enter from pressing F9 OK or Annulla by way of the dialog's default button handling.
    // The form is confirmed by a click or by F9.
    btn_ok_->setDefault(false);
    btn_ok_->setAutoDefault(false);
    btn_cancel_->setAutoDefault(false);
    connect(btn_ok_, &QPushButton::clicked, this, [this] { ok(); });
    connect(btn_cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(btn_font_, &QPushButton::clicked, this, [this] { choose_font(); });
    // A reference to the installed callback; it decides whether the button is live. The click
    // handler fetches it anew and tests it, since an empty std::function must not be called.
    const auto& links = installed_designer_dialogs().object_links;
    btn_legami_->setEnabled(bool(links));
    connect(btn_legami_, &QPushButton::clicked, this, [this] {
        if (const auto& open = installed_designer_dialogs().object_links)
            open(position_);
    });
}

// Lays out the first tab, then connects its widgets. Combo boxes whose contents depend on the
// object, cb_tipovar_ and cb_show_, stay empty here and are filled by show_values.
void Tlabels::build_object_page() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    int r = 0;
    auto* kinds = new QGroupBox(page);
    auto* kl = new QHBoxLayout(kinds);
    rb_testo_ = radio(QStringLiteral("rb_testo"), QStringLiteral("&testo"), kinds);
    rb_var_ = radio(QStringLiteral("rb_var"), QStringLiteral("&variabile"), kinds);
    rb_formula_ = radio(QStringLiteral("rb_formula"), QStringLiteral("f&ormula"), kinds);
    kl->addWidget(rb_testo_);
    kl->addWidget(rb_var_);
    kl->addWidget(rb_formula_);
    grid->addWidget(kinds, r, 0, 1, 2);
    lbl_tipovar_ = new QLabel(QStringLiteral("tipo"), page);
    cb_tipovar_ = named(new TMyCombo(page), QStringLiteral("cb_tipovar"));
    grid->addWidget(lbl_tipovar_, r, 2);
    grid->addWidget(cb_tipovar_, r++, 3);
    lbl_db_colonna_ = named(new QLabel(page), QStringLiteral("lbl_db_colonna"));
    str_db_colonna_ = named(new TMyEdit(page), QStringLiteral("str_db_colonna"));
    grid->addWidget(lbl_db_colonna_, r, 0);
    grid->addWidget(str_db_colonna_, r++, 1, 1, 3);
    str_formula_ = named(new TMyMemo(page), QStringLiteral("str_formula"));
    str_formula_->setMaximumHeight(80);
    grid->addWidget(new QLabel(QStringLiteral("formula"), page), r, 0);
    grid->addWidget(str_formula_, r++, 1, 1, 3);
    cb_available_functions_ = named(new TMyCombo(page), QStringLiteral("cb_available_functions"));
    cb_available_functions_->addItems(function_help_texts());
    grid->addWidget(new QLabel(QStringLiteral("funzioni disponibili"), page), r, 0);
    grid->addWidget(cb_available_functions_, r, 1);
    cbx_log_SQL_ =
        named(new TMyCheckBox(QStringLiteral("log sql"), page), QStringLiteral("cbx_log_SQL"));
    grid->addWidget(cbx_log_SQL_, r++, 3);
    // A second group box with its own two buttons, so choosing text or number leaves the choice of
    // kind in the first box alone.
    auto* types = new QGroupBox(QStringLiteral("l'oggetto è un"), page);
    auto* tl = new QHBoxLayout(types);
    rb_solo_testo_ = radio(QStringLiteral("rb_solo_testo"), QStringLiteral("testo"), types);
    rb_numero_ = radio(QStringLiteral("rb_numero"), QStringLiteral("numero"), types);
    tl->addWidget(rb_solo_testo_);
    tl->addWidget(rb_numero_);
    grid->addWidget(types, r, 0, 1, 2);
    lbl_esempio_ = new QLabel(QStringLiteral("esempio"), page);
    str_esempio_ = named(new TMyEdit(page), QStringLiteral("str_esempio"));
    grid->addWidget(lbl_esempio_, r, 2);
    grid->addWidget(str_esempio_, r++, 3);
    cbx_set_parm_runtime_ = named(new TMyCheckBox(QStringLiteral("assegna a runtime"), page),
                                  QStringLiteral("cbx_set_parm_runtime"));
    cbx_parm_runtime_SQL_ =
        named(new TMyCheckBox(QStringLiteral("sql"), page), QStringLiteral("cbx_parm_runtime_SQL"));
    grid->addWidget(cbx_set_parm_runtime_, r, 2);
    grid->addWidget(cbx_parm_runtime_SQL_, r++, 3);
    str_remarks_ = named(new TMyEdit(page), QStringLiteral("str_remarks"));
    grid->addWidget(new QLabel(QStringLiteral("Commento"), page), r, 0);
    grid->addWidget(str_remarks_, r++, 1, 1, 3);
    str_print_if_ = named(new TMyEdit(page), QStringLiteral("str_print_if"));
    grid->addWidget(new QLabel(QStringLiteral("F11 stampa se ..."), page), r, 0);
    grid->addWidget(str_print_if_, r++, 1, 1, 3);
    cb_show_ = named(new TMyCombo(page), QStringLiteral("cb_show"));
    grid->addWidget(new QLabel(QStringLiteral("F6 visualizzazione"), page), r, 0);
    grid->addWidget(cb_show_, r++, 1, 1, 3);
    pages_->addTab(page, QStringLiteral("F2 oggetto"));

    // Changing the kind fires toggled twice, once for the button going off and once for the one
    // coming on. Acting just on the latter gives one refresh per change, at a time when the new
    // button is already set.
    for (QRadioButton* b : {rb_testo_, rb_var_, rb_formula_})
        connect(b, &QRadioButton::toggled, this, [this](bool on) {
            if (on)
                kind_changed();
        });
    connect(cb_tipovar_, &QComboBox::currentIndexChanged, this, [this] { kind_changed(); });
    connect(rb_numero_, &QRadioButton::toggled, this, [this] { update_enabling(); });
    connect(cbx_set_parm_runtime_, &QCheckBox::toggled, this, [this] { update_enabling(); });
    // Typing into the formula field turns the object into a formula without a click on the radio
    // button. The showing_ test is needed because setPlainText in show_values also fires
    // textChanged and would otherwise make each object with a stored formula a formula object.
    connect(str_formula_, &QPlainTextEdit::textChanged, this, [this] {
        if (!showing_ && !rb_formula_->isChecked())
            rb_formula_->setChecked(true);
    });
    connect(cb_show_, &QComboBox::currentIndexChanged, this, [this] { visibility_changed(); });
}

// Lays out the formatting tab. The widgets are created without values; which of them can be used
// together is settled in update_enabling.
void Tlabels::build_format_page() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    int r = 0;
    const Tglobale* g = globale_if_any();
    // Without a Tglobale the wording for a report page is used; the label wording needs a Tglobale
    // with report_mode off.
    const bool report_mode = !g || g->report_mode;
    cbx_centrato_ = named(new TMyCheckBox(report_mode ? QStringLiteral("centrato nella pagina")
                                                      : QStringLiteral("c&entrato nell'etichetta"),
                                          page),
                          QStringLiteral("cbx_centrato"));
    grid->addWidget(cbx_centrato_, r++, 0, 1, 2);
    cbx_multiline_ =
        named(new TMyCheckBox(QStringLiteral("spezza su più righe se &necessario"), page),
              QStringLiteral("cbx_multiline"));
    grid->addWidget(cbx_multiline_, r++, 0, 1, 2);
    cb_suppress_blank_ = named(
        new TMyCheckBox(QStringLiteral("sposta &verso l'alto i campi sottostanti se vuoto"), page),
        QStringLiteral("cb_suppress_blank"));
    grid->addWidget(cb_suppress_blank_, r++, 0, 1, 2);
    auto* size = new QGroupBox(QStringLiteral("dimensione"), page);
    auto* sl = new QGridLayout(size);
    rb_size_fissa_ = radio(QStringLiteral("rb_size_fissa"), QStringLiteral("&fissa"), size);
    rb_size_auto_ = radio(QStringLiteral("rb_size_auto"), QStringLiteral("&automatica"), size);
    i_size_cm_ = named(new TMyEdit(size), QStringLiteral("i_size_cm"));
    i_size_chars_ = named(new TMyEdit(size), QStringLiteral("i_size_chars"));
    sl->addWidget(rb_size_fissa_, 0, 0);
    sl->addWidget(rb_size_auto_, 1, 0);
    sl->addWidget(i_size_cm_, 0, 1);
    sl->addWidget(new QLabel(QStringLiteral("cm"), size), 0, 2);
    sl->addWidget(i_size_chars_, 1, 1);
    sl->addWidget(new QLabel(QStringLiteral("caratteri"), size), 1, 2);
    grid->addWidget(size, r++, 0, 1, 2);
    cb_nz_ = named(new TMyCheckBox(QStringLiteral("non stampare se il valore è &ZERO"), page),
                   QStringLiteral("cb_nz"));
    grid->addWidget(cb_nz_, r++, 0, 1, 2);
    cbx_riduci_se_necessario_ =
        named(new TMyCheckBox(QStringLiteral("&riduce il font se il campo è troppo stretto"), page),
              QStringLiteral("cbx_riduci_se_necessario"));
    grid->addWidget(cbx_riduci_se_necessario_, r++, 0, 1, 2);
    cb_minimum_auto_size_ = named(new TMyCombo(page), QStringLiteral("cb_minimum_auto_size"));
    for (int s : min_font_sizes)
        cb_minimum_auto_size_->addItem(QString::number(s));
    grid->addWidget(new QLabel(QStringLiteral("dimensione automatica minima"), page), r, 0);
    grid->addWidget(cb_minimum_auto_size_, r++, 1);
    charcase_ =
        named(new QGroupBox(QStringLiteral(" Carattere "), page), QStringLiteral("charcase"));
    auto* cl = new QHBoxLayout(charcase_);
    // The order lower, as is, upper is fixed by the indexes 0, 1 and 2 that show_values and
    // read_and_check use for rb_case_.
    const QString case_texts[] = {QStringLiteral("Minuscolo"), QStringLiteral("Normale"),
                                  QStringLiteral("Maiuscolo")};
    for (int i = 0; i < 3; ++i) {
        rb_case_[i] = radio(QStringLiteral("charcase_%1").arg(i), case_texts[i], charcase_);
        cl->addWidget(rb_case_[i]);
    }
    grid->addWidget(charcase_, r++, 0, 1, 2);
    rb_align_ =
        named(new QGroupBox(QStringLiteral("Allineamento"), page), QStringLiteral("rb_align"));
    auto* al = new QHBoxLayout(rb_align_);
    // Here the indexes 0, 1 and 2 stand for left, centre and right in show_values and
    // read_and_check.
    const QString align_texts[] = {QStringLiteral("Sinistra"), QStringLiteral("Centro"),
                                   QStringLiteral("Destra")};
    for (int i = 0; i < 3; ++i) {
        rb_align_item_[i] = radio(QStringLiteral("rb_align_%1").arg(i), align_texts[i], rb_align_);
        al->addWidget(rb_align_item_[i]);
    }
    grid->addWidget(rb_align_, r, 0);
    cbx_giustificato_ = named(new TMyCheckBox(QStringLiteral("giustificato"), page),
                              QStringLiteral("cbx_giustificato"));
    grid->addWidget(cbx_giustificato_, r++, 1);
    cbx_posizione_fissa_ =
        named(new TMyCheckBox(QStringLiteral("posizione fissa nella pagina/sezione"), page),
              QStringLiteral("cbx_posizione_fissa"));
    grid->addWidget(cbx_posizione_fissa_, r++, 0, 1, 2);
    cbx_insert_if_multiline_ =
        named(new TMyCheckBox(
                  QStringLiteral("sposta verso il basso i campi sottostanti se + righe"), page),
              QStringLiteral("cbx_insert_if_multiline"));
    grid->addWidget(cbx_insert_if_multiline_, r++, 0, 1, 2);
    cbx_footer_ = named(
        new TMyCheckBox(QStringLiteral("posizione legata al fondo pagina (design-time)"), page),
        QStringLiteral("cbx_footer"));
    grid->addWidget(cbx_footer_, r++, 0, 1, 2);
    fl_interlinea_ = named(new TMyEdit(page), QStringLiteral("fl_interlinea"));
    grid->addWidget(fl_interlinea_, r, 0);
    grid->addWidget(new QLabel(QStringLiteral("cm interlinea (se + righe)"), page), r++, 1);
    cbx_switch_fontstyle_ =
        named(new TMyCheckBox(QStringLiteral("font modificabile via softw"), page),
              QStringLiteral("cbx_switch_fontstyle"));
    grid->addWidget(cbx_switch_fontstyle_, r++, 0, 1, 2);
    i_left_cm_ = named(new TMyEdit(page), QStringLiteral("i_left_cm"));
    i_top_cm_ = named(new TMyEdit(page), QStringLiteral("i_top_cm"));
    grid->addWidget(new QLabel(QStringLiteral("orizzontale"), page), r, 0);
    grid->addWidget(i_left_cm_, r++, 1);
    grid->addWidget(new QLabel(QStringLiteral("verticale"), page), r, 0);
    grid->addWidget(i_top_cm_, r++, 1);
    pages_->addTab(page, QStringLiteral("F3 formattazione"));

    // One connection is enough for the pair: the two buttons exclude each other, so the automatic
    // one toggles whichever of them is clicked.
    connect(rb_size_auto_, &QRadioButton::toggled, this, [this] { size_mode_changed(); });
    for (QCheckBox* b : {static_cast<QCheckBox*>(cbx_multiline_),
                         static_cast<QCheckBox*>(cbx_riduci_se_necessario_)})
        connect(b, &QCheckBox::toggled, this, [this] { update_enabling(); });
}

// Lays out the number tab and fills the list of currency objects from the page being edited, which
// makes the dialog depend on current_page() at construction time.
void Tlabels::build_number_page() {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    int r = 0;
    cb_valuta_ = named(new TMyCombo(page), QStringLiteral("cb_valuta"));
    grid->addWidget(new QLabel(QStringLiteral("usa il formato della valuta indicata in"), page), r,
                    0);
    grid->addWidget(cb_valuta_, r++, 1, 1, 2);
    cbx_valuta_ = named(new TMyCheckBox(QStringLiteral("Usa il simbolo di valuta"), page),
                        QStringLiteral("cbx_valuta"));
    str_simbolo_valuta_ = named(new TMyEdit(page), QStringLiteral("str_simbolo_valuta"));
    // The same limit of four characters is applied again by left(4) when the form is read.
    str_simbolo_valuta_->setMaxLength(4);
    grid->addWidget(cbx_valuta_, r, 0);
    grid->addWidget(str_simbolo_valuta_, r++, 1);
    btn_euro_ =
        named(new TMyBitBtn(QStringLiteral("^F12 euro "), page), QStringLiteral("btn_euro"));
    btn_lire_ = named(new TMyBitBtn(QStringLiteral("lire"), page), QStringLiteral("btn_lire"));
    grid->addWidget(btn_euro_, r, 0);
    grid->addWidget(btn_lire_, r++, 1);
    rb_posizione_simbolo_valuta_ =
        named(new QGroupBox(page), QStringLiteral("rb_posizione_simbolo_valuta"));
    auto* pl = new QHBoxLayout(rb_posizione_simbolo_valuta_);
    rb_simbolo_sinistra_ = radio(QStringLiteral("rb_simbolo_sinistra"), QStringLiteral("sinistra"),
                                 rb_posizione_simbolo_valuta_);
    rb_simbolo_destra_ = radio(QStringLiteral("rb_simbolo_destra"), QStringLiteral("destra"),
                               rb_posizione_simbolo_valuta_);
    pl->addWidget(rb_simbolo_sinistra_);
    pl->addWidget(rb_simbolo_destra_);
    grid->addWidget(rb_posizione_simbolo_valuta_, r, 0);
    cbx_valuta_breve_ = named(new TMyCheckBox(QStringLiteral("simbolo abbreviato"), page),
                              QStringLiteral("cbx_valuta_breve"));
    grid->addWidget(cbx_valuta_breve_, r++, 1);
    rb_formato_numero_ = named(new QGroupBox(QStringLiteral("Delimitatori numerici"), page),
                               QStringLiteral("rb_formato_numero"));
    auto* fl = new QVBoxLayout(rb_formato_numero_);
    // The four buttons refresh the form on change because the field for the number of digits is
    // open just for the first two formats.
    for (int i = 0; i < 4; ++i) {
        rb_formato_item_[i] = radio(QStringLiteral("rb_formato_numero_%1").arg(i),
                                    number_format_texts()[i], rb_formato_numero_);
        fl->addWidget(rb_formato_item_[i]);
        connect(rb_formato_item_[i], &QRadioButton::toggled, this, [this] { update_enabling(); });
    }
    grid->addWidget(rb_formato_numero_, r++, 0, 1, 3);
    cbx_progressivo_ = named(new TMyCheckBox(QStringLiteral("Valore progressivo"), page),
                             QStringLiteral("cbx_progressivo"));
    grid->addWidget(cbx_progressivo_, r++, 0);

    // Two alternative pages for rounding: index 0 for a plain number and index 1 for a number that
    // follows a currency object. update_enabling picks the page by number, so they must be added
    // in this order.
    rounding_pages_ = named(new QStackedWidget(page), QStringLiteral("rounding_pages"));
    auto* base = new QWidget;
    auto* bl = new QGridLayout(base);
    cb_arrotondamento_ = named(new TMyCombo(base), QStringLiteral("cb_arrotondamento"));
    cb_arrotondamento_->addItems(rounding_position_texts());
    bl->addWidget(new QLabel(QStringLiteral("ARROTONDAMENTO"), base), 0, 0);
    bl->addWidget(cb_arrotondamento_, 0, 1, 1, 2);
    rb_round_eccesso_ = radio(QStringLiteral("rb_round_eccesso"), QStringLiteral("eccesso"), base);
    rb_round_difetto_ = radio(QStringLiteral("rb_round_difetto"), QStringLiteral("difetto"), base);
    rb_round_nearest_ =
        radio(QStringLiteral("rb_round_nearest"), QStringLiteral("valore più prossimo"), base);
    bl->addWidget(rb_round_eccesso_, 1, 0);
    bl->addWidget(rb_round_difetto_, 1, 1);
    bl->addWidget(rb_round_nearest_, 1, 2);
    stampa_almeno_ = named(new QGroupBox(QStringLiteral("stampa almeno"), base),
                           QStringLiteral("stampa_almeno"));
    auto* al = new QHBoxLayout(stampa_almeno_);
    i_decimali_fissi_ = named(new TMyEdit(stampa_almeno_), QStringLiteral("i_decimali_fissi"));
    i_zeri_ = named(new TMyEdit(stampa_almeno_), QStringLiteral("i_zeri"));
    al->addWidget(i_decimali_fissi_);
    al->addWidget(new QLabel(QStringLiteral("decimali"), stampa_almeno_));
    al->addWidget(i_zeri_);
    al->addWidget(new QLabel(QStringLiteral("cifre"), stampa_almeno_));
    bl->addWidget(stampa_almeno_, 2, 0, 1, 3);
    rounding_pages_->addWidget(base);
    auto* currency = new QWidget;
    auto* vl = new QGridLayout(currency);
    cb_round_valuta_ = named(new TMyCombo(currency), QStringLiteral("cb_round_valuta"));
    cb_round_valuta_min_ = named(new TMyCombo(currency), QStringLiteral("cb_round_valuta_min"));
    cb_round_valuta_->addItems(currency_rounding_names());
    cb_round_valuta_min_->addItems(currency_rounding_names());
    vl->addWidget(new QLabel(QStringLiteral("tipo di arrotondamento"), currency), 0, 0);
    vl->addWidget(cb_round_valuta_, 0, 1);
    vl->addWidget(new QLabel(QStringLiteral("n° minimo decimali stampati"), currency), 1, 0);
    vl->addWidget(cb_round_valuta_min_, 1, 1);
    rounding_pages_->addWidget(currency);
    grid->addWidget(rounding_pages_, r++, 0, 1, 3);
    pages_->addTab(page, QStringLiteral("F4 formato numerico"));

    // The currency objects: the variables of this section and of the sections around it.
    cb_valuta_->addItem(QString());
    // The box starts with an empty row, which means no currency object, and the candidates follow.
    const cl_logical_page& lp = current_page();
    // Climbs from the object's own section through parent() to section 1 and lists the variables
    // met on the way. For an object in section 3 inside 2 inside 1, those of 3 come first, then 2,
    // then 1. The object itself is skipped. The climb also ends when a section is not found or a
    // parent number falls below 1.
    for (int s = object_.section; s >= 1;) {
        // Records are numbered from 1 to object_count inclusive, and record_at may return null,
        // which is tested before the record is used.
        for (int i = 1; i <= lp.object_count; ++i)
            if (const objs_type* o = record_at(lp, i);
                o && o != &object_ && o->section == s && o->kind_code() == kind::variabile)
                cb_valuta_->addItem(o->caption);
        const cl_sezione* sec = lp.section_or_null(s);
        if (!sec || s == 1)
            break;
        s = sec->parent();
    }
    // Connected after the filling, because the first row added to an empty combo box changes the
    // current index and fires the signal. update_enabling uses widgets of the runtime tab, which
    // is built later.
    connect(cb_valuta_, &QComboBox::currentIndexChanged, this, [this] { update_enabling(); });
    connect(cbx_valuta_, &QCheckBox::toggled, this, [this] { update_enabling(); });
    // The buttons just fill the symbol field, which can still be edited afterwards: U+20AC is the
    // euro sign and U+00A3 the pound sign, used here for lire.
    connect(btn_euro_, &QPushButton::clicked, this,
            [this] { str_simbolo_valuta_->setText(QString(QChar(0x20AC))); });
    connect(btn_lire_, &QPushButton::clicked, this,
            [this] { str_simbolo_valuta_->setText(QString(QChar(0x00A3))); });
}

// Lays out the tab for a parameter whose value is asked when the report runs. update_enabling
// hides the tab for other kinds of object, but the widgets exist for each object and keep their
// values.
void Tlabels::build_runtime_page() {
    runtime_page_ = new QWidget;
    auto* grid = new QGridLayout(runtime_page_);
    int r = 0;
    QWidget* page = runtime_page_;
    cbx_runtime_ = named(new TMyCheckBox(QStringLiteral("parametro domandato 'a runtime'"), page),
                         QStringLiteral("cbx_runtime"));
    grid->addWidget(cbx_runtime_, r++, 0, 1, 2);
    str_runtime_question_ = named(new TMyEdit(page), QStringLiteral("str_runtime_question"));
    grid->addWidget(new QLabel(QStringLiteral("testo della domanda"), page), r, 0);
    grid->addWidget(str_runtime_question_, r++, 1);
    str_runtime_caption_ = named(new TMyEdit(page), QStringLiteral("str_runtime_caption"));
    grid->addWidget(new QLabel(QStringLiteral("titolo della domanda"), page), r, 0);
    grid->addWidget(str_runtime_caption_, r++, 1);
    cbx_SQL_load_runtime_values_ = named(
        new TMyCheckBox(QStringLiteral("Istruzione SQL per caricare i valori suggeriti"), page),
        QStringLiteral("cbx_SQL_load_runtime_values"));
    grid->addWidget(cbx_SQL_load_runtime_values_, r++, 0, 1, 2);
    // Both captions stay empty here, because their wording depends on whether the suggestions are
    // typed in or come from SQL; update_enabling sets it.
    lbl_runtime_answers_ = named(new QLabel(page), QStringLiteral("lbl_runtime_answers"));
    lbl_runtime_values_ = named(new QLabel(page), QStringLiteral("lbl_runtime_values"));
    str_runtime_answers_ = named(new TMyMemo(page), QStringLiteral("str_runtime_answers"));
    str_runtime_values_ = named(new TMyMemo(page), QStringLiteral("str_runtime_values"));
    str_runtime_answers_->setMaximumHeight(70);
    str_runtime_values_->setMaximumHeight(70);
    grid->addWidget(lbl_runtime_answers_, r, 0);
    grid->addWidget(str_runtime_answers_, r++, 1);
    grid->addWidget(lbl_runtime_values_, r, 0);
    grid->addWidget(str_runtime_values_, r++, 1);
    auto* modes = new QGroupBox(QStringLiteral("modalità di presentazione della domanda"), page);
    modes->setObjectName(QStringLiteral("rb_RTQ"));
    auto* ml = new QHBoxLayout(modes);
    const QString max_text = QStringLiteral(" (max ") + QString::number(12) + QStringLiteral(")");
    const QString mode_texts[] = {QStringLiteral("testo"), QStringLiteral("single-select"),
                                  QStringLiteral("multi-select")};
    // The index is the stored question_mode: 0 for free text, 1 for a single choice and 2 for
    // several.
    for (int i = 0; i < 3; ++i) {
        rb_RTQ_[i] = radio(QStringLiteral("rb_RTQ_%1").arg(i), mode_texts[i] + max_text, modes);
        ml->addWidget(rb_RTQ_[i]);
    }
    grid->addWidget(modes, r++, 0, 1, 2);
    cbx_runtime_answer_in_valori_suggeriti_ = named(
        new TMyCheckBox(QStringLiteral("la risposta deve essere tra i valori suggeriti"), page),
        QStringLiteral("cbx_runtime_answer_in_valori_suggeriti"));
    grid->addWidget(cbx_runtime_answer_in_valori_suggeriti_, r++, 0, 1, 2);
    cbx_runtime_answer_can_be_blank_ =
        named(new TMyCheckBox(QStringLiteral("la risposta può essere blank"), page),
              QStringLiteral("cbx_runtime_answer_can_be_blank"));
    grid->addWidget(cbx_runtime_answer_can_be_blank_, r++, 0, 1, 2);
    str_runtime_blank_answer_ =
        named(new TMyEdit(page), QStringLiteral("str_runtime_blank_answer"));
    grid->addWidget(new QLabel(QStringLiteral("testo della risposta blank"), page), r, 0);
    grid->addWidget(str_runtime_blank_answer_, r++, 1);
    cbx_RTQ_select_all_answers_ =
        named(new TMyCheckBox(QStringLiteral("seleziona tutte le risp."), page),
              QStringLiteral("cbx_RTQ_select_all_answers"));
    grid->addWidget(cbx_RTQ_select_all_answers_, r++, 0, 1, 2);
    str_runtime_ask_if_ = named(new TMyEdit(page), QStringLiteral("str_runtime_ask_if"));
    grid->addWidget(new QLabel(QStringLiteral("domanda da porre se ..."), page), r, 0);
    grid->addWidget(str_runtime_ask_if_, r++, 1);
    str_runtime_format_ = named(new TMyEdit(page), QStringLiteral("str_runtime_format"));
    btn_help_mask_format_ = named(new TMyBitBtn(QStringLiteral("formato"), page),
                                  QStringLiteral("btn_help_mask_format"));
    grid->addWidget(new QLabel(QStringLiteral("formato risposta"), page), r, 0);
    grid->addWidget(str_runtime_format_, r, 1);
    grid->addWidget(btn_help_mask_format_, r++, 2);
    pages_->addTab(runtime_page_, QStringLiteral("runtime"));

    for (QCheckBox* b : {static_cast<QCheckBox*>(cbx_runtime_),
                         static_cast<QCheckBox*>(cbx_SQL_load_runtime_values_),
                         static_cast<QCheckBox*>(cbx_runtime_answer_can_be_blank_)})
        connect(b, &QCheckBox::toggled, this, [this] { update_enabling(); });
    // Picking the multiple choice also ticks that the answer must be a suggested one. While the
    // form is being filled this is skipped, so the stored tick is not overwritten just by opening
    // the dialog. The tick comes before the refresh, which then greys that box for modes 1 and 2.
    for (int i = 0; i < 3; ++i)
        connect(rb_RTQ_[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (!on)
                return;
            if (i == 2 && !showing_)
                cbx_runtime_answer_in_valori_suggeriti_->setChecked(true);
            update_enabling();
        });
    connect(btn_help_mask_format_, &QPushButton::clicked, this,
            [] { show_help_topic(QString::fromLatin1(help_topic_answer_format)); });
}

// The shortcuts belong to the dialog window and work whichever of its widgets has the focus. The
// runtime tab has no key of its own.
void Tlabels::install_keys() {
    auto key = [this](QKeySequence sequence, std::function<void()> action) {
        auto* s = new QShortcut(sequence, this);
        s->setContext(Qt::WindowShortcut);
        connect(s, &QShortcut::activated, this, std::move(action));
    };
    key(Qt::Key_F2, [this] { show_page(tab_object); });
    key(Qt::Key_F3, [this] { show_page(tab_format); });
    key(Qt::Key_F4, [this] { show_page(tab_number); });
    // The tab is switched before the focus is set, since the field lives on the first tab. For
    // literal texts, formulas and parameters the field is disabled and the key just shows the tab.
    key(Qt::Key_F5, [this] {
        show_page(tab_object);
        if (str_db_colonna_->isEnabled())
            str_db_colonna_->setFocus();
    });
    key(Qt::ALT | Qt::Key_F5, [this] {
        if (isMaximized())
            showNormal();
        else
            showMaximized();
    });
    // Unlike F5 and F11, this key does not change the tab; it does nothing unless the first one is
    // open.
    key(Qt::Key_F6, [this] {
        if (pages_->currentIndex() == tab_object)
            cb_show_->setFocus();
    });
    key(Qt::Key_F8, [this] { choose_font(); });
    key(Qt::Key_F9, [this] { ok(); });
    key(Qt::Key_F11, [this] {
        show_page(tab_object);
        str_print_if_->setFocus();
    });
    // Being enabled does not depend on which tab is open, so the key also works from the other
    // tabs as long as the number takes a symbol of its own.
    key(Qt::CTRL | Qt::Key_F12, [this] {
        if (str_simbolo_valuta_->isEnabled())
            btn_euro_->click();
    });
}

// Ignores a request for the runtime tab while it is hidden, so the form cannot be led to a page
// that does not apply to the object.
void Tlabels::show_page(int index) {
    if (index == tab_runtime && !pages_->isTabVisible(tab_runtime))
        return;
    pages_->setCurrentIndex(index);
}

// Copies values_ into the widgets. While showing_ is set, the handlers return early, so setting a
// value neither shows a message nor switches the kind. Two combo boxes are filled by appending
// without clearing, so it must run once per dialog.
void Tlabels::show_values() {
    showing_ = true;
    const text_object_values& v = values_;
    const Tglobale* g = globale_if_any();
    txt_nome_->setText(v.caption);
    rb_testo_->setChecked(v.text_kind == kind::testo);
    rb_var_->setChecked(v.text_kind == kind::variabile);
    rb_formula_->setChecked(v.text_kind == kind::formula);
    // Parameters and preprocessed SQL are offered in section 1. Elsewhere such an entry is added
    // just when the object already has that kind, so that opening the form does not lose it: an
    // object of section 2 stored as a parameter still finds "parametro" in its list.
    for (int k = 0; k < int(variable_kind_names().size()); ++k) {
        const bool section1_only =
            k == variable_kinds::parameter || k == variable_kinds::sql_preprocessed;
        if (!section1_only || object_.section == 1 || v.variable_kind == k)
            cb_tipovar_->addItem(variable_kind_names()[k]);
    }
    // Found by text, because skipped entries shift the rows. A kind outside the names gives an
    // empty text and no selection, which read_and_check later refuses.
    cb_tipovar_->setCurrentIndex(
        cb_tipovar_->findText(variable_kind_names().value(v.variable_kind)));
    str_db_colonna_->setText(v.column_text);
    str_formula_->setPlainText(v.formula);
    cbx_log_SQL_->setChecked(v.log_sql);
    rb_numero_->setChecked(v.value_type == value_types::number);
    rb_solo_testo_->setChecked(v.value_type != value_types::number);
    str_esempio_->setText(v.example_value);
    cbx_set_parm_runtime_->setChecked(v.assign_example_at_runtime);
    cbx_parm_runtime_SQL_->setChecked(v.parameter_is_sql);
    str_remarks_->setText(v.remarks);
    str_print_if_->setText(v.print_if);
    for (int rule : visibility_rules_offered(object_.section))
        cb_show_->addItem(visibility_rule_texts()[rule]);
    cb_show_->setCurrentIndex(cb_show_->findText(visibility_rule_texts().value(v.visibility_rule)));

    cbx_centrato_->setChecked(v.centred);
    cbx_multiline_->setChecked(v.multi_line);
    cb_suppress_blank_->setChecked(v.move_up_when_empty);
    rb_size_auto_->setChecked(v.auto_size);
    rb_size_fissa_->setChecked(!v.auto_size);
    i_size_cm_->setText(number_text(v.width_cm));
    // The width in characters needs a character pitch above 0. Without one the field stays empty,
    // and the width in centimetres remains the value on view.
    if (g && g->textmode_cpi > 0)
        i_size_chars_->setText(
            QString::number(videopixel2colonne(cm_to_screen_x(v.width_cm), g->textmode_cpi)));
    cb_nz_->setChecked(v.skip_zero);
    cbx_riduci_se_necessario_->setChecked(v.shrink_to_fit);
    // A stored size below 1 is shown as 1. A size that is not in the list, such as 13, leaves the
    // box without a selection, and read_and_check then keeps the stored 13.
    const int size_index =
        cb_minimum_auto_size_->findText(QString::number(std::max(1, v.min_font_size)));
    cb_minimum_auto_size_->setCurrentIndex(size_index);
    rb_case_[0]->setChecked(v.text_case == text_cases::lower);
    rb_case_[1]->setChecked(v.text_case == text_cases::as_is);
    rb_case_[2]->setChecked(v.text_case == text_cases::upper);
    rb_align_item_[0]->setChecked(v.alignment == text_alignment::left);
    rb_align_item_[1]->setChecked(v.alignment == text_alignment::centre);
    rb_align_item_[2]->setChecked(v.alignment == text_alignment::right);
    cbx_giustificato_->setChecked(v.justified);
    cbx_posizione_fissa_->setChecked(v.fixed_position);
    cbx_insert_if_multiline_->setChecked(v.push_down);
    cbx_footer_->setChecked(v.anchored_bottom);
    fl_interlinea_->setText(number_text(v.line_spacing));
    cbx_switch_fontstyle_->setChecked(v.font_commands);
    i_left_cm_->setText(number_text(v.left_cm));
    i_top_cm_->setText(number_text(v.top_cm));

    // The search ignores the case of letters. A currency object that is not among the candidates,
    // perhaps because it lies in another section, is added at the end, so pressing OK does not
    // drop the reference. An empty name ends on row 0.
    int currency = cb_valuta_->findText(v.currency_object, Qt::MatchFixedString);
    if (currency < 0 && !v.currency_object.isEmpty()) {
        cb_valuta_->addItem(v.currency_object);
        currency = cb_valuta_->count() - 1;
    }
    cb_valuta_->setCurrentIndex(std::max(0, currency));
    cbx_valuta_->setChecked(v.currency_symbol_shown);
    str_simbolo_valuta_->setText(v.currency_symbol);
    rb_simbolo_sinistra_->setChecked(v.symbol_before);
    rb_simbolo_destra_->setChecked(!v.symbol_before);
    cbx_valuta_breve_->setChecked(v.short_symbol);
    // Clamped because the value is used as an array index: a stored 7 selects button 3 and a
    // stored -1 selects button 0. Checking one button unchecks the others of its group.
    rb_formato_item_[std::clamp(v.number_format, 0, 3)]->setChecked(true);
    cbx_progressivo_->setChecked(v.running_total);
    // Looks up the row for the stored position, the reverse of rounding_position_of_index. A
    // position that is not in the table leaves the box on its first row, no rounding.
    for (int i = 0; i < int(std::size(rounding_positions)); ++i)
        if (rounding_positions[i] == v.rounding_position)
            cb_arrotondamento_->setCurrentIndex(i);
    rb_round_eccesso_->setChecked(v.rounding_mode == rounding::up);
    rb_round_difetto_->setChecked(v.rounding_mode == rounding::down);
    rb_round_nearest_->setChecked(v.rounding_mode == rounding::nearest);
    i_decimali_fissi_->setText(QString::number(v.fixed_decimals));
    i_zeri_->setText(QString::number(v.min_integer_digits));
    cb_round_valuta_->setCurrentIndex(std::clamp(v.currency_rounding, 0, 3));
    cb_round_valuta_min_->setCurrentIndex(std::clamp(v.currency_min_decimals, 0, 3));

    cbx_runtime_->setChecked(v.runtime_question);
    str_runtime_question_->setText(v.question_text);
    str_runtime_caption_->setText(v.question_title);
    cbx_SQL_load_runtime_values_->setChecked(v.suggestions_by_sql);
    str_runtime_answers_->set_text_by_program(v.suggested_answers);
    str_runtime_values_->set_text_by_program(v.answer_codes);
    // Fires the handler of the mode button, which leaves the tick for suggested answers alone
    // because showing_ is still set.
    rb_RTQ_[std::clamp(v.question_mode, 0, 2)]->setChecked(true);
    cbx_runtime_answer_in_valori_suggeriti_->setChecked(v.answer_must_be_suggested);
    cbx_runtime_answer_can_be_blank_->setChecked(v.blank_allowed);
    str_runtime_blank_answer_->setText(v.blank_answer_text);
    cbx_RTQ_select_all_answers_->setChecked(v.select_all_answers);
    str_runtime_ask_if_->setText(v.ask_if);
    str_runtime_format_->setText(v.answer_format);
    // From here on the handlers react. The refresh they skipped is made up by the constructor's
    // call to update_enabling.
    showing_ = false;
}

// Literal text is also the answer when none of the three buttons is checked, so the result is a
// valid kind in any case.
int Tlabels::chosen_kind() const {
    return rb_var_->isChecked()       ? kind::variabile
           : rb_formula_->isChecked() ? kind::formula
                                      : kind::testo;
}

// Goes through the text because the rows shift when entries are left out: without "parametro" and
// "SQL syntax pre-elaborato", "SQL syntax" stands in row 2 but its kind is 4. Without a selection
// the result is -1.
int Tlabels::chosen_variable_kind() const {
    return int(variable_kind_names().indexOf(cb_tipovar_->currentText()));
}

// A literal text does not count as a number, even if the number button is still checked from an
// earlier choice of kind.
bool Tlabels::is_number() const {
    return chosen_kind() != kind::testo && rb_numero_->isChecked();
}

// The tab must be visible too, so a tick left over from when the object was a parameter does not
// count after the kind has changed. update_enabling has to set the visibility before it asks.
bool Tlabels::runtime_question_on() const {
    return pages_->isTabVisible(tab_runtime) && cbx_runtime_->isChecked();
}

void Tlabels::kind_changed() {
    if (showing_)
        return;
    update_enabling();
}

// Automatic width and shrinking the font to fit a fixed width exclude each other. Choosing the
// automatic width takes the shrink option away and tells the user so; going back to a fixed width
// does not restore it.
void Tlabels::size_mode_changed() {
    if (showing_)
        return;
    if (rb_size_auto_->isChecked() && cbx_riduci_se_necessario_->isChecked()) {
        cbx_riduci_se_necessario_->setChecked(false);
        show_message(
            QStringLiteral(
                "E' stato necessario eliminare l'opzione di riduzione automatica del font"),
            caption_edit, mb::icon_information);
    }
    update_enabling();
}

// Rules 3 and 5 cannot be combined with moving the fields below upwards when the object is empty.
// The option is unticked with a message, and update_enabling keeps its box disabled while such a
// rule is selected.
void Tlabels::visibility_changed() {
    if (showing_)
        return;
    const int rule = visibility_rule_of_text(cb_show_->currentText());
    if ((rule == 3 || rule == 5) && cb_suppress_blank_->isChecked()) {
        cb_suppress_blank_->setChecked(false);
        show_message(
            QStringLiteral("E' stata disabilitata l'opzione ") + crlf + crlf + u'"' +
                cb_suppress_blank_->text() + u'"' + crlf + crlf +
                QStringLiteral("perchè incompatibile con la modalità di visualizzazione scelta"),
            caption_edit, mb::icon_information);
    }
    update_enabling();
}

// Derives the state of the whole form from what the widgets say now, so it can be called after any
// change and needs no history. Within it the order counts: kind first, then the runtime tab, then
// size and numbers, since later parts read boxes that earlier ones may have changed.
void Tlabels::update_enabling() {
    if (showing_)
        return;
    const Tglobale* g = globale_if_any();
    const bool textmode = g && g->textmode_report;
    // The kind and the variable kind drive most of what follows. A variable kind of -1, when
    // nothing is selected, counts as a database column here.
    const int k = chosen_kind();
    const bool variable = k == kind::variabile;
    const int vk = chosen_variable_kind();
    const bool parameter = variable && vk == variable_kinds::parameter;

    // Kind.
    lbl_nome_->setText(k == kind::testo ? QStringLiteral("testo") : QStringLiteral("nome"));
    lbl_tipovar_->setEnabled(variable);
    cb_tipovar_->setEnabled(variable);
    // A parameter has no column or SQL text behind it, so the F5 field is closed for it as well as
    // for texts and formulas.
    const bool column = variable && !parameter;
    lbl_db_colonna_->setText(QStringLiteral("F5 ") + cb_tipovar_->currentText());
    lbl_db_colonna_->setEnabled(column);
    str_db_colonna_->setEnabled(column);
    lbl_esempio_->setEnabled(k != kind::testo);
    str_esempio_->setEnabled(k != kind::testo);
    rb_solo_testo_->setEnabled(k != kind::testo);
    rb_numero_->setEnabled(k != kind::testo);
    cbx_log_SQL_->setVisible(variable &&
                             (vk == variable_kinds::sql || vk == variable_kinds::sql_preprocessed));

    // Runtime.
    pages_->setTabVisible(tab_runtime, parameter);
    // Reads the visibility that was set just before; asked any earlier it would answer for the
    // previous kind.
    const bool rt = runtime_question_on();
    // The red tab title shows from the other tabs that a question will be asked at run time.
    pages_->tabBar()->setTabTextColor(tab_runtime,
                                      rt ? QColor(Qt::red)
                                         : pages_->tabBar()->palette().color(QPalette::WindowText));
    for (QWidget* w : std::initializer_list<QWidget*>{
             str_runtime_question_, str_runtime_caption_, str_runtime_answers_, str_runtime_values_,
             cbx_runtime_answer_can_be_blank_, cbx_set_parm_runtime_})
        w->setEnabled(rt);
    // Needs both the question and the runtime assignment, because it qualifies the assigned value.
    // read_and_check uses the enabled state of this box when it decides whether the example must
    // be a number.
    cbx_parm_runtime_SQL_->setEnabled(rt && cbx_set_parm_runtime_->isChecked());
    // Mode 0 is also the result when none of the buttons is checked. The box for suggested answers
    // can be changed in mode 0 alone, and selecting all answers makes sense in mode 2 alone.
    const int mode = rb_RTQ_[2]->isChecked() ? 2 : rb_RTQ_[1]->isChecked() ? 1 : 0;
    cbx_runtime_answer_in_valori_suggeriti_->setEnabled(mode == 0);
    cbx_RTQ_select_all_answers_->setEnabled(mode == 2);
    str_runtime_blank_answer_->setEnabled(rt && cbx_runtime_answer_can_be_blank_->isChecked());
    // The same two memos hold either the lists themselves or the SQL statements that fetch them,
    // so their captions change with the box.
    const bool by_sql = cbx_SQL_load_runtime_values_->isChecked();
    lbl_runtime_answers_->setText(by_sql ? QStringLiteral(" istruz SQL selezione risposte")
                                         : QStringLiteral(" risposte suggerite"));
    lbl_runtime_values_->setText(by_sql ? QStringLiteral(" istruz SQL selezione codici")
                                        : QStringLiteral(" codici di risposta"));

    // Size.
    const bool fixed = !rb_size_auto_->isChecked();
    // Breaking into lines needs a fixed width to break at and a value that is text, so it is
    // closed for literal texts, numbers and automatic width.
    const bool multi = k != kind::testo && !rb_numero_->isChecked() && fixed;
    cbx_multiline_->setEnabled(multi);
    // Unticking fires toggled and so calls this method again from within. The inner call finds the
    // box already clear, changes nothing more and returns, so the nesting ends there. The two
    // widgets below must come after this, as they read the tick.
    if (!multi)
        cbx_multiline_->setChecked(false);
    cbx_insert_if_multiline_->setEnabled(cbx_multiline_->isChecked());
    fl_interlinea_->setEnabled(cbx_multiline_->isEnabled() && cbx_multiline_->isChecked());
    cbx_riduci_se_necessario_->setEnabled(fixed);
    cb_minimum_auto_size_->setEnabled(fixed && cbx_riduci_se_necessario_->isChecked());
    // Just one of the two width fields is open: characters in a text-mode report, centimetres
    // otherwise. read_and_check reads the same one.
    i_size_cm_->setEnabled(fixed && !textmode);
    i_size_chars_->setEnabled(fixed && textmode);
    rb_align_->setEnabled(fixed);
    cbx_giustificato_->setEnabled(fixed);
    cbx_footer_->setEnabled(object_.section == 1);
    const int rule = visibility_rule_of_text(cb_show_->currentText());
    cb_suppress_blank_->setEnabled(rule != 3 && rule != 5);

    // Numbers.
    const bool number = is_number();
    // With a currency object chosen, that object governs the format, so the number's own rounding,
    // separators and symbol fields are closed. plain_number is the opposite case, a number that
    // carries its own format.
    const bool has_currency = !cb_valuta_->currentText().isEmpty();
    cb_valuta_->setEnabled(number);
    cbx_progressivo_->setEnabled(number);
    cbx_valuta_->setEnabled(number);
    cb_nz_->setEnabled(number);
    cbx_valuta_breve_->setVisible(number && has_currency);
    cbx_valuta_breve_->setEnabled(cbx_valuta_->isChecked());
    const bool plain_number = number && !has_currency;
    // Matches the order in which build_number_page added the pages: 0 for the number's own
    // rounding, 1 for the currency rounding.
    rounding_pages_->setCurrentIndex(has_currency ? 1 : 0);
    rounding_pages_->setEnabled(plain_number || (number && has_currency));
    cb_arrotondamento_->setEnabled(plain_number);
    for (QWidget* w :
         std::initializer_list<QWidget*>{rb_round_eccesso_, rb_round_difetto_, rb_round_nearest_,
                                         stampa_almeno_, rb_formato_numero_})
        w->setEnabled(plain_number);
    // A symbol of its own needs a plain number and the ticked box. The euro button shares this
    // flag with the symbol field, which is why Ctrl+F12 may test the field instead.
    const bool symbol = plain_number && cbx_valuta_->isChecked();
    str_simbolo_valuta_->setEnabled(symbol);
    rb_posizione_simbolo_valuta_->setEnabled(symbol);
    btn_euro_->setEnabled(symbol);
    btn_lire_->setEnabled(symbol);
    charcase_->setEnabled(!plain_number);
    // The minimum number of digits can be set just for the two formats without a thousands
    // separator, entries 0 and 1.
    i_zeri_->setEnabled(plain_number &&
                        (rb_formato_item_[0]->isChecked() || rb_formato_item_[1]->isChecked()));
}

// The new font goes into values_, not into the object: ok() carries it along in its copy, and
// Annulla forgets it. read_and_check already measures the text with it when it limits the vertical
// position.
void Tlabels::choose_font() {
    QFontDialog dialog(values_.font, this);
    dialog.setObjectName(QStringLiteral("font_dialog"));
    dialog.setWindowTitle(QStringLiteral("Carattere"));
    // The dialog offers only the installed families, so a missing font cannot be chosen.
    dialog.setOption(QFontDialog::DontUseNativeDialog);
    if (exec_dialog(dialog) != QDialog::Accepted)
        return;
    values_.font = dialog.currentFont();
}

// Moves the form into v and returns false at the first problem, with v half filled, so it must be
// given a copy. Some questions let the user go on in spite of a doubt. It also sets two fields of
// the live object for a moment and puts each back before it can return.
bool Tlabels::read_and_check(text_object_values& v) {
    const Tglobale* g = globale_if_any();
    const int k = chosen_kind();
    v.text_kind = k;
    // A literal text keeps the value type the object had, so the information is still there if the
    // kind is changed back later. number is therefore worked out from both kind and type.
    v.value_type = k == kind::testo          ? values_.value_type
                   : rb_numero_->isChecked() ? value_types::number
                                             : value_types::text;
    const bool number = k != kind::testo && v.value_type == value_types::number;

    // The name.
    const QString text = trim_blanks(txt_nome_->text());
    // The trimmed text also goes back into the field, so the user sees the name that is being
    // judged.
    txt_nome_->setText(text);
    if (text.isEmpty()) {
        show_message(
            k == kind::testo
                ? QStringLiteral("E' necessario che ogni oggetto di testo contenga del testo")
                : QStringLiteral("E' necessario che ogni oggetto abbia un nome"),
            caption_edit, mb::icon_error);
        return false;
    }
    v.caption = text;

    // Suggested answers against their codes.
    const bool rt = runtime_question_on();
    // Codes belong to answers line by line. Three answers with no codes pass, three answers with
    // two codes do not, and codes without answers are refused in any case. With SQL the memos hold
    // statements, whose line counts need not match.
    if (rt) {
        const int a = non_blank_lines(str_runtime_answers_->toPlainText());
        const int c = non_blank_lines(str_runtime_values_->toPlainText());
        if ((c > 0 && a == 0) ||
            (c > 0 && a > 0 && c != a && !cbx_SQL_load_runtime_values_->isChecked())) {
            show_message(QStringLiteral("I codici di risposta devono essere di numerosità pari "
                                        "alle risposte suggerite"),
                         caption_edit, mb::icon_error);
            return false;
        }
    }

    // Name rules (kind as chosen now); uniqueness is told after the print-if check.
    const int kind_before = object_.text_kind;
    // name_problem looks at the object, so the kind chosen in the form is put there for the length
    // of the call. It is restored on the line after the call, before any return, so a refused form
    // leaves the kind unchanged.
    object_.text_kind = k;
    const QString problem = objects_manager().name_problem(object_, text);
    object_.text_kind = kind_before;
    // A duplicate name is recognised by the beginning of the message. If that wording changes in
    // name_problem, the duplicate is reported together with the other name problems, before the
    // print condition is checked.
    const bool not_unique =
        problem.startsWith(QStringLiteral("Il nome di questo oggetto non è univoco"));
    if (!problem.isEmpty() && !not_unique) {
        show_message(problem, caption_edit, mb::icon_error);
        return false;
    }

    v.print_if = str_print_if_->text();
    if (!objects_manager().check_print_if(v.print_if))
        return false;

    // The postponed message about a duplicate name; other name problems have already ended the
    // check above.
    if (not_unique) {
        show_message(problem, caption_edit, mb::icon_error);
        return false;
    }

    v.example_value = str_esempio_->text();
    // The example of a number should be a number itself, unless the parameter is SQL. The enabled
    // state of that box is tested too, because a tick may remain in a box that no longer applies.
    if (number && !read_typed_number(v.example_value) &&
        !(cbx_parm_runtime_SQL_->isEnabled() && cbx_parm_runtime_SQL_->isChecked())) {
        const int answer = show_message(
            QStringLiteral("Il valore di esempio dovrebbe essere un numero.\r\nVuoi modificarlo?"),
            caption_edit, mb::yes_no_cancel | mb::icon_question);
        // Yes goes back to the field. No and cancel both continue, and the example is stored as
        // typed.
        if (answer == answer::yes) {
            show_page(tab_object);
            str_esempio_->setFocus();
            return false;
        }
    }

    v.formula = trim_memo(str_formula_->toPlainText());
    v.remarks = str_remarks_->text();
    v.column_text = str_db_colonna_->text();
    v.currency_object = cb_valuta_->currentText();
    // A box without a selection returns -1, which is raised to 0 so that the stored number is a
    // valid row.
    v.currency_rounding = std::max(0, cb_round_valuta_->currentIndex());
    v.currency_min_decimals = std::max(0, cb_round_valuta_min_->currentIndex());
    v.short_symbol = cbx_valuta_breve_->isChecked();

    const int vk = chosen_variable_kind();
    // Runs for texts and formulas too, since the variable kind is stored with the object whatever
    // its kind.
    if (vk < 0) {
        show_message(QStringLiteral("Specifica il tipo di variabile"), caption_edit,
                     mb::icon_error);
        return false;
    }
    v.variable_kind = vk;

    // Compares the text with the chosen variable kind and asks when they do not seem to fit. Yes
    // means that the user agrees and returns to the form; any other answer accepts the text as it
    // is.
    if (k == kind::variabile) {
        const bool sql_kind = vk == variable_kinds::sql || vk == variable_kinds::sql_preprocessed;
        const QString column = v.column_text;
        const QString trimmed = column.trimmed();
        // The text looks like a query, but the kind is not one of the two SQL kinds: "select a
        // from b" entered as a database column raises the question, as case is ignored.
        if (trimmed.startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive) && !sql_kind) {
            if (show_message(column + crlf + crlf + QStringLiteral("A me sembra tanto una <") +
                                 QStringLiteral("SQL syntax") +
                                 QStringLiteral(">, tu che ne dici?"),
                             caption_edit, mb::yes_no_cancel | mb::icon_question) == answer::yes)
                return false;
        } else if (sql_kind && !trimmed.startsWith(QStringLiteral("SELECT"), Qt::CaseInsensitive) &&
                   !trimmed.startsWith(u'$')) {
            // The reverse case: an SQL kind whose text does not begin with SELECT. A text that
            // starts with a dollar sign passes without a question.
            if (show_message(
                    column + crlf + crlf +
                        QStringLiteral("L'istruzione caricata a me sembra tutto fuorchè una <") +
                        QStringLiteral("SQL syntax") + QStringLiteral(">, concordi?"),
                    caption_edit, mb::yes_no_cancel | mb::icon_question) == answer::yes)
                return false;
        }
    }

    v.skip_zero = cb_nz_->isChecked();
    // The rounding fields are read for numbers alone. For other objects v keeps what it was copied
    // with, so a leftover entry in a disabled field cannot block the form.
    if (number) {
        v.rounding_position = rounding_position_of_index(cb_arrotondamento_->currentIndex());
        // Both counts are checked against the bounds 0 and 9; the caption tells check_integer
        // which field it is dealing with.
        const auto decimals =
            check_integer(i_decimali_fissi_->text(), 0, QStringLiteral("cifre decimali fisse"), 9);
        if (!decimals)
            return false;
        v.fixed_decimals = *decimals;
        const auto digits = check_integer(i_zeri_->text(), 0,
                                          QStringLiteral("cifre (alla sinistra della virgola)"), 9);
        if (!digits)
            return false;
        v.min_integer_digits = *digits;
    }

    if (k == kind::formula) {
        // The evaluator reads the object's value type; the one chosen here counts.
        const int type_before = object_.value_type;
        object_.value_type = v.value_type;
        // The formula is prepared for the object's section and then evaluated in check mode, to
        // find errors before the form is accepted.
        const QString prepared = prepare_formula(v.formula, object_.section);
        const formula_result result =
            evaluate_formula(prepared, position_, formula_type::any, formula_mode::check);
        // Restored before the result is looked at, so the object has its old type again whether
        // the formula is accepted or not.
        object_.value_type = type_before;
        if (!result.ok) {
            show_message(result.message, caption_edit, mb::icon_error);
            return false;
        }
    }

    v.auto_size = rb_size_auto_->isChecked();

    // The spacing is open just while breaking into lines is possible and ticked. Otherwise the
    // field is not read and the stored spacing stays.
    if (fl_interlinea_->isEnabled()) {
        const auto spacing =
            check_real(fl_interlinea_->text(), QStringLiteral("interlinea"), 10, 0);
        if (!spacing)
            return false;
        v.line_spacing = *spacing;
    }
    // With automatic width neither field is read, and the width stored so far stays in v.
    if (!v.auto_size) {
        if (g && g->textmode_report) {
            const auto chars = check_integer(i_size_chars_->text(), 1,
                                             QStringLiteral("dimensione in caratteri"), 254);
            if (!chars)
                return false;
            // Characters become screen pixels by way of the character width at the report's pitch,
            // and then centimetres: if a character is 8 pixels wide, 20 characters make 160
            // pixels, which screen_x_to_cm converts. This branch therefore needs the textmode_cpi
            // of g, which the condition above has found to exist.
            const double w = misure_round(*chars * textmode_screen_char_width(g->textmode_cpi));
            v.width_cm = screen_x_to_cm(w);
        } else {
            const auto w =
                check_real(i_size_cm_->text(), QStringLiteral("dimensione orizzontale"), 40, 0.1);
            if (!w)
                return false;
            v.width_cm = *w;
        }
    }
    const auto left =
        check_real(i_left_cm_->text(), QStringLiteral("posizione orizzontale"), 40, 0);
    if (!left)
        return false;
    v.left_cm = *left;
    // The lowest allowed top leaves room for one line of the chosen font inside the section: with
    // a section of 5 cm and a line height of 0.5 cm the limit is 4.51. The extra 0.01 lets through
    // a position that lies exactly at the edge and was rounded up to two decimals for display.
    const cl_sezione* section = current_page().section_or_null(object_.section);
    const double height_cm = screen_y_to_cm(QFontMetrics(v.font, &design_device()).height());
    const double top_max = (section ? section->group_height : 0) - height_cm + 0.01;
    const auto top =
        check_real(i_top_cm_->text(), QStringLiteral("posizione verticale"), top_max, 0);
    if (!top)
        return false;
    v.top_cm = *top;

    v.alignment = rb_align_item_[1]->isChecked()   ? text_alignment::centre
                  : rb_align_item_[2]->isChecked() ? text_alignment::right
                                                   : text_alignment::left;
    v.justified = cbx_giustificato_->isChecked();
    v.visibility_rule = visibility_rule_of_text(cb_show_->currentText());
    v.text_case = rb_case_[0]->isChecked()   ? text_cases::lower
                  : rb_case_[2]->isChecked() ? text_cases::upper
                                             : text_cases::as_is;
    // Takes the index of the checked button. If none is checked, v keeps the format it was copied
    // with.
    for (int i = 0; i < 4; ++i)
        if (rb_formato_item_[i]->isChecked())
            v.number_format = i;
    v.currency_symbol = str_simbolo_valuta_->text().trimmed().left(4);
    // The symbol is marked as shown just when there is one to show, either typed here or coming
    // from the currency object. A ticked box with both empty is stored as off.
    v.currency_symbol_shown =
        cbx_valuta_->isChecked() && (!v.currency_symbol.isEmpty() || !v.currency_object.isEmpty());
    v.symbol_before = rb_simbolo_sinistra_->isChecked();
    v.centred = cbx_centrato_->isChecked();
    v.font_commands = cbx_switch_fontstyle_->isChecked();
    v.multi_line = cbx_multiline_->isChecked();
    v.fixed_position = cbx_posizione_fissa_->isChecked();
    v.anchored_bottom = cbx_footer_->isChecked();
    v.shrink_to_fit = cbx_riduci_se_necessario_->isChecked();
    // When the box has no selection its text is empty and toInt fails, so a stored size that is
    // missing from the list survives the edit.
    bool size_ok = false;
    const int size = cb_minimum_auto_size_->currentText().toInt(&size_ok);
    if (size_ok)
        v.min_font_size = size;
    v.move_up_when_empty = cb_suppress_blank_->isChecked();
    // Takes the value worked out earlier, which includes the visibility of the runtime tab, so an
    // object that is no longer a parameter is stored without a question.
    v.runtime_question = rt;
    v.assign_example_at_runtime = cbx_set_parm_runtime_->isChecked();
    v.parameter_is_sql = cbx_parm_runtime_SQL_->isChecked();
    v.log_sql = cbx_log_SQL_->isChecked();
    v.question_text = trim_memo(str_runtime_question_->text());
    v.question_title = str_runtime_caption_->text();
    v.ask_if = str_runtime_ask_if_->text();
    v.answer_format = str_runtime_format_->text();

    // Any condition that is not blank is checked, even when the question is switched off, because
    // it is stored in either case. The message has its own title, as the field is on another tab.
    const QString ask_if = v.ask_if.trimmed();
    if (!ask_if.isEmpty()) {
        const condition_result result = evaluate_condition(ask_if, formula_mode::check);
        if (!result.ok) {
            show_message(result.message, QStringLiteral("Domanda a runtime se ..."),
                         mb::icon_error);
            return false;
        }
    }
    // A notice, not a refusal: the check goes on and the form can be accepted without the text of
    // the question.
    if (rt && v.question_text.isEmpty())
        show_message(QStringLiteral("Domanda runtime non indicata"), caption_edit,
                     mb::icon_information);

    v.blank_allowed = cbx_runtime_answer_can_be_blank_->isChecked();
    v.answer_must_be_suggested = cbx_runtime_answer_in_valori_suggeriti_->isChecked();
    v.suggested_answers = str_runtime_answers_->toPlainText();
    v.answer_codes = str_runtime_values_->toPlainText();
    v.blank_answer_text = str_runtime_blank_answer_->text();
    // The same mapping from buttons to mode that update_enabling uses, with 0 as the fallback.
    v.question_mode = rb_RTQ_[2]->isChecked() ? 2 : rb_RTQ_[1]->isChecked() ? 1 : 0;
    v.suggestions_by_sql = cbx_SQL_load_runtime_values_->isChecked();
    v.select_all_answers = cbx_RTQ_select_all_answers_->isChecked();
    v.push_down = cbx_insert_if_multiline_->isChecked();
    // Nearest is the fallback when neither of the other two buttons is checked, so a valid mode is
    // stored.
    v.rounding_mode = rb_round_eccesso_->isChecked()   ? rounding::up
                      : rb_round_difetto_->isChecked() ? rounding::down
                                                       : rounding::nearest;
    v.running_total = cbx_progressivo_->isChecked();
    return true;
}

// Applies the form. The focused control must finish first, because F9 does not move the focus out
// of the field being typed in. The object changes after the last check has passed, and the work is
// done on a copy so that values_ stays valid if the user has to correct something.
void Tlabels::ok() {
    if (!leave_focused_control(this))
        return;
    text_object_values v = values_;
    if (!read_and_check(v))
        return;
    mark_report_modified();
    // The kind is set before the name, so that rename finds the object with its new kind. The
    // caption is still the old one at that point, which the comparison below needs; write_to
    // follows and transfers the rest of the form. The comparison respects case, so a change from
    // "Tot" to "TOT" also calls rename.
    object_.text_kind = v.text_kind;
    if (v.caption != object_.caption)
        objects_manager().rename(object_, v.caption);
    v.write_to(object_);
    // Lets values_ match what was written, for use after the dialog has closed.
    values_ = v;
    accept();
}

} // namespace morv
