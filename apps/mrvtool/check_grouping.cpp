/*
 * Walks the objects of each logical page and writes a warning for each of their formula texts that
 * the grouping from the left changes. The check verb calls it after a successful read, because it
 * looks at the model which that read filled. Its count does not enter that verb's exit status.
 */
#include "check_grouping.h"

#include "formula/regrouped_chains.h"
#include "model/globale.h"
#include "model/jobs.h"
#include "model/logical_page.h"
#include "objects/label_obj.h"
#include "objects/objects_manager.h"

namespace morv::tool {

namespace {

// The texts of an object that are evaluated as formulas, with the word that names each.
QStringList regrouped_texts(objs_type& object) {
    // An object that is no label has only its print condition tested; a label's own text counts
    // only when its kind is formula.
    QStringList what;
    const label_obj* label = object.as_label();
    if (label && label->text_kind == kind::formula && changes_with_left_grouping(label->formula))
        what << QStringLiteral("la formula <") + label->formula + QLatin1Char('>');
    if (changes_with_left_grouping(object.common.print_if))
        what << QStringLiteral("la condizione di stampa <") + object.common.print_if +
                    QLatin1Char('>');
    if (label && changes_with_left_grouping(label->ask_if))
        what << QStringLiteral("la condizione della domanda <") + label->ask_if + QLatin1Char('>');
    return what;
}

// A formula may span several lines; joining them keeps each warning on one line of output.
QString one_line(QString text) {
    return text.replace(QLatin1String("\r\n"), QLatin1String(" "));
}

} // namespace

int warn_regrouped_formulas(Tglobale& g, const QString& path, QTextStream& out) {
    int warnings = 0;
    for (int n = 1; n <= g.logical_page_count; ++n) {
        const cl_logical_page& page = logical_page(n);
        for (int i = 1; i <= page.object_count; ++i) {
            objs_type* object = record_at(page, i);
            if (!object)
                continue;
            // When the page has no such section, its number stands in for the name.
            const cl_sezione* section = page.section_or_null(object->section);
            const QString section_name =
                section ? section->name() : QString::number(object->section);
            // From the left, 10 / 4 is 2.5 and 2.5 / 2 is 1.25; grouped from the right, 10 / (4 /
            // 2) would be 5.
            for (const QString& what : regrouped_texts(*object)) {
                out << path << ": attenzione: pagina " << n << ", sezione <" << section_name
                    << ">, oggetto <" << object->caption << ">: " << one_line(what)
                    << " calcola ora le catene di * e / da sinistra (10 / 4 / 2 = 1.25): il "
                       "suo valore cambia\n";
                // Counts texts, not objects: a label whose formula and print condition both change
                // adds two.
                ++warnings;
            }
        }
    }
    return warnings;
}

} // namespace morv::tool
