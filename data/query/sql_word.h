#pragma once
// Inside the data folder: one word of a substitution and what its replacement is.

#include <QString>

namespace morv {
class cl_sezione;
}

namespace morv::detail {

struct word_value {
    QString text;
    // The text is an object's value (rather than a column literal or the word itself).
    bool object_value = false;
    // That value is SQL by design and goes in as it stands.
    bool sql_by_design = false;
    // A string, date or time column: text is its literal in the standard form, column_text
    // the column's own text (which SQL for a given engine quotes by that engine's rule).
    bool column_string = false;
    QString column_text;
    // What the value belongs to, for messages: the object's name, or SECTION.FIELD.
    QString name;
};

// upper_word is the word already upper-cased.
word_value interpret_word(const cl_sezione& section, const QString& upper_word, bool runtime,
                          bool errors);

} // namespace morv::detail
