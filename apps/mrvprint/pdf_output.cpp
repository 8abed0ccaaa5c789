#include "pdf_output.h"
#include "print_text.h"

#include "support/errors.h"
#include "support/file_save.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <sys/stat.h>

namespace morv::mrvprint {

namespace {

QByteArray read_all(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(print_text::tr("Impossibile leggere <%1>: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(print_text::tr("Impossibile leggere <%1>: %2").arg(path, file.errorString()));
    return bytes;
}

// One PDF with all the documents, in the order the printer wrote them (their times may be
// equal to the millisecond, so the folder's order by time cannot tell).
QByteArray joined_documents(const QString& folder, const QStringList& written) {
    const QDir dir(folder);
    QStringList files;
    for (const QString& file : written)
        if (QFileInfo(file).absolutePath() == QFileInfo(folder).absoluteFilePath())
            files << QFileInfo(file).fileName();
    if (files.isEmpty())
        throw Error(print_text::tr("La stampa non ha prodotto alcun documento PDF"));
    if (files.size() == 1)
        return read_all(dir.filePath(files.front()));
    // The joined file stays in the private folder; only the save touches the target.
    const QString joined = dir.filePath(QStringLiteral("joined.pdf.out"));
    QStringList args;
    for (const QString& f : files)
        args << dir.filePath(f);
    args << joined;
    if (QProcess::execute(QStringLiteral("pdfunite"), args) != 0)
        throw Error(print_text::tr("Impossibile unire i documenti PDF (pdfunite)"));
    return read_all(joined);
}

} // namespace

void check_pdf_target(const QString& target) {
    check_save_target(target);
    // Said before the print, not after it has run to the end.
    if (!QFileInfo(QFileInfo(target).absolutePath()).isDir())
        throw save_failure(QLatin1Char('<') + target +
                           QStringLiteral("> è in una cartella che non esiste"));
}

void check_pdf_not_the_report(const QString& target, const QString& report) {
    struct stat t {};
    struct stat r {};
    // The same file under another name or through a link counts too.
    if (::stat(QFile::encodeName(target).constData(), &t) != 0 ||
        ::stat(QFile::encodeName(report).constData(), &r) != 0)
        return;
    if (t.st_dev == r.st_dev && t.st_ino == r.st_ino)
        throw save_failure(QLatin1Char('<') + target + QStringLiteral("> è il report da stampare"));
}

void save_pdf(const QString& folder, const QStringList& written, const QString& target) {
    save_file(target, joined_documents(folder, written));
}

} // namespace morv::mrvprint
