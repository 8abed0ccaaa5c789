#pragma once
// The body of a report file: the logical pages of a "Report", or the one page of an
// "Etichetta" (a label sheet).

#include "model/report_file/report_file_context.h"

namespace morv {

class Tglobale;
class report_line_reader;
class report_line_writer;

// Each page is selected while its block is written; the current page is restored.
void write_report_body(report_line_writer& out, Tglobale& g);
void read_report_body(report_line_reader& in, report_read_context& ctx);

void write_label_body(report_line_writer& out, Tglobale& g);
void read_label_body(report_line_reader& in, report_read_context& ctx);

// Asks about each pair of near-identical objects of page p (the current page) whether to
// delete the second one.
void check_duplicates(int p);

} // namespace morv
