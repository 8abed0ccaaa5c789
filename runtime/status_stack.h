#pragma once
// The saved logical pages (cl_status_stack): the option functions keep the current
// logical page while they walk others, and put it back when they end.

namespace morv {
class Tglobale;
}

namespace morv::rt {

class cl_status_stack {
public:
    static constexpr int max_depth = 5;
    // Raises Error "max 5 job status stacks" when full.
    void push(int page);
    int pop();
    int depth() const { return depth_; }

private:
    int pages_[max_depth] = {};
    int depth_ = 0;
};

cl_status_stack& status_stack();

// Pushes the current logical page for a scope and makes it current again at the end.
class logical_page_kept {
public:
    explicit logical_page_kept(Tglobale& g);
    ~logical_page_kept();
    logical_page_kept(const logical_page_kept&) = delete;
    logical_page_kept& operator=(const logical_page_kept&) = delete;

private:
    Tglobale& g_;
};

} // namespace morv::rt
