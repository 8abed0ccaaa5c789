#pragma once
// What the data layer asks of the print run around it: whether the user asked to stop
// (the progress window's cancel button) and where a progress text goes. The print layer
// installs them for a run; without them nothing is ever cancelled and texts go nowhere.

#include <QString>

#include <functional>

namespace morv {

struct data_run_hooks {
    std::function<bool()> cancel_requested;
    std::function<void(const QString&)> progress_text;
};

// Returns the previous hooks.
data_run_hooks set_data_run_hooks(data_run_hooks hooks);

// True when the user asked to stop the run.
bool data_cancel_requested();
// Abandons the operation (silently) when the user asked to stop.
void abandon_if_cancelled();
void show_progress_text(const QString& text);

} // namespace morv
