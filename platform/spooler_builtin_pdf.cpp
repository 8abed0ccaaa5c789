/*
 * Implements a printer that has no spooler behind it: a job copies the finished PDF into a folder
 * under a name made from the document's title. make_builtin_pdf_job settles the folder when the
 * job is created, and the name is chosen in submit, where taken names are passed over. The
 * description of the printer is a fixed table whose default values are positions in its own lists.
 */
#include "spooler_builtin_pdf.h"

#include "printer_port.h"
#include "support/errors.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace morv {

namespace {

// A printable margin of about 4 mm on each side, as a typical laser printer has.
constexpr int margin = 423;

// Lengths are in hundredths of a millimetre: 21000 is 210 mm, and the margin of 423 is 4.23 mm,
// the same on all four sides.
SpoolerMedia media(const char* name, int width, int length) {
    return SpoolerMedia{QString::fromLatin1(name), width, length, margin, margin, margin, margin};
}

class BuiltinPdfJob : public SpoolerJob {
public:
    BuiltinPdfJob(QString title, QString folder)
        : title_(std::move(title)), folder_(std::move(folder)) {}

    int id() const override { return 0; }

    // Creates the folder if needed, finds a free name and copies the document. The source is
    // opened once, before the names are tried; passing over a name reads nothing from it, so the
    // copy starts at its first byte.
    void submit(const QString& pdf_file) override {
        if (!QDir().mkpath(folder_))
            throw Error(QStringLiteral("Impossibile creare la cartella %1").arg(folder_));
        const QFileInfo base(QDir(folder_).filePath(pdf_file_name_for_title(title_)));
        QFile source(pdf_file);
        if (!source.open(QIODevice::ReadOnly))
            throw Error(source.errorString());
        // A taken name moves on to the next number: an existing file is never replaced.
        for (int n = 1; n < 10000; ++n) {
            // The title "Fattura" gives "Fattura.pdf", then "Fattura (2).pdf" and so on.
            // completeBaseName removes only the last extension, so "a.b.pdf" becomes "a.b
            // (2).pdf".
            const QString target = n == 1 ? base.filePath()
                                          : QStringLiteral("%1/%2 (%3).pdf")
                                                .arg(base.path(), base.completeBaseName())
                                                .arg(n);
            // exists() follows links and says no for one whose target is gone, so links are tested
            // separately and their names count as taken.
            if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
                continue;
            // A new file, so the umask gives its mode as for any file the user makes.
            QFile out(target);
            // NewOnly makes the system refuse a name that another program took since the test
            // above. If the file exists now, that was the cause and the next number is tried;
            // otherwise the folder cannot be written and the error is final.
            if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
                if (QFileInfo::exists(target))
                    continue;
                throw Error(out.errorString());
            }
            // Copied in pieces: a long document is never held whole in memory.
            QString why;
            while (why.isEmpty() && !source.atEnd()) {
                const QByteArray piece = source.read(1 << 16);
                if (piece.isEmpty() && source.error() != QFileDevice::NoError)
                    why = source.errorString();
                else if (out.write(piece) != piece.size())
                    why = out.errorString();
            }
            // Written data may still sit in the buffer, so a full disk can show up only at this
            // flush. Without it the job would report success for a short file.
            if (why.isEmpty() && !out.flush())
                why = out.errorString();
            if (!why.isEmpty()) {
                // A half-written PDF is removed, so a failed job leaves no file under the
                // document's name.
                out.remove();
                throw Error(why);
            }
            // Set only after a complete copy, so output_file() stays empty for a job that failed
            // or was never submitted.
            output_ = target;
            return;
        }
        throw Error(QStringLiteral("Impossibile scrivere il file PDF in %1").arg(folder_));
    }

    // There is nothing to withdraw: submit has finished the copy, or removed it, by the time it
    // returns.
    void cancel() override {}
    QString output_file() const override { return output_; }

private:
    QString title_;
    QString folder_;
    QString output_;
};

} // namespace

DestinationInfo builtin_pdf_info() {
    DestinationInfo info;
    info.name = builtin_pdf_printer_name();
    info.media = {media("iso_a4_210x297mm", 21000, 29700),
                  media("na_letter_8.5x11in", 21590, 27940)};
    info.default_media = 0;
    // A PDF page takes any size.
    info.custom_media = true;
    info.resolutions = {{300, 300}, {600, 600}};
    info.default_resolution = 0;
    // Each tray has a shown name, then the option and the value that select it in a job.
    info.trays = {
        {QStringLiteral("Cassetto 1"), QStringLiteral("InputSlot"), QStringLiteral("Tray1")},
        {QStringLiteral("Cassetto 2"), QStringLiteral("InputSlot"), QStringLiteral("Tray2")}};
    info.default_tray = 0;
    info.orientation = true;
    // One file per document: the print engine draws its copies itself.
    info.copies = false;
    info.collate = false;
    info.sides = {QStringLiteral("one-sided")};
    info.default_sides = QStringLiteral("one-sided");
    return info;
}

// The environment variable is used exactly as written. Only the caller's folder has its
// backslashes turned round, so "stampe\conti" becomes "stampe/conti".
QString builtin_pdf_folder(const QString& caller_folder) {
    const QString env = qEnvironmentVariable("MORVANE_PDF_DIR");
    if (!env.isEmpty())
        return env;
    if (!caller_folder.isEmpty())
        return QString(caller_folder).replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::home().filePath(QStringLiteral("PDF"));
}

// Cleans the title in steps whose order matters: the extension goes before the length is cut, so
// it is not doubled or cut in half. "Conto: A/B.pdf" becomes "Conto_ A_B.pdf", and a title of dots
// alone ends as "documento.pdf".
QString pdf_file_name_for_title(const QString& title) {
    QString name;
    for (const QChar c : title) {
        static const QString refused = QStringLiteral("/\\:*?\"<>|");
        name += (c.unicode() < 0x20 || refused.contains(c)) ? QLatin1Char('_') : c;
    }
    name = name.trimmed();
    if (name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive))
        name.chop(4);
    // No hidden files and no "." or ".." names.
    while (name.startsWith(QLatin1Char('.')))
        name.remove(0, 1);
    // Trimmed again, since the cut can fall just after a blank and removing leading dots can
    // uncover one.
    name = name.left(120).trimmed();
    if (name.isEmpty())
        name = QStringLiteral("documento");
    return name + QStringLiteral(".pdf");
}

std::unique_ptr<SpoolerJob> make_builtin_pdf_job(const QString& title, const JobOptions& options) {
    return std::make_unique<BuiltinPdfJob>(title, builtin_pdf_folder(options.output_folder));
}

} // namespace morv
