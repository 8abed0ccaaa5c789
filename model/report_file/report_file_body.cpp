/*
 * Reads and writes the part of a report file that holds the logical pages, either as a full report
 * or as a label with a single page. A page is made current before its content is read or written.
 * Writing puts the earlier page back through page_restorer, while reading leaves the last page it
 * selected current. The readers take the lines in the order in which the writers produce them, so
 * both sides have to change together.
 */
#include "model/report_file/report_file_body.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "model/report_file/report_file_lines.h"
#include "model/report_file/report_file_objects.h"
#include "model/report_file/report_file_pages.h"
#include "support/debug_log.h"
#include "support/errors.h"

namespace morv {

namespace {

const QString read_caption = QStringLiteral("READ_REPORT");

// Puts the previously current page back on every path.
class page_restorer {
public:
    explicit page_restorer(Tglobale& g) : g_(g), previous_(current_page_index()) {}
    ~page_restorer() {
        // An index of 0 means that no page was current, so there is nothing to go back to.
        if (previous_ != 0 && previous_ != current_page_index())
            g_.select_logical_page(previous_, false, false);
    }
    page_restorer(const page_restorer&) = delete;
    page_restorer& operator=(const page_restorer&) = delete;

private:
    Tglobale& g_;
    int previous_;
};

void finish_page(int p) {
    // The codec is optional here; without one the page stays as read.
    if (object_record_codec* codec = installed_object_record_codec())
        codec->finish_page(p);
}

} // namespace

void write_report_body(report_line_writer& out, Tglobale& g) {
    // Written before the loop changes the current page, because the first value is that page's
    // section count. The reader uses only the second value: "2 3" means three pages.
    out.line(QStringLiteral("%1 %2").arg(current_page().section_count).arg(g.logical_page_count));
    page_restorer restore(g);
    for (int p = 1; p <= g.logical_page_count; ++p) {
        g.select_logical_page(p, false, false);
        write_page_block(out, g, p, false);
    }
}

void read_report_body(report_line_reader& in, report_read_context& ctx) {
    Tglobale& g = ctx.g;
    const QStringList first = split_values(in.read_line());
    // A first line with a single value means one page. The count is checked before the descriptors
    // are cleared, so a bad one leaves them as they were.
    const int count = first.size() > 1 ? read_int(first[1]) : 1;
    if (count < 1 || count > cl_job::max_pages)
        throw Error(QStringLiteral("Numero di pagine logiche non valido: %1").arg(count));
    trace(QStringLiteral("BEGIN OF"), read_caption);
    for (auto& info : g.page_info)
        info = {};
    g.logical_page_count = count;
    int read = 0;
    for (int p = 1; p <= count && !in.at_end(); ++p) {
        trace(QStringLiteral("inizio loop %1").arg(p), read_caption);
        g.select_logical_page(p, false, false);
        trace(QStringLiteral("105"), read_caption);
        if (p > 1)
            reset_main_section(g, p);
        trace(QStringLiteral("110"), read_caption);
        try {
            read_page_block(in, ctx, p);
        } catch (...) {
            trace(QStringLiteral("*errore*"), QStringLiteral("READ_PAGINA_LOGICA_ATTIVA()"));
            throw;
        }
        trace(QStringLiteral("120"), read_caption);
        finish_page(p);
        check_duplicates(p);
        // Marks the last page read to its end: if the first line says 5 and the file ends after
        // page 3, logical_page_count becomes 3.
        read = p;
    }
    // A file that ends early has only the pages it holds.
    g.logical_page_count = std::max(1, read);
    trace(QStringLiteral("END OF"), read_caption);
}

void write_label_body(report_line_writer& out, Tglobale& g) {
    // Created before page 1 is selected, so it remembers the earlier page and returns to it even
    // when writing throws.
    page_restorer restore(g);
    g.select_logical_page(1, false, false);
    const cl_logical_page& page = logical_page(1);
    out.line(QString::number(page.object_count));
    for (int i = 1; i <= page.object_count; ++i)
        if (page.object(i))
            object_records().write(out, *page.object(i));
    write_section_record(out, page, 1, false);
    out.line(QStringLiteral("%1 %2 %3 %4")
                 .arg(real_fixed(page.page_width, 4), real_fixed(page.page_height(), 4),
                      real_fixed(page.current_profile().margin_left, 4),
                      real_fixed(page.current_profile().margin_top, 4)));
    out.empty_lines(12);
}

void read_label_body(report_line_reader& in, report_read_context& ctx) {
    Tglobale& g = ctx.g;
    g.logical_page_count = 1;
    for (auto& info : g.page_info)
        info = {};
    g.select_logical_page(1, false, false);
    clear_page_for_reading(1);
    read_object_records(in, ctx.version, 1);
    cl_logical_page& page = logical_page(1);
    // A label that ends after its objects has no section or size lines to read.
    if (!in.at_end()) {
        read_section_record(in, ctx, 1, 1, false);
        // Before version 532 no size line is expected; reading one would shift the 12 lines
        // skipped below.
        if (ctx.version >= 532) {
            const QStringList v = split_values(in.read_line());
            page.page_width = real_at(v, 0);
            page.set_page_height(real_at(v, 1));
            page.current_profile().margin_left = real_at(v, 2);
            page.current_profile().margin_top = real_at(v, 3);
        }
        in.skip_lines(12);
    }
    finish_page(1);
}

} // namespace morv
