/*
 * Turns print data into a compact run of bytes and back. The writer appends to an array that its
 * caller owns, and the reader moves a pointer through such an array. Nothing in the bytes tells
 * what comes next, so reads must repeat the kinds and the order of the writes.
 */
#pragma once
// The byte form of kept print data (pending snapshots' values, finished pages): integers
// as variable-length bytes (zigzag, 7 bits a byte), doubles bit for bit, texts as Latin-1
// when they fit in it, else as UTF-16 code units (a null text stays null): whatever goes
// in comes out equal.

#include "print_section.h"

#include "support/errors.h"

#include <QByteArray>
#include <QString>

#include <cstring>
#include <vector>

namespace morv::packed {

class writer {
public:
    explicit writer(QByteArray& out) : out_(out) {}
    void integer(long long v) {
        // Zigzag puts the sign in the lowest bit, so small negative numbers stay short: -1 becomes
        // 1, 1 becomes 2. 300 becomes 600, written low bits first as the bytes D8 04.
        auto u = (static_cast<unsigned long long>(v) << 1) ^ static_cast<unsigned long long>(v >> 63);
        while (u >= 0x80) {
            out_.append(char(u | 0x80));
            u >>= 7;
        }
        out_.append(char(u));
    }
    void number(double v) {
        char raw[sizeof v];
        std::memcpy(raw, &v, sizeof v);
        out_.append(raw, sizeof v);
    }
    void text(const QString& s) {
        if (s.isNull()) {
            integer(-1);
            return;
        }
        bool latin1 = true;
        for (const QChar c : s)
            if (c.unicode() > 0xff) {
                latin1 = false;
                break;
            }
        // The head is twice the length, plus one for UTF-16: "abc" gives 6, three characters with
        // one above 0xff give 7. Null has -1, so an empty text, 0, stays distinct from it.
        integer(latin1 ? s.size() * 2 : s.size() * 2 + 1);
        if (latin1) {
            const qsizetype at = out_.size();
            out_.resize(at + s.size());
            char* d = out_.data() + at;
            for (const QChar c : s)
                *d++ = char(c.unicode());
        } else {
            out_.append(reinterpret_cast<const char*>(s.utf16()), s.size() * 2);
        }
    }

private:
    QByteArray& out_;
};

class reader {
public:
    // Keeps pointers into the array, which must outlive the reader and stay unchanged meanwhile.
    explicit reader(const QByteArray& in) : p_(in.constData()), end_(p_ + in.size()) {}
    long long integer() {
        unsigned long long u = 0;
        for (int shift = 0;; shift += 7) {
            const auto b = static_cast<unsigned char>(next(1)[0]);
            u |= static_cast<unsigned long long>(b & 0x7f) << shift;
            if (!(b & 0x80))
                break;
        }
        return static_cast<long long>(u >> 1) ^ -static_cast<long long>(u & 1);
    }
    double number() {
        double v = 0;
        std::memcpy(&v, next(sizeof v), sizeof v);
        return v;
    }
    QString text() {
        const long long head = integer();
        if (head < 0)
            return QString();
        const qsizetype length = qsizetype(head / 2);
        if (head % 2 == 0)
            return QString::fromLatin1(next(length), length);
        QString s(length, Qt::Uninitialized);
        std::memcpy(s.data(), next(length * 2), std::size_t(length) * 2);
        return s;
    }

private:
    const char* next(qsizetype n) {
        // Checked before the position moves, so a read that runs past the end raises without
        // touching the data.
        if (end_ - p_ < n)
            throw Error(QStringLiteral("Pagina di stampa danneggiata"));
        const char* at = p_;
        p_ += n;
        return at;
    }
    const char* p_;
    const char* end_;
};

// A snapshot's values, and back.
void write_values(writer& w, const std::vector<cl_print_campo>& values);
void read_values(reader& r, std::vector<cl_print_campo>& values);

} // namespace morv::packed
