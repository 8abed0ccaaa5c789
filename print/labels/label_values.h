#pragma once
// The values a label run prints with: one field per variable of logical page 1 (typed by
// the user, or given on a command line) and one per formula (shown, computed). Taking the
// values checks the variables' texts, gives them to the objects and recomputes the
// formulas and pictures of the page.

#include <QString>

#include <vector>

namespace morv {

struct label_field {
    // Position in logical page 1's object table.
    int object = 0;
    QString name;
    bool formula = false;
    bool numeric = false;
    // A variable's text as typed; a formula's computed value.
    QString text;
};

// The fields of logical page 1's variables and formulas, in list order, with empty texts.
std::vector<label_field> label_fields();

// The message for a numeric variable's text, empty when the text is acceptable: no points
// (they could be thousands or decimals), and a number.
QString numeric_field_problem(const label_field& field, const QString& trimmed);

// Trims the variables' texts, checks them (a problem is shown and the answer is false,
// nothing taken), gives them to the variables, prepares the objects of logical page 1
// (formulas recomputed, pictures loaded) and writes the formulas' values into their fields.
bool take_label_values(std::vector<label_field>& fields);

// Formulas and pictures of logical page 1 computed again for the values in the objects.
void prepare_label_objects();

} // namespace morv
