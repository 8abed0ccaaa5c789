#pragma once
// Failures unwind as exceptions and are caught at the edge of each user operation.
// Every failure is an Error (or a type derived from it, such as the printer layer's and the
// file saver's) carrying a text in the system's own words; the edge of the operation
// reports it once with show_error (guarded, in error_messages.h, is such an edge). A
// catch (...) either is such an edge and shows what it caught, or sits where nothing may
// escape (destructors, the reporter itself) or cleans up and throws the failure on.

#include <QString>

#include <stdexcept>

namespace morv {

// A failure with a text in the system's own words.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& text) : std::runtime_error(text.toStdString()), text_(text) {}
    const QString& text() const noexcept { return text_; }

private:
    QString text_;
};

// Ends an operation whose message was already shown (or that the user cancelled);
// the edge of the operation swallows it without showing anything.
class Abandon : public std::exception {
public:
    const char* what() const noexcept override { return "abandon"; }
};

[[noreturn]] inline void abandon() {
    throw Abandon();
}

} // namespace morv
