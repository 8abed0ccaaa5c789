/*
 * Keeps finished pages as packed bytes and rebuilds one when asked. add and at must name the same
 * fields in the same order, since the bytes hold no field marks; a new field needs a line in both.
 */
#include "page_store.h"

#include "packed_bytes.h"

namespace morv {

using packed::reader;
using packed::writer;

void page_store::add(const cl_print_page& page) {
    packed_page kept;
    kept.number = page.number;
    // The writer refers to kept.bytes, so kept may be moved into the list only once all is
    // written.
    writer w(kept.bytes);
    w.integer(qsizetype(page.placed.size()));
    for (const cl_print_section& s : page.placed) {
        w.integer(s.section);
        w.text(s.group_key);
        w.integer(s.instance_id);
        w.number(s.y);
        w.number(s.height);
        // Both marks share one integer: 1 for all_empty, 2 for remove_mark, 3 for both.
        w.integer((s.all_empty ? 1 : 0) | (s.remove_mark ? 2 : 0));
        w.integer(s.first_page);
        w.integer(s.last_page);
        packed::write_values(w, s.values());
    }
    kept.bytes.squeeze();
    pages_.push_back(std::move(kept));
}

cl_print_page page_store::at(std::size_t i) const {
    const packed_page& kept = pages_.at(i);
    cl_print_page page(kept.number);
    reader r(kept.bytes);
    const auto copies = std::size_t(r.integer());
    page.placed.reserve(copies);
    for (std::size_t k = 0; k < copies; ++k) {
        cl_print_section s(copy_of_placed{});
        s.section = int(r.integer());
        s.group_key = r.text();
        s.instance_id = int(r.integer());
        s.y = r.number();
        s.height = r.number();
        const auto marks = r.integer();
        s.all_empty = marks & 1;
        s.remove_mark = marks & 2;
        s.first_page = int(r.integer());
        s.last_page = int(r.integer());
        packed::read_values(r, s.values());
        page.placed.push_back(std::move(s));
    }
    return page;
}

} // namespace morv
