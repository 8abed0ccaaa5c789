#pragma once
// SIGTERM and SIGINT close the designer's window as the user would: the close question
// runs, and the process ends only when the window closes.

class QWidget;

namespace morv {

// Installs the handlers early; a signal that arrives before the window exists waits for it.
void catch_termination_signals();
// From now on a signal (also one caught earlier) closes the window from the event loop.
void close_on_termination_signals(QWidget& window);

} // namespace morv
