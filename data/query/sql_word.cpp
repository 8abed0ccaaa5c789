/*
 * Finds what replaces one word of a text: the word itself, an object's value or a column's value.
 * interpret_word picks the route from the word's shape: a leading $ goes to dollar_word, a dot to
 * section_word, and the rest comes back as written. The word_value that returns also carries flags
 * and the raw column text, so that the code inserting it can tell an object's value, ready SQL and
 * a string column apart. Errors don't come back as values: fail shows a message and abandons the
 * operation.
 */
#include "data/query/sql_word.h"

#include "data/key_snapshot.h"
#include "data/query/section_query.h"
#include "data/query/sql_substitution.h"

#include "model/jobs.h"
#include "model/sezione.h"
#include "objects/label_obj.h"
#include "objects/objects_manager.h"
#include "support/error_messages.h"
#include "support/interaction.h"

namespace morv::detail {

namespace {

// A word that stays what it is (or a fixed replacement).
word_value as_written(const QString& text) {
    word_value v;
    v.text = text;
    return v;
}

// Control doesn't come back from here, so callers need no return after it, and the unsupported
// types in column_literal can't run on into its default case.
[[noreturn]] void fail(const QString& message) {
    show_message(message, job_caption(), mb::icon_error);
    abandon();
}

// The value an object gives: printing, variables (and texts assigned at run time whose
// parameter is SQL) give their current value, everything else its example value.
word_value object_value(objs_type& object, bool runtime) {
    word_value v;
    v.object_value = true;
    v.name = object.name();
    label_obj* label = object.as_label();
    // An object that isn't a label gives an empty text, still marked as an object's value and
    // carrying its name.
    if (!label)
        return v;
    const bool current = runtime && (label->text_kind == kind::variabile ||
                                     (label->assign_example_at_runtime && label->parameter_is_sql));
    v.text = current ? label->compute_value() : label->example_value;
    v.sql_by_design =
        label->parameter_is_sql || (label->text_kind == kind::variabile &&
                                    label->variable_kind == variable_kinds::sql_preprocessed);
    return v;
}

word_value dollar_word(const QString& word, bool runtime, bool errors) {
    const QString name = word.mid(1);
    // A lone "$" names nothing (a currency sign in a literal, say).
    if (name.isEmpty())
        return as_written(word);
    objs_type* object = objects_manager().find_by_name(name, any_kind, true);
    if (!object) {
        if (errors)
            fail(QLatin1Char('<') + word +
                 QStringLiteral(">: impossibile interpretare l'espressione"));
        return as_written(word);
    }
    word_value v = object_value(*object, runtime);
    trace_lazily(QStringLiteral("interpreta_word()"),
                 [&] { return word + QLatin1Char('=') + v.text; });
    return v;
}

// Section numbers start at 1. The name is compared with an upper-cased section name, so upper_name
// has to be upper-cased already; the first match wins.
cl_sezione* section_named(const QString& upper_name) {
    cl_logical_page& page = current_page();
    for (int i = 1; i <= page.section_count && i <= cl_logical_page::max_sections; ++i)
        if (cl_sezione* s = page.section(i); s && s->name().toUpper() == upper_name)
            return s;
    return nullptr;
}

// A column value as SQL: texts, dates and times quoted, numbers as they are.
word_value column_literal(const Field& field, const QString& word) {
    word_value v;
    v.name = word;
    if (field.is_null()) {
        v.text = QStringLiteral("NULL");
        return v;
    }
    switch (field.data_type()) {
    case field_type::smallint:
    case field_type::integer:
    case field_type::word:
    case field_type::floating:
    case field_type::currency:
    case field_type::auto_inc:
    case field_type::largeint:
        v.text = field.as_text();
        return v;
    case field_type::boolean:
    case field_type::bcd:
    case field_type::bytes:
    case field_type::var_bytes:
    case field_type::blob:
    case field_type::memo:
    case field_type::graphic:
        fail(QStringLiteral("Tipo di dato non gestito"));
    default:
        // Strings, dates, times, and the further text types.
        v.column_string = true;
        v.column_text = field.as_text();
        // Both forms are kept: for a column holding O'Neil, column_text is O'Neil and text is
        // 'O''Neil'.
        v.text = sql_string_literal(v.column_text);
        return v;
    }
}

// For ORDERS.CODE the dot is at 6, so the section is ORDERS and the column CODE. A number such as
// 12.5 takes this route too, and stays as written unless a section is called 12.
word_value section_word(const cl_sezione& section, const QString& word, qsizetype dot) {
    const QString section_name = word.left(dot);
    if (section_name.size() > cl_sezione::max_name_length)
        return as_written(word);
    cl_sezione* source = section_named(section_name);
    if (!source)
        return as_written(word);
    const Query* query = open_section_query(*source);
    // A closed query still gives a value of the right shape, so that a text built from
    // it can be checked.
    if (!query)
        return as_written(QStringLiteral("'137'"));
    const QString column = word.mid(dot + 1);
    // A column of the query hides an object of the same name, which is looked up only when the
    // query has no such field.
    if (const Field* field = query->find_field(column))
        return column_literal(*field, word);
    objs_type* object = objects_manager().find_by_name_in(current_page(), column, any_kind);
    if (!object)
        return as_written(word);
    // The object is searched on the whole page, so its section must be checked. A mismatch
    // abandons even when the caller asked for no error reporting, because that flag isn't passed
    // to this function.
    if (object->section != source->number)
        fail(QLatin1Char('<') + word + QStringLiteral(">: identificativo ignoto nella sezione <") +
             section.name() + QLatin1Char('>'));
    word_value v;
    v.object_value = true;
    v.name = word;
    if (label_obj* label = object->as_label()) {
        v.text = label->compute_value();
        v.sql_by_design =
            label->parameter_is_sql || (label->text_kind == kind::variabile &&
                                        label->variable_kind == variable_kinds::sql_preprocessed);
    }
    return v;
}

} // namespace

word_value interpret_word(const cl_sezione& section, const QString& upper_word, bool runtime,
                          bool errors) {
    // The $ is tested before the dot, so $A.B is looked up as an object named A.B and not as a
    // field of a section.
    if (upper_word.startsWith(QLatin1Char('$')))
        return dollar_word(upper_word, runtime, errors);
    if (const qsizetype dot = upper_word.indexOf(QLatin1Char('.')); dot >= 0)
        return section_word(section, upper_word, dot);
    return as_written(upper_word);
}

} // namespace morv::detail
