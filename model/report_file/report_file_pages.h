#pragma once
// Logical pages in report and logical-page files: the page block (resident, external and
// export form), the print profiles and the section records.

#include "model/report_file/report_file_context.h"

namespace morv {

class Tglobale;
class cl_logical_page;
class report_line_reader;
class report_line_writer;

// The block of logical page p (which is the current page while it is written). The export
// form is the content of a logical-page file: no descriptor lines, its own version line.
void write_page_block(report_line_writer& out, const Tglobale& g, int p, bool export_form);
// The block of logical page p of a report, the current page while it is read; an external
// page is read from its logical-page file.
void read_page_block(report_line_reader& in, report_read_context& ctx, int p);
// A logical-page file's content (its version line included) into page p.
void read_page_file_block(report_line_reader& in, report_read_context& ctx, int p,
                          const QString& file_name);

// Section n of a page; with objects the section's object records follow.
void write_section_record(report_line_writer& out, const cl_logical_page& page, int n,
                          bool with_objects);
void read_section_record(report_line_reader& in, report_read_context& ctx, int p, int n,
                         bool with_objects);

// Empties a page before its block is read: objects, sections 2 to 4, extra profiles.
void clear_page_for_reading(int p);
// Section 1 back to the page: top 0, group height = height, fills its space.
void reset_main_section(Tglobale& g, int p);

// Object records of a section or of a label page: the count line, then the records.
void read_object_records(report_line_reader& in, int version, int section);

} // namespace morv
