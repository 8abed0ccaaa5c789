/*
 * Appends numbered, time-stamped lines to a job's parameter log, with one common writer behind the
 * three kinds of entry. The file is opened and closed for each entry, so earlier lines are on file
 * when the next one is added.
 */
#include "parameter_log.h"

#include "runtime_job.h"

#include "model/globale.h"
#include "support/cp1252.h"
#include "support/data.h"
#include "support/path_lookup.h"

#include <QDateTime>
#include <QFile>

namespace morv::rt {

namespace {

void append(runtime_job& job, const QString& text, bool blank_line_first) {
    if (!job.g || !job.g->log_parametri || job.path.isEmpty())
        return;
    QFile file(with_extension(job.path, QStringLiteral(".PARM")));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append))
        return;
    // Counted only once the file is open, so a failed opening leaves no gap in the numbers. Entry
    // 7 starts with "00000007 ".
    ++job.parameter_entries;
    QString line = blank_line_first ? QStringLiteral("\r\n") : QString();
    // The text is joined with + and not passed to arg, so a "%1" inside a value stays as it is.
    line += QStringLiteral("%1 ").arg(job.parameter_entries, 8, 10, QLatin1Char('0')) +
            log_timestamp(QDateTime::currentDateTime(), true) + QLatin1Char('\t') + text +
            QStringLiteral("\r\n");
    file.write(to_cp1252(line));
}

} // namespace

void write_parameter_entry(runtime_job& job, const QString& name, const QString& value) {
    append(job, name + QLatin1Char('=') + value, false);
}

void write_parameter_marker(runtime_job& job, const QString& marker) {
    append(job, marker + QStringLiteral(" ====================="),
           marker == QLatin1String("start"));
}

void write_parameter_line(runtime_job& job, const QString& text) {
    append(job, text, false);
}

} // namespace morv::rt
