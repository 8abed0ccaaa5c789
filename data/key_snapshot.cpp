/*
 * Shares one keyboard reading among nested scopes and answers the Ctrl and trace tests from it.
 * Each scope saves the reading it finds and puts it back at its end, so scopes must end in reverse
 * order of creation.
 */
#include "key_snapshot.h"

#include "support/debug_log.h"

#include <QElapsedTimer>

namespace morv::detail {

namespace {

constexpr qint64 fresh_ms = 50;

std::optional<KeyState>& snapshot() {
    static std::optional<KeyState> keys;
    return keys;
}

// When the snapshot was read, on a monotonic clock.
qint64& snapshot_time() {
    static qint64 time = 0;
    return time;
}

qint64 now_ms() {
    static QElapsedTimer clock = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return clock.elapsed();
}

} // namespace

key_snapshot::key_snapshot() : previous_(snapshot()), previous_time_(snapshot_time()) {
    const qint64 now = now_ms();
    // A reading taken at 1000 ms is reused at 1049 and replaced at 1050.
    if (snapshot() && now - snapshot_time() < fresh_ms)
        return;
    snapshot() = ui().keyboard();
    snapshot_time() = now;
}

key_snapshot::~key_snapshot() {
    snapshot() = previous_;
    snapshot_time() = previous_time_;
}

KeyState keys_now() {
    return snapshot() ? *snapshot() : ui().keyboard();
}

bool ctrl_key_held() {
    return keys_now().ctrl;
}

bool traces_wanted() {
    // Checked first, so that full logging costs no keyboard reading.
    const DebugLogContext* context = debug_log_context();
    if (context && context->log_all_events())
        return true;
    const KeyState keys = keys_now();
    return keys.shift && keys.ctrl;
}

void trace_text(const QString& text, const QString& where) {
    trace(text, where);
}

} // namespace morv::detail
