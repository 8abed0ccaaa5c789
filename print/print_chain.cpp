/*
 * Keeps the pending snapshots in a list, with a vector of iterators beside it so that the reader
 * can reach them by position. The list is open to other code, which can change it without touching
 * the vector; at and append therefore compare the two sizes first and rebuild the vector when they
 * differ. Positions count from 0 at the present front of the list.
 */
#include "print_chain.h"

#include "support/errors.h"

namespace morv {

void cl_print_chain::rebuild_index() {
    index_.clear();
    for (auto it = list.begin(); it != list.end(); ++it)
        index_.push_back(it);
}

cl_print_section& cl_print_chain::at(int position) {
    if (index_.size() != list.size())
        rebuild_index();
    if (position < 0 || position >= int(index_.size()))
        throw Error(QStringLiteral("Sezione di stampa %1 inesistente").arg(position));
    return *index_[position];
}

// The cast is needed because even a reading access may have to rebuild the index.
const cl_print_section& cl_print_chain::at(int position) const {
    return const_cast<cl_print_chain*>(this)->at(position);
}

int cl_print_chain::append(int section) {
    if (index_.size() != list.size())
        rebuild_index();
    // The reader has moved past the snapshot before: its values wait packed.
    if (!list.empty())
        list.back().pack_values();
    list.emplace_back(section);
    index_.push_back(std::prev(list.end()));
    return int(list.size()) - 1;
}

void cl_print_chain::store(int position, int object, const QString& value, int data_type,
                           bool empty) {
    cl_print_section& s = at(position);
    cl_print_campo& v = s.value_slot(object);
    v.value = value;
    v.data_type = data_type;
    // A number belonging to the slot's former text must not outlive it.
    v.has_numeric = false;
    if (!empty)
        s.all_empty = false;
}

std::optional<QString> cl_print_chain::stored(int position, int object) const {
    if (const cl_print_campo* v = at(position).value_of(object))
        return v->value;
    return std::nullopt;
}

void cl_print_chain::set_record_code(int position, const QString& code) {
    at(position).group_key = code;
}

// Drops the snapshot at position and those after it; a position outside the list changes nothing.
void cl_print_chain::truncate(int position) {
    if (position < 0 || position >= int(list.size()))
        return;
    // Called for its side effect: it brings the index up to date before the iterator is used.
    at(position);
    list.erase(index_[position], list.end());
    index_.resize(position);
}

bool cl_print_chain::cancel_requested() const {
    return cancel && cancel();
}

void cl_print_chain::count_record(const QString& record_name) {
    if (on_record)
        on_record(record_name);
}

} // namespace morv
