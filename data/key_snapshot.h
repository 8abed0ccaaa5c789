#pragma once
// Trace points and the "Ctrl held" test run per record and per substituted word while
// records are walked, and reading the keyboard can cost a round trip to the display
// server each time. Inside a key_snapshot scope the tests use one reading of the
// keyboard, taken again by a new scope once it is 50 ms old (a person holding keys sees
// no difference); outside one each test reads the keyboard afresh.

#include "support/interaction.h"

#include <QString>

#include <optional>

namespace morv::detail {

class key_snapshot {
public:
    key_snapshot();
    ~key_snapshot();
    key_snapshot(const key_snapshot&) = delete;
    key_snapshot& operator=(const key_snapshot&) = delete;

private:
    std::optional<KeyState> previous_;
    qint64 previous_time_ = 0;
};

KeyState keys_now();
bool ctrl_key_held();
// Whether a trace point can log or show anything: all events are logged, or Shift and
// Ctrl are held.
bool traces_wanted();

// A trace point whose text is only built when it can be seen.
template <class MakeText> void trace_lazily(const QString& where, MakeText&& make_text);

void trace_text(const QString& text, const QString& where);

template <class MakeText> void trace_lazily(const QString& where, MakeText&& make_text) {
    if (traces_wanted())
        trace_text(make_text(), where);
}

} // namespace morv::detail
