/*
 * Writes and reads the record of one page section and, on request, the records of its objects. The
 * fields have no tags in the file and are recognised by their order alone, so a change to the
 * writer needs the same change in the reader. Yes/no attributes share one line of letters, where a
 * missing letter means the default. Objects are read into the current page, so the page being read
 * must be the current one when they are included.
 */
#include "model/globale.h"
#include "model/jobs.h"
#include "model/report_file/report_file_lines.h"
#include "model/report_file/report_file_objects.h"
#include "model/report_file/report_file_pages.h"
#include "support/errors.h"

namespace morv {

namespace {

// Most letters mark an attribute that is on, but R and X mark autosize and export_ being off. A
// section 3 with fill_tutto, reprint and draw 1, still exported, gives "CFI".
QString section_flags(const cl_sezione& s) {
    QString f;
    auto add = [&f](bool on, char letter) {
        if (on)
            f += QLatin1Char(letter);
    };
    add(s.dont_break_fields, 'A');
    add(s.blanks, 'B');
    add(s.fill_tutto, 'C');
    add(s.dont_print, 'D');
    add(s.dont_break_subsections, 'E');
    add(s.reprint, 'F');
    add(s.conta_records, 'G');
    add(s.draw() == 2, 'H');
    add(s.draw() == 1, 'I');
    add(s.draw_last_line, 'J');
    // Sections above 2 need no letter, because the reader starts them with autosize off.
    add(s.number <= 2 && !s.autosize, 'R');
    add(!s.export_, 'X');
    add(s.print_only_if_subsection_has_records, 'Y');
    return f;
}

// All attributes go back to their defaults first: the section may already exist with other values,
// and the line tells only what differs. Section 1 starts with reprint on, sections 1 and 2 with
// autosize on.
void read_section_flags(const QString& line, cl_sezione& s) {
    s.dont_break_fields = s.blanks = s.fill_tutto = s.dont_print = false;
    s.dont_break_subsections = s.conta_records = s.draw_last_line = false;
    s.print_only_if_subsection_has_records = false;
    s.set_draw(0);
    s.reprint = s.number == 1;
    s.export_ = true;
    s.autosize = s.number <= 2;
    for (QChar c : line) {
        switch (c.unicode()) {
        case 'A':
            s.dont_break_fields = true;
            break;
        case 'B':
            s.blanks = true;
            break;
        case 'C':
            s.fill_tutto = true;
            break;
        case 'D':
            s.dont_print = true;
            break;
        case 'E':
            s.dont_break_subsections = true;
            break;
        case 'F':
            s.reprint = true;
            break;
        case 'G':
            s.conta_records = true;
            break;
        case 'H':
            s.set_draw(2);
            break;
        case 'I':
            s.set_draw(1);
            break;
        case 'J':
            s.draw_last_line = true;
            break;
        case 'R':
            s.autosize = false;
            break;
        case 'X':
            s.export_ = false;
            break;
        case 'Y':
            s.print_only_if_subsection_has_records = true;
            break;
        default:
            // An unknown letter stops the loading, unless the user forces it with shift; then the
            // letter is skipped and the other attributes still count.
            if (!shift_forces_reading())
                throw Error(QStringLiteral("Attributo <%1> sconosciuto per la sezione").arg(c));
        }
    }
}

} // namespace

void write_section_record(report_line_writer& out, const cl_logical_page& page, int n,
                          bool with_objects) {
    const cl_sezione* s = page.section(n);
    if (!s)
        throw Error(QStringLiteral("Sezione %1 inesistente").arg(n));
    // Cut to the same limit that the reader passes to read_short; the two must stay equal.
    out.line(s->name().left(cl_sezione::max_name_length));
    out.line(
        QStringLiteral("%1 %2 %3 %4")
            .arg(s->parent())
            .arg(real_fixed(s->top, 4), real_fixed(s->height, 4), real_fixed(s->group_height, 4)));
    out.line(section_flags(*s));
    out.ff_list(s->sql_select);
    out.line(
        QStringLiteral("%1 %2").arg(s->stampa_anche_se_vuota ? 1 : 0).arg(s->senza_dati ? 1 : 0));
    write_font_block(out, s->font, s->font_colour);
    out.line(s->record_name.left(cl_sezione::max_record_name_length));
    out.ff_list(s->sql_scripts);
    out.line(s->obj_pos_width);
    out.ff_list(s->start_record_sql);
    out.line(s->codice_record);
    out.multiline(s->export_sql);
    out.line(s->export_filename);
    // The reader skips the same six lines. Changing the number on one side only would shift all
    // that follows.
    out.empty_lines(6);
    if (!with_objects)
        return;
    // The count must come before the records, so the page is walked twice. Both loops need the
    // same condition, or the count would disagree with the records.
    int count = 0;
    for (int i = 1; i <= page.object_count; ++i)
        if (page.object(i) && page.object(i)->section == n)
            ++count;
    out.line(QString::number(count));
    // Empty places are left out, so the objects get consecutive positions when read back.
    for (int i = 1; i <= page.object_count; ++i)
        if (page.object(i) && page.object(i)->section == n)
            object_records().write(out, *page.object(i));
}

void read_section_record(report_line_reader& in, report_read_context& ctx, int p, int n,
                         bool with_objects) {
    cl_logical_page& page = logical_page(p);
    const QString name = in.read_short(cl_sezione::max_name_length);
    // The line is taken for section 1 too, to keep the reading in step, but its values are
    // ignored: that section keeps the top and height it already has.
    const QString geometry = in.read_line();
    int parent = 0;
    double top = 0, height = 0, group_height = 0;
    if (n != 1) {
        const QStringList v = split_values(geometry);
        // Section 4 may have parent 1, 2 or 3; 0, 4 or 5 is refused before the page is touched.
        parent = int_at(v, 0);
        // A parent is always an earlier section: the tree cannot loop.
        if (parent < 1 || parent >= n)
            throw Error(
                QStringLiteral("Sezione padre %1 non valida per la sezione %2").arg(parent).arg(n));
        top = real_at(v, 1);
        height = real_at(v, 2);
        group_height = real_at(v, 3);
    }
    // A section already on the page is reused and overwritten; only a missing one is created.
    if (!page.section(n))
        page.set_section(n, std::make_unique<cl_sezione>(n, parent, p));
    cl_sezione& s = *page.section(n);
    s.set_name(name);
    if (n != 1) {
        s.top = top;
        s.height = height;
        s.group_height = group_height;
    }
    read_section_flags(in.read_line(), s);
    s.sql_select = in.read_ff_list();
    // Either value may be missing from the line, and its attribute then stays as it was: "1" sets
    // only the first.
    const QStringList empty_flags = split_values(in.read_line());
    if (empty_flags.size() > 0)
        s.stampa_anche_se_vuota = read_int(empty_flags[0]) != 0;
    if (empty_flags.size() > 1)
        s.senza_dati = read_int(empty_flags[1]) != 0;
    read_font_block(in, {s.font, s.font_colour});
    s.set_record_name(in.read_short(cl_sezione::max_record_name_length));
    s.sql_scripts = in.read_ff_list();
    s.obj_pos_width = in.read_line();
    s.start_record_sql = in.read_ff_list();
    s.codice_record = in.read_line();
    s.export_sql = in.read_multiline();
    s.export_filename = in.read_line();
    in.skip_lines(6);
    // An existing section may still have another parent from before, so the constructor's argument
    // alone is not enough. Section 1 has no parent, and its group is as high as itself.
    if (n != 1)
        s.set_parent(parent);
    else
        s.group_height = s.height;
    // The count only grows: reading section 3 again on a page with 5 sections leaves 5.
    if (n > page.section_count)
        page.section_count = n;
    if (with_objects)
        read_object_records(in, ctx.version, n);
}

// Adds the records after the objects already on the current page. An empty count line means no
// objects.
void read_object_records(report_line_reader& in, int version, int section) {
    cl_logical_page& page = current_page();
    const QString line = in.read_line().trimmed();
    const int count = line.isEmpty() ? 0 : read_int(line);
    // Compared with the room left, before any object is created: with 10 free places, 11 is
    // refused. Subtracting on the limit's side also avoids the overflow that adding a huge count
    // could cause.
    if (count < 0 || count > cl_logical_page::max_objects - page.object_count)
        throw Error(QStringLiteral("Numero di oggetti non valido: %1 (al massimo %2 per pagina)")
                        .arg(count)
                        .arg(cl_logical_page::max_objects));
    for (int i = 0; i < count; ++i) {
        const int position = page.object_count + 1;
        object_records().read(in, position, version, section);
        // The codec must have added exactly one object; otherwise the next record would go to a
        // wrong position.
        if (page.object_count != position)
            throw Error(QStringLiteral("Oggetto %1 non creato").arg(position));
    }
}

} // namespace morv
