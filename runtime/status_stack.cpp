/*
 * Saves the current logical page on a small fixed stack for as long as a logical_page_kept lives,
 * so that nested scopes restore their pages in reverse order.
 */
#include "status_stack.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "support/errors.h"

namespace morv::rt {

void cl_status_stack::push(int page) {
    if (depth_ >= max_depth)
        throw Error(QStringLiteral("max ") + QString::number(max_depth) +
                    QStringLiteral(" job status stacks"));
    pages_[depth_++] = page;
}

int cl_status_stack::pop() {
    // An empty stack gives 0, which the destructor's range test rejects, so no page is selected.
    return depth_ > 0 ? pages_[--depth_] : 0;
}

cl_status_stack& status_stack() {
    static cl_status_stack stack;
    return stack;
}

logical_page_kept::logical_page_kept(Tglobale& g) : g_(g) {
    // If the push raises, the object was never constructed and its destructor does not run, so
    // pushes and pops stay paired.
    status_stack().push(current_page_index());
}

logical_page_kept::~logical_page_kept() {
    const int page = status_stack().pop();
    try {
        if (page >= 1 && page <= cl_job::max_pages)
            g_.select_logical_page(page, false, false);
    } catch (...) {
        // The page existed when it was pushed; a destructor must not throw.
    }
}

} // namespace morv::rt
