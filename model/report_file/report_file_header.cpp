/*
 * Writes and reads the header of a report file, a fixed sequence of lines in which position alone
 * tells what a line means. write_report_header always writes the newest layout, and
 * read_report_header consumes the same sequence, using ctx.version to decide which lines exist or
 * count. A line added, dropped or moved on one side must be matched on the other, or all later
 * lines shift. The flags line is the one part made of letters, with its own pair of functions.
 */
#include "model/report_file/report_file_header.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "model/misure.h"
#include "model/report_file/report_file_lines.h"
#include "support/debug_log.h"
#include "support/errors.h"
#include "support/secrets.h"
#include "support/system_utils.h"

#include <algorithm>

namespace morv {

namespace {

const QString load_caption = QStringLiteral("LOAD");

// Pads with zeros to the fixed width that three_digits expects: 90 becomes "090".
QString padded3(int value) {
    return QStringLiteral("%1").arg(value, 3, 10, QLatin1Char('0'));
}

// Three digits after a letter of the flags line.
int three_digits(const QString& line, qsizetype& i) {
    // i is the caller's position in the line and moves past the digits read. For "J090" it starts
    // after the J, and value goes 0, 9, 90.
    if (i + 3 > line.size())
        throw Error(QStringLiteral("Riga dei flag troncata"));
    int value = 0;
    for (int k = 0; k < 3; ++k) {
        const QChar c = line[i++];
        // isDigit() also accepts digits of other scripts; these lie above '9' and would spoil the
        // subtraction below.
        if (!c.isDigit() || c.unicode() > '9')
            throw Error(QStringLiteral("Cifra attesa nella riga dei flag"));
        value = value * 10 + (c.unicode() - '0');
    }
    return value;
}

// Counts that later loops run over: beyond these they are damage.
int bounded(int value, int low, int high) {
    // Both limits are allowed values; anything outside throws, which ends the read.
    if (value < low || value > high)
        throw Error(QStringLiteral("Valore fuori dai limiti: %1").arg(value));
    return value;
}

} // namespace

// ---- flags line ------------------------------------------------------------------------

QString write_flags_line(const report_settings& s) {
    // A letter is written only where a setting differs from what read_flags_line assumes without
    // it; isolation and the two JPEG numbers are always written. With those defaults the line is
    // "t0J090P100". Case matters: D and d, L and l, T and t are different flags.
    QString f;
    if (s.textmode_report)
        f += QLatin1Char('A');
    if (s.db_use_alias)
        f += QLatin1Char('B');
    if (s.commit_transaction)
        f += QLatin1Char('C');
    if (s.sql_debug)
        f += QLatin1Char('D');
    if (s.log_all_events)
        f += QLatin1Char('d');
    // For settings that are on by default, the letter means off.
    if (!s.compressed_bmp)
        f += QLatin1Char('E');
    if (s.create_index && s.show_index)
        f += QLatin1Char('I');
    if (s.create_index)
        f += QLatin1Char('K');
    if (s.log_parametri)
        f += QLatin1Char('L');
    if (s.login_prompt)
        f += QLatin1Char('l');
    if (!s.autosize_page)
        f += QLatin1Char('R');
    if (s.use_transaction)
        f += QLatin1Char('T');
    f += QLatin1Char('t') + QString::number(std::clamp(s.isolation, 0, 2));
    if (!s.show_hidden_objects)
        f += QLatin1Char('S');
    // Values outside their ranges would not fit their three digits.
    f += QLatin1Char('J') + padded3(std::clamp(s.jpeg_compression_quality, 1, 100));
    f += QLatin1Char('P') + padded3(std::clamp(s.jpeg_percentuale, 5, 500));
    if (!s.force_font_exist)
        f += QLatin1Char('F');
    return f;
}

void read_flags_line(const QString& line, report_settings& s) {
    // Every setting the line can carry is reset first, because an absent letter means its default
    // and not the value held before.
    s.textmode_report = s.db_use_alias = s.use_transaction = s.commit_transaction = false;
    s.sql_debug = s.log_all_events = s.legacy_landscape = s.create_index = false;
    s.show_index = s.log_parametri = s.login_prompt = false;
    s.isolation = 0;
    s.show_hidden_objects = s.autosize_page = s.force_font_exist = s.compressed_bmp = true;
    s.jpeg_compression_quality = 90;
    s.jpeg_percentuale = 100;
    // The loop has no step of its own, since t, J and P also consume the characters after them.
    for (qsizetype i = 0; i < line.size();) {
        const QChar c = line[i++];
        switch (c.unicode()) {
        case 'A':
            s.textmode_report = true;
            break;
        case 'B':
            s.db_use_alias = true;
            break;
        case 'C':
            s.commit_transaction = true;
            break;
        case 'D':
            s.sql_debug = true;
            break;
        case 'd':
            s.log_all_events = true;
            break;
        case 'E':
            s.compressed_bmp = false;
            break;
        case 'I':
            s.show_index = true;
            break;
        case 'K':
            s.create_index = true;
            break;
        case 'L':
            s.log_parametri = true;
            break;
        case 'l':
            s.login_prompt = true;
            break;
        case 'R':
            s.autosize_page = false;
            break;
        case 'T':
            s.use_transaction = true;
            break;
        case 'S':
            s.show_hidden_objects = false;
            break;
        case 'F':
            s.force_font_exist = false;
            break;
        case 'H':
            // write_flags_line never produces this letter, so it only comes from files written
            // otherwise.
            s.legacy_landscape = true;
            break;
        case 't': {
            // At the end of the line d is the null character, which lies below '0' and fails the
            // check like a wrong digit.
            const QChar d = i < line.size() ? line[i++] : QChar();
            if (d.unicode() < '0' || d.unicode() > '2')
                throw Error(QStringLiteral("Livello di isolamento non valido"));
            s.isolation = d.unicode() - '0';
            break;
        }
        case 'J':
            s.jpeg_compression_quality = three_digits(line, i);
            break;
        case 'P':
            s.jpeg_percentuale = three_digits(line, i);
            break;
        default:
            throw Error(QStringLiteral("Attributo <%1> sconosciuto nella riga dei flag").arg(c));
        }
    }
    // Tested after the loop because letters can come in any order: in "CT" the C is met before the
    // T it depends on. Without T, the C is dropped.
    s.commit_transaction = s.commit_transaction && s.use_transaction;
    s.show_index = s.show_index && s.create_index;
}

// ---- writing ---------------------------------------------------------------------------

void write_report_header(report_line_writer& out, const Tglobale& g, const QStringList& history) {
    const Tmisure& m = misure();
    out.line(QStringLiteral("File formato MORVANE"));
    // Padded to four characters, so 571 is written with a leading blank.
    out.line(QStringLiteral("%1").arg(current_file_version, 4));
    out.line(g.descrizione_report);
    out.line(write_font_line(g.textmode_font, g.textmode_font_colour));
    out.line(QStringLiteral("%1 %2 %3 %4")
                 .arg(g.textmode_columns)
                 .arg(g.textmode_rows)
                 .arg(g.textmode_cpi)
                 .arg(g.textmode_lpi));
    out.line(g.default_image_filename);
    out.line(g.default_export_filepath);
    out.multiline(write_history_block(history));
    out.ff_list(g.remarks);
    // read_report_header skips exactly five lines at this place.
    out.empty_lines(5);
    // The four zeros hold the places of the old page sizes and margins, so that the label counts
    // remain the fifth and sixth values.
    out.line(QStringLiteral("0 0 0 0 %1 %2 %3 %4 %5")
                 .arg(m.lab_per_row)
                 .arg(m.lab_per_page)
                 .arg(real_fixed(m.labels_gap_x, 4), real_fixed(m.labels_gap_y, 4),
                      bool_word(m.show_griglia)));
    out.line(bool_word(m.print_bordo));
    out.line(bool_word(m.pagina_intera));
    // The first blank separates the two names when the line is read back.
    out.line(g.db_alias_or_driver + QLatin1Char(' ') + g.db_table);
    out.line(g.default_code_field);
    out.line(g.printer_main);
    out.line(bool_word(g.report_mode));
    // current_page_index() is 0 when no page is current; the stored page is then 1.
    out.line(QStringLiteral("%1 %2 %3")
                 .arg(g.use_griglia ? 1 : 0)
                 .arg(g.griglia)
                 .arg(std::max(1, current_page_index())));
    out.line(write_flags_line(g));
    out.string_list(g.sql_pre_01);
    out.string_list(g.sql_pre_02);
    out.string_list(g.sql_pre_03);
    out.string_list(g.sql_post_01);
    out.string_list(g.stored_procs);
    out.line(g.printer_alt);
    out.line(QString::number(g.numero_copie_default));
    out.line(g.tray_main);
    out.line(g.tray_alt);
    out.line(QStringLiteral("%1 %2").arg(g.phisical_page_width).arg(g.phisical_page_height));
    out.line(QString(bool_letter(g.forza_printer_report)));
    out.line(QString::number(m.printer_paper_height));
    // The lines are joined with the same separator that read_scripts_and_printers splits by.
    out.multiline(g.db_params.join(QStringLiteral("\r\n")));
    out.empty_lines(2);
}

// ---- reading ---------------------------------------------------------------------------

namespace {

void read_text_mode(report_line_reader& in, Tglobale& g) {
    trace(QStringLiteral("$0106"), load_caption);
    read_font_line(in.read_line(), {g.textmode_font, g.textmode_font_colour});
    const QStringList v = split_values(in.read_line());
    int* targets[] = {&g.textmode_columns, &g.textmode_rows, &g.textmode_cpi, &g.textmode_lpi};
    // Values missing at the end of the line leave their targets at the read defaults; a value
    // outside 0 to 9999 throws.
    for (int i = 0; i < 4 && i < v.size(); ++i)
        *targets[i] = bounded(read_int(v[i]), 0, 9999);
}

// The first four values go to ctx for the page reader, since the header itself has no use for
// them. The rest go straight to the shared misure() object.
void read_label_geometry(const QString& line, report_read_context& ctx) {
    const QStringList v = split_values(line);
    ctx.legacy_width = real_at(v, 0);
    ctx.legacy_height = real_at(v, 1);
    ctx.legacy_left = real_at(v, 2);
    ctx.legacy_top = real_at(v, 3);
    Tmisure& m = misure();
    // A stored 0 is raised to 1, so there is always at least one label per row and page, while
    // 10000 or a negative number throws.
    m.lab_per_row = std::max(1, bounded(int_at(v, 4), 0, 9999));
    m.lab_per_page = std::max(1, bounded(int_at(v, 5), 0, 9999));
    m.labels_gap_x = real_at(v, 6);
    m.labels_gap_y = real_at(v, 7);
    m.show_griglia = v.size() > 8 && v[8] == QLatin1String("TRUE");
}

void read_grid_line(const QString& line, report_read_context& ctx) {
    Tglobale& g = ctx.g;
    // A short line is accepted: each value it lacks keeps the default set here.
    g.use_griglia = true;
    g.griglia = 8;
    ctx.stored_page = 1;
    const QStringList v = split_values(line);
    if (v.size() > 0)
        g.use_griglia = read_int(v[0]) != 0;
    // Unlike the counts checked by bounded, a grid step out of range is corrected: 0 becomes 1 and
    // 150 becomes 99.
    if (v.size() > 1)
        g.griglia = std::clamp(read_int(v[1]), 1, 99);
    if (v.size() > 2)
        ctx.stored_page = read_int(v[2]);
}

void read_connection_line(const QString& line, Tglobale& g) {
    // Split at the first blank; a line without one names the alias and the table alike.
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    // "DB ORDERS 2" gives the alias "DB" and the table "ORDERS 2", because later blanks stay in
    // the table name.
    g.db_alias_or_driver = blank < 0 ? line : line.left(blank);
    g.db_table = blank < 0 ? line : line.mid(blank + 1);
    if (g.db_morvane)
        g.db_morvane->disconnect(false);
}

void read_scripts_and_printers(report_line_reader& in, report_read_context& ctx) {
    Tglobale& g = ctx.g;
    const int v = ctx.version;
    trace(QStringLiteral("$0107"), load_caption);
    g.sql_pre_01 = in.read_string_list();
    g.sql_pre_02 = in.read_string_list();
    g.sql_pre_03 = in.read_string_list();
    g.sql_post_01 = in.read_string_list();
    g.stored_procs = in.read_string_list();
    g.printer_alt = in.read_line();
    const QString copies = in.read_line().trimmed();
    g.numero_copie_default = 1;
    // The line has been read in any case to keep the position; before version 526 its content is
    // ignored and one copy is assumed.
    if (v >= 526 && !copies.isEmpty())
        g.numero_copie_default = std::clamp(read_int(copies), 1, 99);
    g.tray_main = in.read_line();
    g.tray_alt = in.read_line();
    const QStringList size = split_values(in.read_line());
    g.phisical_page_width = size.isEmpty() ? 0 : int_at(size, 0);
    g.phisical_page_height = size.isEmpty() ? 0 : int_at(size, 1);
    // Older files have a line here too, so it must be skipped and not left for the next read.
    if (v >= 544)
        g.forza_printer_report = read_bool_letter(in.read_line());
    else
        in.skip_lines(1);
    const QString paper = in.read_line().trimmed();
    g.paper_height = paper.isEmpty() ? 0 : bounded(read_int(paper), 0, 65535);
    const QString params = in.read_multiline();
    // Splitting an empty text would give a list with one empty entry, so the empty case is handled
    // apart.
    g.db_params = params.isEmpty() ? QStringList() : params.split(QStringLiteral("\r\n"));
    // The report's passwords are secrets from the moment they are read, whatever the host
    // connects with later.
    remember_secrets_of(g.db_params);
    in.skip_lines(2);
}

} // namespace

// Expects the format and version lines to be consumed already and ctx.version to be set. Lines
// from the description to the five empty ones exist from version 259, the scripts and printers
// from 263; those between are read for every version.
void read_report_header(report_line_reader& in, report_read_context& ctx) {
    Tglobale& g = ctx.g;
    const int v = ctx.version;
    // What an older layout lacks keeps its read default.
    static_cast<report_settings&>(g) = report_settings::read_defaults();
    // Files older than version 259 have no history block to replace the previous report's list.
    g.save_history.clear();

    if (v >= 259) {
        g.descrizione_report = in.read_line();
        // Versions 259 to 261 have the two text mode lines, but their content is not used.
        if (v >= 262)
            read_text_mode(in, g);
        else
            in.skip_lines(2);
        g.default_image_filename = in.read_line();
        g.default_export_filepath = in.read_line();
        g.save_history = read_history_block(in.read_multiline());
        g.remarks = in.read_ff_list();
        trace(QStringLiteral("Note: ") + g.remarks.join(QStringLiteral("\r\n")), load_caption);
        in.skip_lines(5);
    }
    read_label_geometry(in.read_line(), ctx);
    misure().print_bordo = read_bool_word(in.read_line());
    misure().pagina_intera = read_bool_word(in.read_line());
    read_connection_line(in.read_line(), g);
    g.default_code_field = in.read_line();
    g.printer_main = in.read_line();
    g.report_mode = read_bool_word(in.read_line());
    read_grid_line(in.read_line(), ctx);
    // Has to follow read_grid_line, which would otherwise switch the grid on again.
    if (shift_held())
        g.use_griglia = false;
    read_flags_line(in.read_line(), g);
    if (v >= 263)
        read_scripts_and_printers(in, ctx);
}

} // namespace morv
