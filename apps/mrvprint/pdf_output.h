#pragma once
// The PDF file of "-o FILE": checked before the print, replaced only after a print that
// ended as done, through the system's one save routine.

#include <QString>
#include <QStringList>

namespace morv::mrvprint {

// Raises save_failure when FILE exists and is not a regular file (or a link to one).
void check_pdf_target(const QString& target);

// Raises save_failure when target is the report file itself, which the PDF would replace.
void check_pdf_not_the_report(const QString& target, const QString& report);

// Joins the documents the built-in printer wrote into folder (written: the files in the
// order they were written) and saves them over target; raises Error (the previous file
// untouched) when that fails.
void save_pdf(const QString& folder, const QStringList& written, const QString& target);

} // namespace morv::mrvprint
