/*
 * Turns a text, variable or formula into the string to print, and fits the object's box to its
 * font in the designer. compute_value gets the raw text once and set_value passes it to format,
 * which leaves the final string in printable and its number in numeric. The marker not_computed in
 * numeric means there is no number, and numeric_source remembers which string the number belongs
 * to. For a new record reset_value has to come first, or the cached text is returned.
 */
#include "label_obj.h"

#include "currency_port.h"
#include "formula_port.h"
#include "number_format.h"
#include "objects_manager.h"
#include "print_units.h"

#include "model/globale.h"
#include "model/misure.h"
#include "support/error_messages.h"
#include "support/interaction.h"

#include <QFontMetricsF>

#include <cmath>

namespace morv {

namespace {

const QString crlf = QStringLiteral("\r\n");

bool is_marker(double v) {
    return std::fabs(v - label_obj::not_computed) < 1e-12;
}

bool text_only_report() {
    const Tglobale* g = globale_if_any();
    return g && g->textmode_report;
}

} // namespace

label_obj::label_obj(int kind_, int section_) : objs_type(section_), text_kind(kind_) {
    shown_font_colour = font_colour;
}

void label_obj::apply_section_font(const QFont& f) {
    font = f;
    refresh_height();
}

bool label_obj::numeric_is_computed() const {
    return !is_marker(numeric);
}

// printable keeps its old text, but the next compute_value works afresh. clear_value does the
// reverse with the data: it empties the text and leaves numeric alone.
void label_obj::reset_value() {
    computed = false;
    numeric = not_computed;
}

void label_obj::clear_value() {
    computed = false;
    printable.clear();
}

void label_obj::set_value(const QString& text) {
    printable = text;
    // format reads the raw text from printable and overwrites it with the formatted one.
    format();
    computed = true;
}

QString label_obj::compute_value() {
    if (!computed) {
        if (text_kind == kind::testo) {
            set_value(caption);
        } else if (text_kind == kind::variabile) {
            // Other variable kinds get no value here: they return what printable already holds and
            // stay uncomputed.
            if (variable_kind == variable_kinds::parameter ||
                variable_kind == variable_kinds::sql_preprocessed)
                set_value(example_value);
        } else if (text_kind == kind::formula) {
            const QString text = prepare_formula(formula, section);
            // The list position lets the engine round a numeric result with this object's own
            // rounding.
            const int position = objects_manager().index_of_record(this);
            const formula_result r =
                evaluate_formula(text, position, formula_type::any, formula_mode::evaluation);
            if (!r.ok) {
                show_message(r.message, QStringLiteral("Oggetto <") + caption + QStringLiteral(">"),
                             mb::icon_error);
                abandon();
            }
            set_value(remove_escape_marks(r.value));
        }
    }
    // After reset_value a variable can still hold its text without a number; formatting it here
    // supplies the number for numeric_value.
    if ((text_kind == kind::variabile || text_kind == kind::formula) &&
        value_type == value_types::number && is_marker(numeric))
        format();
    return printable;
}

// Does not compute on demand: an object not yet processed, or whose text is no number, gives a
// message and 0.
double label_obj::numeric_value() {
    if (is_marker(numeric)) {
        show_message(QStringLiteral("Oggetto: ") + caption + crlf + crlf +
                         QStringLiteral("L'oggetto è stato referenziato ma non è stato ancora "
                                        "calcolato.") +
                         crlf + crlf +
                         QStringLiteral("Prova a spostarlo verso l'alto nella scaletta della "
                                        "precedenza di elaborazione"),
                     application_title(), mb::icon_information);
        return 0;
    }
    return numeric;
}

QString label_obj::format() {
    if (text_kind == kind::testo || value_type != value_types::number) {
        // A text value has no number, so a number left from before must not be found by
        // numeric_value.
        numeric = not_computed;
        return printable;
    }
    const QString raw = printable;
    // The text is this object's own output, so it is not parsed and rounded again. With a currency
    // object the work is repeated, because the currency may have changed since.
    if (currency_object.isEmpty() && !is_marker(numeric) && numeric_source == raw)
        return printable;

    int position = rounding_position;
    int mode = rounding_mode;
    int min_decimals_rule = 0;
    const currency* money = nullptr;
    if (!currency_object.isEmpty()) {
        QString code;
        if (currency_table* table = installed_currency_table())
            table->load();
        if (objs_type* source = objects_manager().find_by_name(currency_object, any_kind, true))
            if (label_obj* text = source->as_label()) {
                // The currency code may differ from record to record, so its text object is
                // computed anew before the lookup.
                text->reset_value();
                code = text->compute_value();
            }
        if (const currency_table* table = installed_currency_table())
            money = table->find(code.left(4));
        if (!money) {
            show_message(QStringLiteral("oggetto: ") + caption + crlf + crlf +
                             QStringLiteral("Impossibile trovare le impostazioni per la valuta"),
                         application_title(), mb::icon_error);
            abandon();
        }
        // The currency's rules replace the object's own rounding position and mode.
        position = currency_rule::of_code(currency_rounding);
        min_decimals_rule = currency_rule::of_code(currency_min_decimals);
        mode = rounding::nearest;
    }

    double number = 0;
    // For text formatted earlier the stored number is used, since separators or a currency symbol
    // in the text could be misread.
    if (!is_marker(numeric) && numeric_source == raw) {
        number = numeric;
    } else if (!read_number(raw, number)) {
        // Text that is not a number is printed as it stands, without a number behind it.
        numeric = not_computed;
        numeric_source = raw;
        return printable;
    }
    if (position != rounding::none)
        number = money ? money->round(position, number) : round_to_position(number, position, mode);
    numeric = number;

    QString text;
    // Tested after rounding, so 0.004 rounded to two decimals prints as blank, while numeric keeps
    // the 0 for formulas.
    if (skip_zero && std::fabs(number) < 1e-10) {
        text.clear();
    } else if (money) {
        if (!currency_symbol_shown)
            text = money->format(min_decimals_rule, number);
        else if (short_symbol)
            text = money->format_with_short_symbol(min_decimals_rule, number);
        else
            text = money->format_with_symbol(min_decimals_rule, number);
    } else {
        // A negative rounding position counts decimals: -2 gives 2, while a position of 3 gives 0.
        const int decimals = std::max(-rounding_position, 0);
        text = format_number(number, number_format, min_integer_digits, decimals, fixed_decimals);
        if (currency_symbol_shown)
            text = symbol_before ? currency_symbol + QLatin1Char(' ') + text
                                 : text + QLatin1Char(' ') + currency_symbol;
    }
    printable = text;
    numeric_source = text;
    return printable;
}

void label_obj::set_visibility_rule(int rule) {
    objs_type::set_visibility_rule(rule);
    shown_font_colour = rule == 1 ? colour_silver : font_colour;
}

void label_obj::show_selected(bool on) {
    // The colour swap below undoes itself when repeated, so a call that changes nothing must leave
    // here.
    if (on == common.selected)
        return;
    const int area = objects_manager().section_panel_width();
    if (on && area > 0 && width() >= area) {
        show_message(QStringLiteral("Oggetto troppo grande per l'attuale formato di "
                                    "visualizzazione.") +
                         crlf + crlf +
                         QStringLiteral("Lo riduco alla massima dimensione accettabile."),
                     application_title(), mb::icon_information);
        // Automatic sizing has to be on, because apply_auto_size does nothing without it. The font
        // then loses one point at a time until the caption fits or the size is down to 1; both
        // changes stay after deselection.
        auto_size = true;
        set_left(1);
        apply_auto_size();
        while (width() >= area && font.pointSizeF() > 1) {
            font.setPointSizeF(font.pointSizeF() - 1);
            apply_auto_size();
        }
    }
    std::swap(background_colour, shown_font_colour);
    transparent = !on;
    common.selected = on;
}

int label_obj::snap_left(int l) const {
    // The halving rounds down for negative values too: an object 5 wider than the panel goes to
    // -3, where plain division would give -2.
    if (centred) {
        const int area = objects_manager().section_panel_width();
        const int diff = area - width();
        l = diff >= 0 ? diff / 2 : -((-diff + 1) / 2);
    }
    const Tglobale* g = globale_if_any();
    // Comes after centring, so in a text-mode report a centred object still lands on a character
    // column.
    if (g && g->textmode_report && g->textmode_cpi > 0) {
        const int columns = videopixel2colonne(l, g->textmode_cpi);
        l = int(misure_round(columns * textmode_screen_char_width(g->textmode_cpi)));
    }
    return l;
}

int label_obj::snap_top(int t) const {
    const Tglobale* g = globale_if_any();
    if (!g || !g->use_griglia || g->griglia <= 1)
        return t;
    const int step = g->griglia;
    const int ascent = int(std::lround(QFontMetricsF(font, &design_device()).ascent()));
    // Puts the baseline, not the top, on the next grid line at or below it: step 8, top 10 and
    // ascent 12 give 22, then 24, so the top becomes 12. A baseline already on 24 stays there.
    int b = ((t + ascent - 1) / step + 1) * step;
    if (b - ascent < 0)
        b += step;
    // b + height - ascent is the object's bottom edge; when it passes the panel, the baseline goes
    // up one grid line.
    if (b + height() - ascent > objects_manager().section_panel_height(section))
        b -= step;
    return b - ascent;
}

void label_obj::refresh_height() {
    if (auto_size) {
        apply_auto_size();
        return;
    }
    // Without automatic sizing a new font changes the height alone; the width stays as set.
    set_height(QFontMetrics(font, &design_device()).height());
}

void label_obj::apply_auto_size() {
    if (!auto_size)
        return;
    const QFontMetricsF metrics(font, &design_device());
    // Rounded up so that the last character is not cut, and at least 1 so that an empty caption
    // keeps a width.
    const int w = std::max(1, int(std::ceil(metrics.horizontalAdvance(caption))));
    set_bounds(left(), top(), w, QFontMetrics(font, &design_device()).height());
}

QFont label_obj::print_font() const {
    // A text-only report prints with the one report-wide font, whatever font the object has.
    if (text_only_report())
        return globale().textmode_font;
    return font;
}

} // namespace morv
