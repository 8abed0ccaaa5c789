// The object options of MRV_set_obj_option and MRV_get_obj_option.

#include "job_settings.h"
#include "runtime_job.h"
#include "runtime_session.h"
#include "status_stack.h"

#include "model/globale.h"
#include "model/misure.h"
#include "objects/bmp_obj.h"
#include "objects/label_obj.h"
#include "objects/objects_manager.h"
#include "support/cp1252.h"
#include "support/debug_log.h"
#include "support/error_messages.h"
#include "support/errors.h"

#include <cmath>
#include <cstring>

namespace morv::rt {

namespace {

namespace option {
inline constexpr int make_variable = 1000;
inline constexpr int visibility = 1001;
inline constexpr int column = 1002;
inline constexpr int formula = 1003;
inline constexpr int formula_length = 1004;
inline constexpr int image_file = 1101;
inline constexpr int left = 1201;
inline constexpr int top = 1202;
inline constexpr int width = 1203;
inline constexpr int height = 1204;
inline constexpr int auto_size = 1211;
} // namespace option

// Longest column text handed to the host, in characters without the final zero, so a host buffer
// must hold one byte more than this.
constexpr qsizetype max_column_length = 1024;

// Thrown for a code that does not suit the object's kind.
Error not_applicable() {
    return Error(QStringLiteral("L'opzione non è applicabile al tipo di oggetto"));
}

Error not_an_option(const QString& name) {
    return Error(QStringLiteral("Opzione non valida per l'oggetto <") + name + QStringLiteral(">"));
}

// Checks the kind before handing out the label, so a text option used on another kind of object
// ends as an error and changes nothing.
label_obj& text_object(objs_type& o) {
    if (!o.is_text())
        throw not_applicable();
    return o.label();
}

// Narrower than text_object: the object must currently be a formula, either from the report or
// because setting option::formula turned it into one.
label_obj& formula_object(objs_type& o) {
    if (o.kind_code() != kind::formula)
        throw not_applicable();
    return o.label();
}

// Variable types by the value the host gives: 3 and 4 are exchanged.
int variable_kind_of(std::intptr_t value) {
    switch (value) {
    case 0:
        return variable_kinds::database_column;
    case 1:
        return variable_kinds::parameter;
    case 2:
        return variable_kinds::sql_group;
    case 3:
        return variable_kinds::sql;
    case 4:
        return variable_kinds::sql_preprocessed;
    default:
        throw Error(QStringLiteral("Parametro non valido"));
    }
}

// Hosts give whole millimetres while the screen conversions take centimetres: 25 becomes 2.5 cm
// before it is turned into pixels.
int mm_to_x(std::intptr_t mm) {
    return cm_to_screen_x(static_cast<double>(mm) / 10.0);
}
int mm_to_y(std::intptr_t mm) {
    return cm_to_screen_y(static_cast<double>(mm) / 10.0);
}
// Rounds to the nearest millimetre, so 2.54 cm gives 25. Because pixels and millimetres are both
// whole numbers, a value that is set and read back may differ slightly.
std::intptr_t x_to_mm(int pixels) {
    return std::lround(screen_x_to_cm(pixels) * 10.0);
}
std::intptr_t y_to_mm(int pixels) {
    return std::lround(screen_y_to_cm(pixels) * 10.0);
}

// Applies one option to an object already found. Errors are thrown and become the job's last error
// in set_obj_option. Numbers arrive in value itself, texts as an address read through text_at.
void set_object_option(objs_type& o, const QString& name, int code, std::intptr_t value) {
    switch (code) {
    case option::make_variable:
        if (o.is_text()) {
            label_obj& text = o.label();
            // A value outside 0 to 4 throws here, before text_kind is touched, so a rejected call
            // leaves the object as it was. An object that is not text is passed over without an
            // error.
            text.variable_kind = variable_kind_of(value);
            text.text_kind = kind::variabile;
        }
        return;
    case option::visibility:
        // Puts the shown colour back to the label's own font colour before the new rule is stored,
        // so no colour left from earlier stays in effect.
        if (label_obj* text = o.as_label())
            text->shown_font_colour = text->font_colour;
        o.set_visibility_rule(static_cast<int>(value));
        return;
    case option::column:
        text_object(o).column_text = text_at(value);
        return;
    case option::formula: {
        // Any text object may receive a formula and becomes one by it; from then on formula_object
        // accepts it and the formula can be read back.
        label_obj& text = text_object(o);
        text.formula = text_at(value);
        text.text_kind = kind::formula;
        return;
    }
    case option::formula_length:
        // Called only for its kind check: an object that is not a formula gets the "not
        // applicable" error, a formula gets the read-only one.
        formula_object(o);
        throw Error(QStringLiteral("MRV_OPT_OBJ_GET_LENGTH_FORMULA: parametro di sola lettura"));
    case option::image_file: {
        if (!o.is_image())
            throw not_applicable();
        const QString file = text_at(value);
        trace(QStringLiteral("set image file:") + file, QStringLiteral("set obj option"));
        bmp_obj& image = o.bitmap();
        // An empty name removes the picture and counts as success; only a named file that cannot
        // be loaded is an error.
        if (file.isEmpty()) {
            image.picture = QImage();
            return;
        }
        if (!image.load_dynamic_picture(file))
            throw Error(QStringLiteral("Errore durante il caricamento di ") + file);
        return;
    }
    case option::left:
        o.set_left(mm_to_x(value));
        return;
    case option::top:
        o.set_top(mm_to_y(value));
        return;
    case option::width:
        // An explicit width turns automatic sizing off for a label, so that the two do not compete
        // for the same measure.
        if (label_obj* text = o.as_label())
            text->auto_size = false;
        o.set_width(mm_to_x(value));
        return;
    case option::height:
        o.set_height(mm_to_y(value));
        return;
    case option::auto_size: {
        label_obj& text = text_object(o);
        text.auto_size = value != 0;
        // Switching automatic sizing on resizes the label at once; switching it off keeps the
        // present size.
        if (text.auto_size)
            text.apply_auto_size();
        return;
    }
    default:
        throw not_an_option(name);
    }
}

// Copies a text with its terminating zero into the host's buffer, whose address the
// host's variable holds.
void copy_to_host(std::intptr_t* value, const QString& text) {
    // Both the variable and the address in it must be non-zero. The buffer's size is not known
    // here, so the host has to provide enough room beforehand: for a formula, the count that
    // option::formula_length returns.
    if (!value || *value == 0)
        throw Error(QStringLiteral("impossibile scrivere il valore: nessun buffer"));
    const QByteArray bytes = to_cp1252(text);
    std::memcpy(reinterpret_cast<char*>(*value), bytes.constData(),
                static_cast<std::size_t>(bytes.size()) + 1);
}

// Text options write straight into the host's buffer and return early. Numeric ones collect in
// result and are stored once at the end, so an error leaves the host's variable unchanged.
void get_object_option(objs_type& o, const QString& name, int code, std::intptr_t* value) {
    std::intptr_t result = 0;
    switch (code) {
    case option::visibility:
        // Only the low seven bits are reported: a stored rule of 0x85 reads back as 5.
        result = o.visibility_rule & 0x7F;
        break;
    case option::column: {
        const QString& column = text_object(o).column_text;
        if (column.size() > max_column_length)
            throw Error(QStringLiteral("nome di colonna troppo lungo"));
        copy_to_host(value, column);
        return;
    }
    case option::formula:
        copy_to_host(value, formula_object(o).formula);
        return;
    case option::formula_length:
        // Counts Windows-1252 bytes plus the final zero, which is the buffer size a following read
        // of the formula needs: "A+B" gives 4.
        result = to_cp1252(formula_object(o).formula).size() + 1;
        break;
    case option::image_file:
        if (!o.is_image())
            throw not_applicable();
        throw Error(QStringLiteral("impossibile leggere il valore"));
    case option::left:
        result = x_to_mm(o.left());
        break;
    case option::top:
        result = y_to_mm(o.top());
        break;
    case option::width:
        result = x_to_mm(o.width());
        break;
    case option::height:
        result = y_to_mm(o.height());
        break;
    case option::auto_size:
        result = text_object(o).auto_size;
        break;
    default:
        throw not_an_option(name);
    }
    // A null address is accepted for numeric options: the call succeeds and nothing is stored.
    if (value)
        *value = result;
}

// Finds the object on any page and makes its page current for the change; null when
// there is none.
objs_type* find_object(Tglobale& g, const QString& name) {
    // 0 asks for a search over every page; the call replaces it with the page where the object was
    // found.
    int page = 0;
    objs_type* found = objects_manager().find_by_name(name, any_kind, true, &page);
    if (found && page >= 1)
        g.select_logical_page(page, false, false);
    return found;
}

// Decides what a missing object means: success without effect when the host allows it, otherwise a
// last error naming the object. A get that succeeds this way leaves the host's variable untouched.
bool missing_object(int job, const QString& name, bool must_exist, const QString& caption) {
    trace(QStringLiteral("obj not found"), caption);
    if (!must_exist)
        return true;
    set_last_error(job, QStringLiteral("Variabile <") + name + QStringLiteral("> non trovata"));
    return false;
}

} // namespace

bool set_obj_option(int job, const QString& name, int code, std::intptr_t value, bool must_exist) {
    const QString caption = QStringLiteral("set obj option");
    trace(name, caption);
    trace(QStringLiteral("opz:") + QString::number(code), caption);
    trace(QStringLiteral("val:") + QString::number(value), caption);
    try {
        runtime_job& open = job_for_call(job);
        // Must exist before find_object, which may switch the current page, and it lives until the
        // option has been applied.
        const logical_page_kept kept(*open.g);
        objs_type* o = find_object(*open.g, name);
        if (!o)
            return missing_object(job, name, must_exist, caption);
        set_object_option(*o, name, code, value);
        return true;
    } catch (...) {
        set_last_error(job, current_exception_text());
        return false;
    }
}

bool get_obj_option(int job, const QString& name, int code, std::intptr_t* value, bool must_exist) {
    const QString caption = QStringLiteral("get obj option");
    trace(name, caption);
    trace(QStringLiteral("opz:") + QString::number(code), caption);
    try {
        runtime_job& open = job_for_call(job);
        // Reading switches pages just as setting does, so the page is noted here too before the
        // search.
        const logical_page_kept kept(*open.g);
        objs_type* o = find_object(*open.g, name);
        if (!o)
            return missing_object(job, name, must_exist, caption);
        get_object_option(*o, name, code, value);
        return true;
    } catch (...) {
        set_last_error(job, current_exception_text());
        return false;
    }
}

} // namespace morv::rt
