/*
 * Keeps one process-wide set of callbacks behind a function-local static and tests each for
 * emptiness before calling it, since calling an empty std::function throws.
 */
#include "run_hooks.h"

#include "support/errors.h"

namespace morv {

namespace {
data_run_hooks& hooks() {
    static data_run_hooks h;
    return h;
}
} // namespace

// The returned set lets a caller restore it when its run ends.
data_run_hooks set_data_run_hooks(data_run_hooks next) {
    data_run_hooks previous = std::move(hooks());
    hooks() = std::move(next);
    return previous;
}

bool data_cancel_requested() {
    return hooks().cancel_requested && hooks().cancel_requested();
}

void abandon_if_cancelled() {
    if (data_cancel_requested())
        abandon();
}

void show_progress_text(const QString& text) {
    if (hooks().progress_text)
        hooks().progress_text(text);
}

} // namespace morv
