/*
 * Reads and writes the block of one logical page, in two forms: resident in a report, or exported
 * as a file of its own. Both reading entries lead to read_page_content, which empties the page,
 * reads sections count, layout and print profiles by file version, and then the section records.
 * The format is positional, so the padding counts of writer and reader must agree line for line. A
 * failed read throws and leaves the page partly filled.
 */
#include "model/report_file/report_file_pages.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "model/misure.h"
#include "model/report_file/page_file.h"
#include "model/report_file/report_file_lines.h"
#include "support/error_messages.h"
#include "support/errors.h"
#include "support/interaction.h"

namespace morv {

namespace {

// More profiles than this on one page is damage: each one is looked up by name.
constexpr int max_profiles = 255;

// Each profile takes ten lines: four with values, five empty, and a letter that is T while another
// profile follows. The reader relies on that letter, as no count is written.
void write_profiles(report_line_writer& out, const cl_logical_page& page) {
    const auto& profiles = page.profiles();
    for (std::size_t i = 0; i < profiles.size(); ++i) {
        const cl_print_profile& p = *profiles[i];
        out.line(p.name().toLower());
        out.line(p.profile_printer);
        out.line(p.profile_tray);
        out.line(QStringLiteral("%1 %2 %3")
                     .arg(p.device_mode)
                     .arg(real_fixed(p.margin_left, 3), real_fixed(p.margin_top, 3)));
        out.empty_lines(5);
        out.line(QString(bool_letter(i + 1 < profiles.size())));
    }
}

// Guards the value before it reaches a profile: only 0, 1 and 2 are accepted.
int device_mode_value(int value) {
    if (value < 0 || value > 2)
        throw Error(QStringLiteral("Modalità del profilo non valida: %1").arg(value));
    return value;
}

// Fills one profile from the file; true when another profile follows.
bool read_profile(report_line_reader& in, cl_print_profile& p, QString& name) {
    // Names are lower-cased on reading and writing, so two names differing only in case count as
    // the same profile in the duplicate check.
    name = in.read_line().toLower();
    if (name.isEmpty())
        name = QStringLiteral("default");
    p.profile_printer = in.read_line();
    p.profile_tray = in.read_line();
    const QStringList v = split_values(in.read_line());
    p.device_mode = device_mode_value(int_at(v, 0));
    p.margin_left = real_at(v, 1);
    p.margin_top = real_at(v, 2);
    in.skip_lines(5);
    return read_bool_letter(in.read_line());
}

// Fills the profile that clear_page_for_reading left in place, then adds the others. The page must
// therefore have at least one profile on entry.
void read_profiles(report_line_reader& in, cl_logical_page& page) {
    cl_print_profile& first = *page.profiles().front();
    QString name;
    bool more = read_profile(in, first, name);
    // Named before the loop, so that the duplicate check below also covers the first profile.
    first.set_name(name);
    for (int count = 1; more; ++count) {
        // count is the number of profiles already read, so 255 pass and the announcement of one
        // more fails.
        if (count >= max_profiles)
            throw Error(QStringLiteral("Troppi profili di stampa"));
        cl_print_profile next;
        more = read_profile(in, next, name);
        if (page.find_profile(name))
            throw Error(QStringLiteral("Il profile <") + name + QStringLiteral(" esiste già"));
        page.add_profile(name, &next);
    }
}

// The orientation, size, margins and printer of files older than version 544.
void read_old_page_layout(report_line_reader& in, report_read_context& ctx, cl_logical_page& page) {
    // Four lines are consumed whatever the version: two for orientation and measures, two for
    // mode, printer and tray. Where a version did not store them, the lines are skipped; the
    // measures then come from the legacy values in ctx.
    const int v = ctx.version;
    cl_print_profile& profile = *page.profiles().front();
    if (v >= 525) {
        page.landscape = read_bool_letter(in.read_line());
        const QStringList s = split_values(in.read_line());
        page.page_width = real_at(s, 0);
        page.set_page_height(real_at(s, 1));
        profile.margin_left = real_at(s, 2);
        profile.margin_top = real_at(s, 3);
    } else {
        in.skip_lines(2);
        page.landscape = ctx.g.legacy_landscape;
        page.page_width = ctx.legacy_width;
        page.set_page_height(ctx.legacy_height);
        profile.margin_left = ctx.legacy_left;
        profile.margin_top = ctx.legacy_top;
    }
    if (v >= 527) {
        const QString mode = in.read_line();
        profile.device_mode = 0;
        if (!mode.isEmpty()) {
            // The mode is a single digit glued to the printer name: "2Name" gives mode 2 and
            // printer "Name". An empty line means mode 0 and no printer.
            if (mode[0].unicode() < '0' || mode[0].unicode() > '9')
                throw Error(QStringLiteral("Modalità del profilo non valida"));
            profile.device_mode = device_mode_value(mode[0].unicode() - '0');
        }
        profile.profile_printer = mode.mid(1);
        profile.profile_tray = in.read_line();
    } else {
        in.skip_lines(2);
    }
}

// Lines 8 to 15 of the page block: what a resident page and a logical-page file share.
void read_page_content(report_line_reader& in, report_read_context& ctx, int p, bool export_form) {
    Tglobale& g = ctx.g;
    cl_logical_page& page = logical_page(p);
    const int v = ctx.version;
    clear_page_for_reading(p);
    int count = 1;
    // Files before 258 have neither the count line nor the description, and their pages have one
    // section.
    if (v >= 258) {
        const QString line = in.read_line().trimmed();
        count = line.isEmpty() ? 1 : read_int(line);
        if (count < 1 || count > cl_logical_page::max_sections)
            throw Error(QStringLiteral("Numero di sezioni non valido: %1").arg(count));
        g.page_info[p].description = in.read_line();
    }
    if (v >= 544) {
        page.landscape = read_bool_letter(in.read_line());
        const QStringList s = split_values(in.read_line());
        page.page_width = real_at(s, 0);
        page.set_page_height(real_at(s, 1));
        read_profiles(in, page);
    } else {
        read_old_page_layout(in, ctx, page);
    }
    // The last argument must follow the same rule as in write_page_block: true for sections after
    // the first, and for the first one only in report mode.
    for (int n = 1; n <= count; ++n)
        read_section_record(in, ctx, p, n, g.report_mode || n != 1);
    // Set only after the section records are read; until then the page still counts the one
    // section left by the clearing.
    page.section_count = count;
    in.skip_lines(20);
    if (export_form)
        in.skip_lines(12);
}

} // namespace

void clear_page_for_reading(int p) {
    cl_logical_page& page = logical_page(p);
    // Runs from the last object down and deselects each position before emptying it, while
    // object_count still covers it.
    for (int i = page.object_count; i >= 1; --i) {
        page.set_selected(i, false);
        page.set_object(i, nullptr);
    }
    page.object_count = 0;
    // Section 1 is kept if it exists and created otherwise, so a page has a main section even
    // before its record is read.
    for (int s = 2; s <= cl_logical_page::max_sections; ++s)
        page.set_section(s, nullptr);
    page.section_count = 1;
    if (!page.section(1))
        page.set_section(1, std::make_unique<cl_sezione>(1, 0, p));
    // Only the first profile stays; the file fills it and adds the others.
    while (page.profiles().size() > 1)
        if (!page.delete_profile(page.profiles().back()->name()))
            break;
    page.select_profile(page.profiles().front()->name());
}

// Takes group_height from the section's present height, so call it after that height is set. The
// panel is placed last, once the values are in order, and only where a designer is attached.
void reset_main_section(Tglobale& g, int p) {
    cl_logical_page& page = logical_page(p);
    if (!page.section(1))
        page.set_section(1, std::make_unique<cl_sezione>(1, 0, p));
    cl_sezione& main = *page.section(1);
    main.top = 0;
    main.group_height = main.height;
    main.fill_tutto = true;
    if (g.designer)
        g.designer->place_section_panel(p, 1);
}

void write_page_block(report_line_writer& out, const Tglobale& g, int p, bool export_form) {
    const cl_logical_page_info& info = g.page_info[p];
    const cl_logical_page& page = logical_page(p);
    out.empty_lines(3);
    if (!export_form) {
        // The letter and the file name share one line: the reader takes the first character as the
        // flag and the rest as the name, which may be empty.
        out.line(bool_letter(info.external) + info.external_file);
        out.line(info.page_id);
        out.line(QString(bool_letter(info.message_if_not_printed)));
        out.empty_lines(3);
        // An external page ends here, after seven padding lines; its sections and profiles are not
        // written into the report.
        if (info.external) {
            out.empty_lines(7);
            return;
        }
    } else {
        // An exported page carries its own version, because it can be read apart from the report
        // that wrote it.
        out.line(QString::number(current_file_version));
        out.empty_lines(12);
    }
    out.line(QString::number(page.section_count));
    out.line(info.description);
    out.line(QString(bool_letter(page.landscape)));
    out.line(real_long(page.page_width) + QLatin1Char(' ') + real_long(page.page_height()));
    write_profiles(out, page);
    for (int n = 1; n <= page.section_count; ++n)
        write_section_record(out, page, n, g.report_mode || n != 1);
    out.empty_lines(20);
    if (export_form)
        out.empty_lines(12);
}

void read_page_block(report_line_reader& in, report_read_context& ctx, int p) {
    Tglobale& g = ctx.g;
    cl_logical_page_info& info = g.page_info[p];
    const int v = ctx.version;
    // The block grew with the versions: the external flag and file came with 261, the page id and
    // message flag with 563. For older files these lines are not consumed, and info keeps the
    // values it had.
    if (v >= 261) {
        in.skip_lines(3);
        const QString line = in.read_line();
        info.external = read_bool_letter(line);
        info.external_file = line.mid(1);
    }
    if (v >= 563) {
        info.page_id = in.read_line();
        // Only an exact "F" switches the message off; an empty line leaves it on.
        info.message_if_not_printed = in.read_line() != QLatin1String("F");
        in.skip_lines(3);
    }
    if (info.external) {
        // The reader is not passed on, so it still stands before the seven padding lines, which
        // must be skipped to reach the next record.
        read_external_page(ctx, p);
        in.skip_lines(7);
        return;
    }
    read_page_content(in, ctx, p, false);
}

void read_page_file_block(report_line_reader& in, report_read_context& ctx, int p,
                          const QString& file_name) {
    in.skip_lines(3);
    const QString version_line = in.read_line().trimmed();
    // The version is read as a real and rounded, so both "544" and "5.44E+0002" give 544. The
    // number 1 is treated as 256, which selects the oldest layout branches.
    int version = int(misure_round(read_real(version_line)));
    if (version == 1)
        version = 256;
    if (version > current_file_version) {
        show_message(
            QStringLiteral("La versione di <") + file_name + QStringLiteral("> è troppo moderna.") +
                QStringLiteral("\r\n\r\n") +
                QStringLiteral("Per porterla utilizzare è necessario aggiornare il programma"),
            job_caption(), mb::icon_error);
        throw Error(QStringLiteral("Versione del file della pagina logica troppo recente"));
    }
    if (version < 525)
        ctx.g.external_too_old = true;
    in.skip_lines(12);
    // The page is read with its own version in a copy of the context, so the caller's version
    // still applies to the rest of the report. The legacy measures come along with the copy.
    report_read_context inner = ctx;
    inner.version = version;
    read_page_content(in, inner, p, true);
}

} // namespace morv
