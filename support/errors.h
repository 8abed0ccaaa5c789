#pragma once
// Failures unwind as exceptions and are caught at the edge of each user operation.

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

[[noreturn]] inline void abandon() { throw Abandon(); }

} // namespace morv
