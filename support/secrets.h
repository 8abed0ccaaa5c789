#pragma once
// Secrets (the passwords of database connections and aliases, the mail server's password)
// never reach an output, a log or a message in clear: every place that writes one for a
// person passes its text through here and shows "***" instead. Only `mrvtool dump
// --show-secrets` prints them, for a user who asks.

#include <QString>
#include <QStringList>

namespace morv {

// What a secret is shown as.
QString secret_mask();

// Names of connection parameters whose values are secrets: PASSWORD, PWD and every name
// holding PASSWORD or PASSWD ("SMTP PASSWORD"), without case or surrounding blanks.
bool is_secret_name(const QString& name);

// A NAME=value line with a secret's value masked; in any other value, the secrets of a
// connection string it holds ("DSN=x;PWD=y") are masked.
QString masked_param_line(const QString& line);
QStringList masked_params(const QStringList& lines);

// Secret values met by the process (connection parameters, the mail password): from now
// on they are masked wherever a text holds them. Values shorter than three characters
// would blot out ordinary letters; the keyed forms below still cover them.
void remember_secret(const QString& value);
void remember_secrets_of(const QStringList& param_lines);

// The text with every remembered secret and the secret values of param_lines masked, and
// the keyed forms connection strings use ("password=...", "PWD={...}", "user:pw@host").
QString masked_text(const QString& text, const QStringList& param_lines = {});

} // namespace morv
