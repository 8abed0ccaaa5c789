/*
 * Checks an operator's answer against a salted PBKDF2 hash kept in a file and, when the settings
 * allow it, against a code that depends on the day. derive mixes the password with a secret from a
 * second file, so the two files belong together: a hash made with another secret no longer
 * matches. store writes the hash and has the secret created when there is no usable one.
 * operator_answer_accepted combines both checks.
 */
#include "operator_password.h"

#include "ini_file.h"

#include "support/config_folder.h"
#include "support/errors.h"
#include "support/file_save.h"

#include <QDate>
#include <QFile>
#include <QRegularExpression>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morv {

namespace {

// Applies to new hashes only; a stored hash carries its own round count, so changing this number
// leaves existing ones usable.
constexpr int iterations = 100000;
// parse accepts only keys of this length, so a change here makes the hashes already stored
// unusable.
constexpr int key_length = 32;
constexpr int salt_length = 16;
constexpr int secret_length = 32;

QByteArray random_bytes(int n) {
    QByteArray bytes(n, Qt::Uninitialized);
    if (RAND_bytes(reinterpret_cast<unsigned char*>(bytes.data()), n) != 1)
        throw Error(QStringLiteral("Impossibile generare dati casuali per la password"));
    return bytes;
}

// Writes a file that only its owner may read: created empty with mode 0600 first, so
// that the complete content replaces it with the same bits.
void write_private_file(const QString& path, const QByteArray& content) {
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // A failed open is not an error here, as O_EXCL makes it fail whenever the file already
    // exists; the chmod below then sets the mode.
    if (fd >= 0)
        ::close(fd);
    save_file(path, content);
    if (::chmod(native.constData(), 0600) != 0)
        throw Error(QStringLiteral("Impossibile proteggere il file <") + path +
                    QStringLiteral(">"));
}

// A file that cannot be opened reads as empty, which callers handle like unusable content.
// Trimming removes the line feed added on writing.
QByteArray read_file(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll().trimmed();
}

QByteArray installation_secret() {
    QByteArray secret = QByteArray::fromHex(read_file(operator_secret_file()));
    if (secret.size() == secret_length)
        return secret;
    secret = random_bytes(secret_length);
    write_private_file(operator_secret_file(), secret.toHex() + '\n');
    return secret;
}

QByteArray derive(const QByteArray& secret, const QString& password, const QByteArray& salt,
                  int rounds) {
    const QByteArray input = secret + password.toUtf8();
    QByteArray key(key_length, Qt::Uninitialized);
    if (PKCS5_PBKDF2_HMAC(input.constData(), int(input.size()),
                          reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), rounds, EVP_sha256(), key_length,
                          reinterpret_cast<unsigned char*>(key.data())) != 1)
        throw Error(QStringLiteral("Impossibile calcolare l'impronta della password"));
    return key;
}

struct stored_hash {
    int rounds = 0;
    QByteArray salt;
    QByteArray key;
};

// "pbkdf2-sha256$rounds$salt$key", salt and key in hexadecimal.
bool parse(const QByteArray& line, stored_hash& out) {
    // out may be partly filled when the result is false, so its fields count only after true. The
    // check of the key's size also keeps the fixed-length comparison in operator_password_matches
    // inside the buffer.
    const QList<QByteArray> parts = line.split('$');
    if (parts.size() != 4 || parts[0] != "pbkdf2-sha256")
        return false;
    bool ok = false;
    out.rounds = parts[1].toInt(&ok);
    out.salt = QByteArray::fromHex(parts[2]);
    out.key = QByteArray::fromHex(parts[3]);
    return ok && out.rounds > 0 && !out.salt.isEmpty() && out.key.size() == key_length;
}

void store(const QString& password) {
    const QByteArray secret = installation_secret();
    // A fresh salt for each call gives the same password a different stored line every time.
    const QByteArray salt = random_bytes(salt_length);
    const QByteArray key = derive(secret, password, salt, iterations);
    write_private_file(operator_password_file(), "pbkdf2-sha256$" + QByteArray::number(iterations) +
                                                     '$' + salt.toHex() + '$' + key.toHex() + '\n');
}

} // namespace

QString operator_password_file() {
    return config_file(QStringLiteral("operator_password"));
}
QString operator_secret_file() {
    return config_file(QStringLiteral("operator_secret"));
}

void ensure_operator_password() {
    stored_hash h;
    if (parse(read_file(operator_password_file()), h))
        return;
    store(QString::fromLatin1(default_operator_password));
}

void set_operator_password(const QString& password) {
    static const QRegularExpression six_digits(QStringLiteral("^[0-9]{6}$"));
    // A refused password throws before store is reached, so the stored one stays in force.
    if (!six_digits.match(password).hasMatch())
        throw Error(QStringLiteral("La password deve essere di sei cifre"));
    store(password);
}

bool operator_password_matches(const QString& answer) {
    if (answer.isEmpty())
        return false;
    // Provides a hash to compare with on first use; if the file still does not parse afterwards,
    // the answer is refused.
    ensure_operator_password();
    stored_hash h;
    if (!parse(read_file(operator_password_file()), h))
        return false;
    const QByteArray key = derive(installation_secret(), answer, h.salt, h.rounds);
    // CRYPTO_memcmp takes the same time wherever the keys differ, unlike a plain comparison that
    // stops at the first difference.
    return CRYPTO_memcmp(key.constData(), h.key.constData(), key_length) == 0;
}

bool day_code_enabled() {
    // Only the value 1 turns the code on; a missing key or other text leaves it off.
    return morvane_ini()
               .read_string(QStringLiteral("operator"), QStringLiteral("day_code"))
               .trimmed() == QLatin1String("1");
}

// For days 1 to 31 the remainder lies between 0 and 8999, so the result is between 1000 and 9999
// and needs no padding.
QString day_code(int day_of_month) {
    // Four digits that change every day of the month.
    const int code = 1000 + (day_of_month * 7919 + 4253) % 9000;
    return QString::number(code);
}

bool answer_matches_day_code(const QString& given, const QString& given_code) {
    QString answer = given.left(12);
    QString code = given_code;
    // Extra digits before or between those of the code are skipped. With code 1234, the answer
    // 512934 loses 5, 1, 2 and 9 while the code loses 1 and 2, leaving 34 on both sides. The
    // answer 12345 fails, because its 5 remains once the code is used up.
    while (answer != code && !answer.isEmpty() && !code.isEmpty()) {
        const QChar first = answer.front();
        answer.remove(0, 1);
        if (first == code.front())
            code.remove(0, 1);
    }
    return answer == code;
}

bool operator_answer_accepted(const QString& answer) {
    if (operator_password_matches(answer))
        return true;
    return day_code_enabled() &&
           answer_matches_day_code(answer, day_code(QDate::currentDate().day()));
}

} // namespace morv
