#pragma once
// A small file system of the test's own for provoking disk failures: a tmpfs mounted on a
// folder the test made, made read-only or filled on demand, unmounted when it ends.
// Mounting needs the super-user; without it the test skips with the reason.

#include <QString>

#include <gtest/gtest.h>

namespace morv::test {

class scratch_mount {
public:
    explicit scratch_mount(int size_kb = 300);
    ~scratch_mount();
    scratch_mount(const scratch_mount&) = delete;
    scratch_mount& operator=(const scratch_mount&) = delete;

    bool mounted() const { return mounted_; }
    const QString& why_not() const { return why_not_; }
    const QString& path() const { return path_; }
    QString file(const QString& name) const { return path_ + QLatin1Char('/') + name; }

    // Remounts it read-only; false when that failed.
    bool make_read_only();
    // Fills every free byte with one file and returns its name.
    QString fill();

private:
    QString path_;
    bool mounted_ = false;
    QString why_not_;
};

} // namespace morv::test

// Ends the test as skipped when the mount could not be made.
#define MORV_SKIP_WITHOUT_MOUNT(m)                                                                 \
    do {                                                                                           \
        if (!(m).mounted())                                                                        \
            GTEST_SKIP() << (m).why_not().toStdString();                                           \
    } while (0)
