#pragma once
// The verbs of the report tool: "mrvtool <verb> [arguments]". Each verb is one entry of
// the table; its function gets the arguments after the verb and returns the exit status
// (0 done, 1 failed, 2 a wrong command line).

#include "apps/cli/command_line.h"

#include <QStringList>
#include <QTextStream>

#include <span>

namespace morv::tool {

struct Verb {
    const char* name;
    const char* synopsis; // arguments, e.g. "[--json]"
    const char* summary;  // one line, translated when shown
    int (*run)(const QStringList& arguments, QTextStream& out, QTextStream& err);
};

std::span<const Verb> verbs();

// The option with which a verb prints secrets in clear ("dump --show-secrets").
inline constexpr const char* show_secrets_option = "--show-secrets";
// True when the verb's arguments ask for the secrets in clear.
bool shows_secrets(const QString& verb, const QStringList& arguments);
// The command line of a verb, "mrvtool NAME", with the synopsis and summary of its entry;
// the verb adds its options.
cli::command_line verb_command_line(const char* name);

int printers_verb(const QStringList& arguments, QTextStream& out, QTextStream& err);
int check_verb(const QStringList& arguments, QTextStream& out, QTextStream& err);
int upgrade_verb(const QStringList& arguments, QTextStream& out, QTextStream& err);
int dump_verb(const QStringList& arguments, QTextStream& out, QTextStream& err);
int records_verb(const QStringList& arguments, QTextStream& out, QTextStream& err);
int eval_verb(const QStringList& arguments, QTextStream& out, QTextStream& err);
int vars_verb(const QStringList& arguments, QTextStream& out, QTextStream& err);
int sections_verb(const QStringList& arguments, QTextStream& out, QTextStream& err);
int set_operator_password_verb(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace morv::tool
