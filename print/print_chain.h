#pragma once
// The pending snapshots of a logical page: what reading the records fills (through the
// data layer's record_chain) and what composition consumes page by page.

#include "print_section.h"

#include "data/query/record_chain.h"

#include <functional>
#include <vector>

namespace morv {

class cl_print_chain : public record_chain {
public:
    snapshot_list list;

    int append(int section) override;
    void store(int position, int object, const QString& value, int data_type, bool empty) override;
    std::optional<QString> stored(int position, int object) const override;
    void set_record_code(int position, const QString& code) override;
    void truncate(int position) override;
    int size() const override { return int(list.size()); }
    bool cancel_requested() const override;
    void count_record(const QString& record_name) override;

    cl_print_section& at(int position);
    const cl_print_section& at(int position) const;

    // Polled before each record; the progress window sets it.
    std::function<bool()> cancel;
    std::function<void(const QString&)> on_record;

private:
    // Positions of the list's elements, for the reader's indexed access.
    std::vector<snapshot_list::iterator> index_;
    void rebuild_index();
};

} // namespace morv
