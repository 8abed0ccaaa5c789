#pragma once
// The physical pages of one logical page between composing and drawing. A finished page is
// kept packed into a few bytes per value, so that a long print does not hold every placed
// copy as objects; drawing, the preview and the index unpack the page they need.

#include "print_section.h"

#include <QByteArray>

#include <vector>

namespace morv {

class page_store {
public:
    void clear() { pages_.clear(); }
    bool empty() const { return pages_.empty(); }
    std::size_t size() const { return pages_.size(); }
    // Physical page numbers of the first and last page (the store is not empty).
    int first_number() const { return pages_.front().number; }
    int last_number() const { return pages_.back().number; }
    int number_at(std::size_t i) const { return pages_.at(i).number; }

    // Keeps a composed page; later changes to it are not seen.
    void add(const cl_print_page& page);
    // The i-th page (0-based), as it was added.
    cl_print_page at(std::size_t i) const;

private:
    struct packed_page {
        int number = 0;
        QByteArray bytes;
    };
    std::vector<packed_page> pages_;
};

} // namespace morv
