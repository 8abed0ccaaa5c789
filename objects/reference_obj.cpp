/*
 * Keeps an object's links by name in step when other objects are renamed or go away.
 */
#include "reference_obj.h"

namespace morv {

bool same_object_name(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

void reference_obj::clear() {
    height_ref.clear();
    width_ref.clear();
    position_ref.clear();
}

void reference_obj::rename(const QString& old_name, const QString& new_name) {
    // Unset links are skipped first; otherwise an empty old_name would match them and fill them
    // with new_name.
    for (QString* link : {&height_ref, &width_ref, &position_ref})
        if (!link->isEmpty() && same_object_name(*link, old_name))
            *link = new_name;
}

void reference_obj::clear_missing(const std::function<bool(const QString&)>& exists) {
    for (QString* link : {&height_ref, &width_ref, &position_ref})
        if (!link->isEmpty() && !exists(*link))
            link->clear();
}

} // namespace morv
