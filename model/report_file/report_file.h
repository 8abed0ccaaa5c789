#pragma once
// Report files (".MRV"): reading and writing the whole report, the backup ".~MR", and the
// operations behind Tglobale::load_report and Tglobale::save_report.

#include <QByteArray>
#include <QString>
#include <QStringList>

class QIODevice;

namespace morv {

class Tglobale;

// The designer's and the runtime's open: chooses the file, closes the current report,
// reads, reports failures to the user. True when the report was read.
bool load_report_file(Tglobale& g, const QString& name, const QString& substitutions);
// Save: signature, read-only checks, backup, a new file that replaces the old one only
// once it is complete, logical-page files. True when saved.
bool save_report_file(Tglobale& g, const QString& name);

// Reading from the file's first line to its end into the current (closed) report; fails by
// exception (Abandon after a message of its own). path is the report's own name.
void read_report_stream(Tglobale& g, QIODevice& device, const QString& path,
                        const QString& substitutions);
// The bytes of the report file as the report stands, with this save history block.
QByteArray write_report_content(Tglobale& g, const QStringList& history);

// The name with its extension replaced by ".~MR" (an extension is what follows a "."
// among the last four characters; a name without one gets ".~MR" appended).
QString backup_file_name(const QString& name);
// A file that nobody may write: no write permission bit, or not writable by this process.
bool file_is_read_only(const QString& path);

// The reader's own words for the last failed read (empty after a success).
QString last_report_read_failure();

// Installs this container as the global context's report_file_format.
void install_report_file_container();

} // namespace morv
