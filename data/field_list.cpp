/*
 * Keeps the columns of a result set in order and finds them by position or by upper-cased name.
 * The name index stores positions in the vector, so the two must change together, as add and clear
 * do. A failed search gives null from find and an error from by_name.
 */
#include "field_list.h"

#include "support/errors.h"

namespace morv {

void FieldList::clear() {
    fields_.clear();
    by_upper_name_.clear();
}

Field& FieldList::add(Field field) {
    // Taken before the field is moved away below.
    const QString key = field.name().toUpper();
    fields_.push_back(std::make_unique<Field>(std::move(field)));
    // A repeated column name keeps finding its first occurrence.
    if (!by_upper_name_.contains(key))
        by_upper_name_.insert(key, count() - 1);
    return *fields_.back();
}

Field& FieldList::at(int index) const {
    if (index < 0 || index >= count())
        throw Error(QStringLiteral("Indice di campo fuori dai limiti: ") + QString::number(index));
    return *fields_[static_cast<size_t>(index)];
}

Field* FieldList::find(const QString& name) const {
    const auto it = by_upper_name_.constFind(name.trimmed().toUpper());
    return it == by_upper_name_.constEnd() ? nullptr : fields_[static_cast<size_t>(*it)].get();
}

Field& FieldList::by_name(const QString& name) const {
    Field* field = find(name);
    if (!field)
        throw Error(QStringLiteral("Campo <") + name + QStringLiteral("> non trovato"));
    return *field;
}

void FieldList::clear_values() {
    // Columns and their addresses stay.
    for (auto& field : fields_)
        field->set_value(QVariant());
}

} // namespace morv
