#pragma once
// The verbs of the report tool: "mrvtool <verb> [arguments]". Each verb is one entry of
// the table; its function gets the arguments after the verb and returns the exit code.

#include <QStringList>
#include <QTextStream>

#include <span>

namespace morv::tool {

struct Verb {
    const char* name;
    const char* usage;   // arguments, e.g. "[--json]"
    const char* summary; // one line
    int (*run)(const QStringList& arguments, QTextStream& out, QTextStream& err);
};

std::span<const Verb> verbs();

// The option with which a verb prints secrets in clear ("dump --show-secrets").
inline constexpr const char* show_secrets_option = "--show-secrets";
// True when the verb's arguments ask for the secrets in clear.
bool shows_secrets(const QString& verb, const QStringList& arguments);

int printers_verb(const QStringList& arguments, QTextStream& out, QTextStream& err);
int check_verb(const QStringList& arguments, QTextStream& out, QTextStream& err);
int upgrade_verb(const QStringList& arguments, QTextStream& out, QTextStream& err);
int dump_verb(const QStringList& arguments, QTextStream& out, QTextStream& err);
int records_verb(const QStringList& arguments, QTextStream& out, QTextStream& err);
int eval_verb(const QStringList& arguments, QTextStream& out, QTextStream& err);

} // namespace morv::tool
