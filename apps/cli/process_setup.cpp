#include "process_setup.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTranslator>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace morv::cli {

namespace {

// The rules Qt checks before it accepts a runtime folder.
bool usable_runtime_folder(const QByteArray& path) {
    struct stat info {};
    if (path.isEmpty() || ::stat(path.constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 0777) == 0700;
}

} // namespace

void provide_runtime_folder() {
    if (usable_runtime_folder(qgetenv("XDG_RUNTIME_DIR")))
        return;
    // One folder per user, made 0700 and kept, as the session's own would be; when someone
    // else holds that name, a fresh folder for this process alone.
    const QByteArray own =
        QFile::encodeName(QDir::tempPath()) + "/morvane-runtime-" + QByteArray::number(::geteuid());
    if (::mkdir(own.constData(), 0700) == 0)
        ::chmod(own.constData(), 0700); // whatever the umask took away
    if (usable_runtime_folder(own)) {
        qputenv("XDG_RUNTIME_DIR", own);
        return;
    }
    static std::unique_ptr<QTemporaryDir> fresh; // removed at exit
    fresh = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                            QStringLiteral("/morvane-runtime-XXXXXX"));
    if (fresh->isValid())
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(fresh->path()));
}

void use_offscreen_without_display() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

void install_translation(QCoreApplication& app) {
    // Qt's own texts (the parser's rarer complaints) and ours, each when installed.
    const std::pair<QString, QString> catalogues[] = {
        {QStringLiteral("qtbase"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)},
        {QStringLiteral("morvane"),
         QCoreApplication::applicationDirPath() + QStringLiteral("/../share/morvane/translations")},
    };
    for (const auto& [name, folder] : catalogues) {
        auto translator = std::make_unique<QTranslator>(&app);
        if (translator->load(QLocale(), name, QStringLiteral("_"), folder))
            QCoreApplication::installTranslator(translator.release()); // the application owns it
    }
}

} // namespace morv::cli
