/*
 * Mounts a small tmpfs below the test's temporary folder, so that a test can meet a full or
 * read-only disk. A failed mount does not throw: the constructor notes the reason and leaves the
 * object unmounted. Callers must check this before fill(), which would otherwise write to the disk
 * that holds the temporary folder.
 */
#include "scratch_mount.h"

#include "testkit.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace morv::test {

scratch_mount::scratch_mount(int size_kb) {
    path_ = temp_dir() + QStringLiteral("/mnt");
    if (!QDir().mkpath(path_)) {
        why_not_ = QStringLiteral("cannot make the mount folder");
        return;
    }
    const QByteArray options = "size=" + QByteArray::number(size_kb) + "k,mode=0755";
    if (::mount("tmpfs", QFile::encodeName(path_).constData(), "tmpfs", MS_NOSUID | MS_NODEV,
                options.constData()) != 0) {
        why_not_ = QStringLiteral("cannot mount a tmpfs (not root?): ") +
                   QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    mounted_ = true;
}

scratch_mount::~scratch_mount() {
    // MNT_DETACH succeeds even while a file on the mount is still open.
    if (mounted_)
        ::umount2(QFile::encodeName(path_).constData(), MNT_DETACH);
}

bool scratch_mount::make_read_only() {
    // A remount replaces the flags, so those of the first mount are repeated.
    return ::mount(nullptr, QFile::encodeName(path_).constData(), nullptr,
                   MS_REMOUNT | MS_RDONLY | MS_NOSUID | MS_NODEV, nullptr) == 0;
}

QString scratch_mount::fill() {
    const QString name = file(QStringLiteral("filler"));
    const int fd = ::open(QFile::encodeName(name).constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0)
        return name;
    const QByteArray block(4096, 'x');
    while (::write(fd, block.constData(), size_t(block.size())) > 0) {
    }
    // The last partial block, byte by byte, so that not even a small file fits.
    while (::write(fd, "x", 1) > 0) {
    }
    ::close(fd);
    return name;
}

} // namespace morv::test
