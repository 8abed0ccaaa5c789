#pragma once
// Runs the report tool of this build as a separate process, the way an author does.

#include <QString>
#include <QStringList>

namespace morv::test {

struct tool_run {
    int code = -1;
    bool crashed = false; // ended by a signal
    QString out;
    QString err;
};

// Where this build's mrvtool is.
QString mrvtool_path();

// mrvtool with the given arguments: offscreen, the running test's configuration folder,
// the built-in PDF printer present and no standard input (the tool must ask nothing).
// extra_environment adds NAME=VALUE entries; an entry NAME without "=" removes NAME.
tool_run run_mrvtool(const QStringList& arguments, const QStringList& extra_environment = {});

// Another program of this build (mrvprint, mrvdemo), run the same way.
tool_run run_program(const QString& program, const QStringList& arguments,
                     const QStringList& extra_environment = {});

} // namespace morv::test
