/*
 * Moves values between the fields of a label run and the label objects of logical page 1.
 * label_fields builds the list, and take_label_values then checks the variables' texts, stores
 * them in the objects, has the page prepared and reads the formula results back. The link between
 * a field and its object is the object's position in the page's table, so a list is valid only
 * while that table keeps its order.
 */
#include "label_values.h"

#include "model/jobs.h"
#include "objects/bmp_obj.h"
#include "objects/label_obj.h"
#include "objects/number_format.h"
#include "objects/objects_manager.h"
#include "support/error_messages.h"
#include "support/interaction.h"

namespace morv {

namespace {

// The label run works on logical page 1 and leaves the current page as it found it.
class on_first_page {
public:
    // Saves the page index and restores it in the destructor, so an exception on the way cannot
    // leave the job on page 1.
    on_first_page() : previous_(the_job().current_page_index) { the_job().current_page_index = 1; }
    ~on_first_page() { the_job().current_page_index = previous_; }
    on_first_page(const on_first_page&) = delete;
    on_first_page& operator=(const on_first_page&) = delete;

private:
    int previous_;
};

} // namespace

std::vector<label_field> label_fields() {
    std::vector<label_field> fields;
    const cl_logical_page& page = logical_page(1);
    // Object positions count from 1, and the same number is kept in field.object for the later
    // record_at lookups.
    for (int i = 1; i <= page.object_count; ++i) {
        objs_type* record = record_at(page, i);
        label_obj* text = record ? record->as_label() : nullptr;
        if (!text || (text->text_kind != kind::variabile && text->text_kind != kind::formula))
            continue;
        label_field field;
        field.object = i;
        field.name = text->caption;
        field.formula = text->text_kind == kind::formula;
        field.numeric = text->value_type == value_types::number;
        fields.push_back(field);
    }
    return fields;
}

// Points are refused before the number is read, because "1.500" could mean fifteen hundred or one
// and a half.
QString numeric_field_problem(const label_field& field, const QString& trimmed) {
    if (trimmed.contains(QLatin1Char('.')))
        return QStringLiteral("Per evitare equivoci tra il punto decimale e i punti delle "
                              "migliaia, la variabile numerica <") +
               field.name + QStringLiteral("> non può contenere punti.");
    double value = 0;
    if (!read_number(trimmed, value))
        return QStringLiteral("Il valore del campo <") + field.name +
               QStringLiteral("> deve essere numerico");
    return {};
}

bool take_label_values(std::vector<label_field>& fields) {
    // The whole list is checked before the first object is changed, so a bad last field leaves the
    // objects with their earlier values. The trimmed texts do stay in the fields.
    for (label_field& field : fields) {
        if (field.formula)
            continue;
        field.text = field.text.trimmed();
        if (!field.numeric)
            continue;
        const QString problem = numeric_field_problem(field, field.text);
        if (!problem.isEmpty()) {
            show_message(problem, job_caption(), mb::icon_error);
            return false;
        }
    }
    const cl_logical_page& page = logical_page(1);
    for (const label_field& field : fields)
        if (!field.formula)
            if (objs_type* record = record_at(page, field.object))
                record->label().set_value(field.text);
    // This belongs between the two loops: it needs the new variable values, and the formula texts
    // read below come after it.
    prepare_label_objects();
    for (label_field& field : fields)
        if (field.formula)
            if (objs_type* record = record_at(page, field.object))
                field.text = record->label().printable;
    return true;
}

void prepare_label_objects() {
    // Must stay alive through the loop, since load_dynamic_pictures receives only a section number
    // and no page.
    const on_first_page first;
    const cl_logical_page& page = logical_page(1);
    for (int s = 1; s <= page.section_count; ++s)
        load_dynamic_pictures(s);
}

} // namespace morv
