#pragma once
// The built-in printer "Morvane PDF": always there (unless MORVANE_PDF_PRINTER=0), A4 and
// Letter, 300 and 600 dpi, two trays. Each document becomes a PDF file in its folder.

#include "spooler.h"

namespace morv {

// What the built-in printer offers.
DestinationInfo builtin_pdf_info();

// Where the built-in printer writes: $MORVANE_PDF_DIR when set, else the caller's
// folder, else ~/PDF.
QString builtin_pdf_folder(const QString& caller_folder);

// A file name for a document title: no separators or characters that file systems
// refuse, never empty, with ".pdf".
QString pdf_file_name_for_title(const QString& title);

// A job of the built-in printer: submit copies the document into the folder under a
// name made from the title (" (2)", " (3)"... when taken).
std::unique_ptr<SpoolerJob> make_builtin_pdf_job(const QString& title, const JobOptions& options);

} // namespace morv
