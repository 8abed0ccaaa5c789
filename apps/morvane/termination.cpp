/*
 * Carries SIGTERM and SIGINT into the Qt event loop through a pipe: the handler writes a byte, and
 * a notifier on the read end closes the window.
 */
#include "termination.h"

#include <QSocketNotifier>
#include <QWidget>

#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace morv {

namespace {

int signal_pipe[2] = {-1, -1};

void on_signal(int) {
    const char byte = 1;
    // Only an async-signal-safe write here; the event loop does the rest.
    [[maybe_unused]] const ssize_t written = ::write(signal_pipe[1], &byte, 1);
}

} // namespace

void catch_termination_signals() {
    // Made before the handlers are set, so they have an end to write to. Non-blocking keeps a full
    // pipe from stalling a handler and lets the read loop below end.
    if (::pipe2(signal_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    struct sigaction action {};
    action.sa_handler = on_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

void close_on_termination_signals(QWidget& window) {
    if (signal_pipe[0] < 0)
        return;
    auto* notifier = new QSocketNotifier(signal_pipe[0], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window] {
        char byte = 0;
        // Signals that piled up make one close; a byte left unread would wake the notifier again.
        while (::read(signal_pipe[0], &byte, 1) > 0) {
        }
        window.close();
    });
}

} // namespace morv
