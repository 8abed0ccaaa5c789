#pragma once
// The system-operator password of the installation. Only a salted hash is kept: PBKDF2
// with HMAC-SHA-256 over the installation's secret and the password, in the file
// "operator_password" of the configuration folder; the secret (random, made once) lives in
// "operator_secret". Both files are readable by their owner alone (0600). An answer is
// compared with the hash in constant time.

#include <QString>

namespace morv {

// The password the first start stores, which an administrator replaces with
// "mrvtool set-operator-password".
inline constexpr const char* default_operator_password = "571571";

QString operator_password_file();
QString operator_secret_file();

// At start-up: when no password is stored yet, stores the default one. Throws morv::Error
// when the files cannot be written.
void ensure_operator_password();
// Stores a new password (six digits). Throws morv::Error with the reason otherwise.
void set_operator_password(const QString& password);
// True when the answer is the stored password (the default one when none is stored).
bool operator_password_matches(const QString& answer);

// Whether the installation accepts the code of the day as well: MORVANE.INI, section
// "operator", key "day_code" set to 1. Off unless set.
bool day_code_enabled();
// The four-digit code of a day of the month (1..31).
QString day_code(int day_of_month);
// The code's digits appear in the answer in order, anything may stand before and between
// them, and the answer ends with the code's last digit (only its first 12 characters count).
bool answer_matches_day_code(const QString& answer, const QString& code);

// The whole rule: the password, or the code of today when the installation enables it.
bool operator_answer_accepted(const QString& answer);

} // namespace morv
