#include "file_save.h"

#include "error_messages.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace morv {

namespace {

// Test seam: the environment variable MORVANE_SAVE_STOP_AT names a step of the save
// ("temp_written", "temp_synced", "backup_linked", "renamed") at which the process kills
// itself with SIGKILL, so that a crash test can see what a kill at that instant leaves.
void stop_point(const char* step) {
    const QByteArray wanted = qgetenv("MORVANE_SAVE_STOP_AT");
    if (!wanted.isEmpty() && wanted == step)
        ::raise(SIGKILL);
}

QByteArray native(const QString& path) {
    return QFile::encodeName(path);
}

[[noreturn]] void fail(const QString& path, const QString& why) {
    throw save_failure(QLatin1Char('<') + path + QStringLiteral("> ") + why);
}

[[noreturn]] void fail_system(const QString& path, int code) {
    throw save_failure(QStringLiteral("Impossibile scrivere <") + path + QStringLiteral(">: ") +
                       system_error_text(code));
}

QString kind_of(mode_t mode) {
    if (S_ISDIR(mode))
        return QStringLiteral("una cartella");
    if (S_ISCHR(mode) || S_ISBLK(mode))
        return QStringLiteral("un dispositivo");
    if (S_ISFIFO(mode))
        return QStringLiteral("una FIFO");
    if (S_ISSOCK(mode))
        return QStringLiteral("un socket");
    return QStringLiteral("un file che non è un file regolare");
}

// The regular file a save replaces: the target itself or the file its link leads to.
struct save_target {
    QString file; // absolute
    bool exists = false;
    struct stat st {};
};

save_target resolve_target(const QString& path) {
    save_target t;
    t.file = QFileInfo(path).absoluteFilePath();
    struct stat ls {};
    if (::lstat(native(t.file).constData(), &ls) != 0) {
        if (errno == ENOENT)
            return t; // a new file; a missing folder fails when the file is created
        fail_system(path, errno);
    }
    if (S_ISREG(ls.st_mode)) {
        t.exists = true;
        t.st = ls;
        return t;
    }
    if (!S_ISLNK(ls.st_mode))
        fail(path, QStringLiteral("è ") + kind_of(ls.st_mode));
    // Saved through: the file the link leads to is replaced and the link stays a link.
    char real[PATH_MAX];
    if (!::realpath(native(t.file).constData(), real)) {
        if (errno == ENOENT)
            fail(path, QStringLiteral("è un collegamento simbolico a un file che non esiste"));
        fail_system(path, errno);
    }
    struct stat st {};
    if (::stat(real, &st) != 0)
        fail_system(path, errno);
    if (!S_ISREG(st.st_mode))
        fail(path, QStringLiteral("è un collegamento simbolico a ") + kind_of(st.st_mode));
    t.file = QFile::decodeName(real);
    t.exists = true;
    t.st = st;
    return t;
}

QString folder_of(const QString& file) {
    return QFileInfo(file).absolutePath();
}

// A name beside file that nobody uses yet: "." + its name + ".~" + six random letters.
QByteArray scratch_name(const QString& file) {
    static const char letters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString suffix;
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(letters[QRandomGenerator::global()->bounded(36)]);
    const QFileInfo info(file);
    return native(info.absolutePath() + QStringLiteral("/.") + info.fileName().left(200) +
                  QStringLiteral(".~") + suffix);
}

// A temporary file beside the target; removed unless it was renamed into place.
class temp_file {
public:
    temp_file(const QString& beside, QString shown) : shown_(std::move(shown)) {
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            name_ = scratch_name(beside);
            // Mode 0666 so that the umask (and a default ACL) decides, as for any new file.
            fd_ = ::open(name_.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd_ < 0 && errno != EEXIST) {
                name_.clear();
                fail_system(shown_, errno);
            }
        }
        if (fd_ < 0) {
            name_.clear();
            fail_system(shown_, EEXIST);
        }
    }
    ~temp_file() {
        if (fd_ >= 0)
            ::close(fd_);
        if (!name_.isEmpty())
            ::unlink(name_.constData());
    }
    temp_file(const temp_file&) = delete;
    temp_file& operator=(const temp_file&) = delete;

    // Owner first: changing it may clear set-id bits that the mode then restores. An
    // owner or group the user may not give is left as it is.
    void take_owner_and_mode(const struct stat& old) {
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) {
            if (::fchown(fd_, old.st_uid, old.st_gid) != 0 &&
                ::fchown(fd_, uid_t(-1), old.st_gid) != 0) {
                // not allowed: the file stays the saving user's
            }
        }
        if (::fchmod(fd_, old.st_mode & 07777) != 0)
            fail_system(shown_, errno);
    }

    void write(const QByteArray& data) {
        const char* p = data.constData();
        qsizetype left = data.size();
        while (left > 0) {
            const ssize_t n = ::write(fd_, p, size_t(left));
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                fail_system(shown_, errno);
            }
            p += n;
            left -= n;
        }
    }

    void sync_and_close() {
        if (::fsync(fd_) != 0)
            fail_system(shown_, errno);
        stop_point("temp_synced");
        const int fd = fd_;
        fd_ = -1;
        // Some file systems report a lost write only here.
        if (::close(fd) != 0)
            fail_system(shown_, errno);
    }

    const QByteArray& name() const { return name_; }

    // The file stays: its name is handed over and nothing removes it.
    QByteArray keep() {
        QByteArray name;
        std::swap(name, name_);
        return name;
    }

    // False (errno set) when the rename failed; the temporary file is then still removed.
    bool rename_over(const QString& file) {
        if (::rename(name_.constData(), native(file).constData()) != 0)
            return false;
        name_.clear();
        return true;
    }

private:
    QString shown_;
    QByteArray name_;
    int fd_ = -1;
};

// Best effort: the rename is done; some file systems cannot flush a folder.
void sync_folder(const QString& folder) {
    const int fd = ::open(native(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    if (::fsync(fd) != 0) {
        // nothing to undo
    }
    ::close(fd);
}

bool same_file(const QString& backup, const save_target& t, const QString& shown) {
    const QString b = QFileInfo(backup).absoluteFilePath();
    if (b == t.file || b == QFileInfo(shown).absoluteFilePath())
        return true;
    struct stat bs {};
    return ::stat(native(b).constData(), &bs) == 0 && bs.st_dev == t.st.st_dev &&
           bs.st_ino == t.st.st_ino;
}

// The old file under a scratch name beside the backup: a hard link, else a copy.
bool stage_backup(const save_target& t, const QString& backup, QByteArray& staged) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        staged = scratch_name(backup);
        if (::link(native(t.file).constData(), staged.constData()) == 0)
            return true;
        if (errno != EEXIST)
            break;
    }
    staged.clear();
    // Another file system, or one without hard links.
    try {
        QFile old(t.file);
        if (!old.open(QIODevice::ReadOnly))
            return false;
        const QByteArray bytes = old.readAll();
        if (old.error() != QFileDevice::NoError)
            return false;
        temp_file copy(backup, backup);
        copy.take_owner_and_mode(t.st);
        copy.write(bytes);
        copy.sync_and_close();
        staged = copy.keep();
        return true;
    } catch (const save_failure&) {
        return false;
    }
}

// The backup as it was before this save, under a scratch name until the new file is in
// place, so that a failure of the last step can put it back.
class previous_backup {
public:
    previous_backup() = default;
    ~previous_backup() {
        if (!held_.isEmpty())
            ::unlink(held_.constData());
    }
    previous_backup(const previous_backup&) = delete;
    previous_backup& operator=(const previous_backup&) = delete;

    void hold(const QString& backup) {
        backup_ = native(backup);
        existed_ = QFileInfo::exists(backup);
        for (int attempt = 0; existed_ && attempt < 100; ++attempt) {
            held_ = scratch_name(backup);
            if (::link(backup_.constData(), held_.constData()) == 0)
                return;
            held_.clear();
            if (errno != EEXIST)
                return; // no hard links here: the old backup cannot be put back
        }
    }
    void replaced() { replaced_ = true; }
    // Undoes the backup step: the old backup back, or no backup where there was none.
    void restore() {
        if (!replaced_)
            return;
        if (!held_.isEmpty() && ::rename(held_.constData(), backup_.constData()) == 0)
            held_.clear();
        else if (!existed_)
            ::unlink(backup_.constData());
    }

private:
    QByteArray backup_;
    QByteArray held_;
    bool existed_ = false;
    bool replaced_ = false;
};

bool make_backup(const save_target& t, const QString& backup, previous_backup& previous) {
    struct stat bs {};
    // Only a regular file is ever replaced by a backup.
    if (::lstat(native(backup).constData(), &bs) == 0 && !S_ISREG(bs.st_mode))
        return false;
    QByteArray staged;
    if (!stage_backup(t, backup, staged))
        return false;
    previous.hold(backup);
    if (::rename(staged.constData(), native(backup).constData()) != 0) {
        ::unlink(staged.constData());
        return false;
    }
    previous.replaced();
    sync_folder(folder_of(backup));
    return true;
}

void keep_backup(const save_target& t, const QString& shown, const save_backup& backup,
                 previous_backup& previous) {
    // A backup under the target's own name would remove the only copy: keep none.
    if (same_file(backup.path, t, shown))
        return;
    if (make_backup(t, QFileInfo(backup.path).absoluteFilePath(), previous))
        return;
    if (!backup.on_failure)
        throw save_failure(QStringLiteral("Impossibile creare il file di backup <") + backup.path +
                           QLatin1Char('>'));
    backup.on_failure();
}

} // namespace

void check_save_target(const QString& path) {
    resolve_target(path);
}

namespace {

// The steps of every save around the writing of the content.
void save_with(const QString& path, const save_backup* backup,
               const std::function<void(temp_file&)>& write) {
    const save_target t = resolve_target(path);
    temp_file temp(t.file, path);
    if (t.exists)
        temp.take_owner_and_mode(t.st);
    write(temp);
    stop_point("temp_written");
    temp.sync_and_close();
    previous_backup previous;
    if (backup && t.exists) {
        keep_backup(t, path, *backup, previous);
        stop_point("backup_linked");
    }
    if (!temp.rename_over(t.file)) {
        const int code = errno;
        previous.restore();
        fail_system(path, code);
    }
    stop_point("renamed");
    sync_folder(folder_of(t.file));
}

} // namespace

void save_file(const QString& path, const QByteArray& data, const save_backup* backup) {
    save_with(path, backup, [&data](temp_file& temp) { temp.write(data); });
}

void save_file_from(const QString& path,
                    const std::function<void(const QString& temporary)>& produce,
                    const save_backup* backup) {
    save_with(path, backup,
              [&produce](temp_file& temp) { produce(QFile::decodeName(temp.name())); });
}

} // namespace morv
