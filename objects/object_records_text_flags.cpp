/*
 * Packs the switches of a text object into one line of letters and unpacks it again. Both
 * directions use the table text_flags: the writer joins the text of its entries in table order,
 * while the reader takes the line letter by letter, looks up the entry and lets it set the object.
 * Some letters carry a value behind them, and their handlers move the shared position past it.
 * Letters without an entry are tried as visibility rules. Reading starts from reset fields,
 * because most letters only switch something on, and ends with corrections for older versions.
 */
#include "object_records.h"

#include "label_obj.h"

#include "model/report_file/report_file_context.h"
#include "model/report_file/report_file_lines.h"
#include "support/errors.h"

#include <algorithm>

namespace morv {

namespace {

// Visibility rules 1..9 by letter, in the order the letters are written.
constexpr char rule_letters[] = {'H', '1', '9', '2', '8', '3', '4', '5', '6'};

QString symbol_text(const QString& symbol) {
    QString s = symbol;
    // The symbol sits between two "~": it cannot hold one itself.
    s.remove(QLatin1Char('~'));
    // Cut after the removal, so four usable characters remain: "E~URO1" gives "EURO". A "~" left
    // inside would end the symbol early when read.
    return s.left(4);
}

// The one digit after r, s or x.
int digit_after(const QString& line, qsizetype& i, char letter) {
    // isDigit also accepts digits of other scripts; the comparison with '9' leaves only 0 to 9,
    // for which the subtraction below is right.
    if (i >= line.size() || !line[i].isDigit() || line[i].unicode() > '9')
        throw Error(QStringLiteral("Cifra mancante dopo <%1>").arg(QLatin1Char(letter)));
    // Steps past the digit. Left in the line, it would be taken for a visibility rule: the 2 of
    // "r2" would set rule 4.
    return line[i++].unicode() - '0';
}

// A letter that is absent from the line must mean off, whatever the object held before. The fields
// that are cleared here and filled from other lines, such as fixed_decimals, need those lines to
// be read later.
void reset_before_flags(label_obj& o) {
    o.skip_zero = false;
    o.number_format = 0;
    o.currency_symbol_shown = false;
    o.symbol_before = false;
    o.currency_symbol.clear();
    o.shrink_to_fit = false;
    // The size that holds when the line has no G, which is also the case after writing an object
    // without shrink_to_fit.
    o.min_font_size = 7;
    o.multi_line = false;
    o.common.push_down = true;
    // Starts true, like push_down above, because the letter for it, e, switches it off.
    o.log_sql = true;
    o.running_total = false;
    o.variable_kind = 0;
    o.fixed_decimals = 0;
    o.min_integer_digits = 0;
    o.font.setBold(false);
    o.font.setItalic(false);
    o.font.setUnderline(false);
    o.font.setStrikeOut(false);
    o.text_case = text_cases::as_is;
    o.font_commands = false;
    o.currency_rounding = 0;
    o.currency_min_decimals = 0;
    o.short_symbol = false;
    o.runtime_question = false;
    o.assign_example_at_runtime = false;
    o.parameter_is_sql = false;
    o.blank_allowed = false;
    o.answer_must_be_suggested = false;
    o.question_mode = 0;
    o.suggestions_by_sql = false;
    o.select_all_answers = false;
    o.alignment = text_alignment::left;
    o.justified = false;
}

// What a reader of one flags line works on: the line, the position after the letter just
// read, the object and what is decided once the line ends.
struct flag_reader {
    const QString& line;
    // A reference to the loop's own counter: a handler that moves it makes the loop go on behind
    // the value.
    qsizetype& i;
    label_obj& o;
    int version;
    // Only noted while reading; correct_older_versions turns it into a number format once the line
    // is done.
    bool old_number_format = false;
};

QString letter_if(bool on, char letter) {
    return on ? QString(QLatin1Char(letter)) : QString();
}

// The currency symbol runs up to the next "~".
void read_symbol(flag_reader& r) {
    // The position is already behind the opening "~". For "~EUR~C" the symbol is "EUR" and reading
    // goes on at C.
    const qsizetype end = r.line.indexOf(QLatin1Char('~'), r.i);
    if (end < 0)
        throw Error(QStringLiteral("Simbolo di valuta non chiuso"));
    // Appends, so a second symbol in the same line is added to the first; reset_before_flags has
    // emptied the field.
    r.o.currency_symbol += r.line.mid(r.i, end - r.i);
    r.i = end + 1;
}

// The smallest font size: a signed number and the one character that ends it.
void read_min_font_size(flag_reader& r) {
    const QString& line = r.line;
    qsizetype& i = r.i;
    const qsizetype start = i;
    if (i < line.size() && (line[i] == QLatin1Char('-') || line[i] == QLatin1Char('+')))
        ++i;
    while (i < line.size() && line[i].isDigit() && line[i].unicode() <= '9')
        ++i;
    // Sizes are brought into 1 to 1000 rather than refused: "-5" gives 1.
    r.o.min_font_size = std::clamp(read_int(line.mid(start, i - start)), 1, 1000);
    // Drops the character after the number whatever it is. The writer puts a blank there, as in
    // "RG8 K"; without it the K would be lost.
    if (i < line.size())
        ++i;
}

// The letter of the number format or the variable kind that the object has.
QString format_letter(const label_obj& o, int format, char letter) {
    // The clamp makes exactly one of the letters a to d match: a format of 7 is written as d, like
    // 3.
    return letter_if(std::clamp(o.number_format, 0, 3) == format, letter);
}
QString kind_letter(const label_obj& o, int variable_kind, char letter) {
    // Works like format_letter, with five kinds, so one of V, W, J, z and E is always written.
    return letter_if(std::clamp(o.variable_kind, 0, 4) == variable_kind, letter);
}
// The options of a runtime question are written with the question only.
QString question_letter(const label_obj& o, bool on, char letter) {
    return letter_if(o.runtime_question && on, letter);
}

QString write_symbol(const label_obj& o) {
    const QString symbol = symbol_text(o.currency_symbol);
    // An empty symbol writes nothing, not even the two marks.
    return symbol.isEmpty() ? QString() : QLatin1Char('~') + symbol + QLatin1Char('~');
}

QString write_rule(const label_obj& o) {
    const int rule = o.visibility_rule;
    // Rule 3 is the third letter, '9', and the reader turns '9' back into 3: the character is a
    // code, not the rule's number. Rule 0 writes no letter.
    return rule >= 1 && rule <= 9 ? QString(QLatin1Char(rule_letters[rule - 1])) : QString();
}

QString write_question(const label_obj& o) {
    // Q and x are separate entries for the reader: in "Qx2" the Q sets the question and the x then
    // takes the 2. The clamp keeps the mode to the single digit that digit_after reads.
    return o.runtime_question ? QStringLiteral("Qx%1").arg(std::clamp(o.question_mode, 0, 9))
                              : QString();
}

// A digit that is written only from 1 to 3.
QString digit_flag(char letter, int value) {
    // Zero needs no letter, since the reader starts from 0. A value above 3 is not written either
    // and reads back as 0.
    return value >= 1 && value <= 3 ? QLatin1Char(letter) + QString::number(value) : QString();
}

// One letter of the flags line: what reading it sets (and what follows it, for the
// letters with a value), and what the writer puts at its place (null: never written, the
// letter is read from older files or is part of another letter's text). The table is in
// the order the writer follows.
struct text_flag {
    // The letter is the lookup key for reading only; the writer takes the whole text from its
    // function, so the two must be kept in agreement. An entry with a null read is passed over by
    // flag_of.
    char16_t letter;
    void (*read)(flag_reader&);
    QString (*write)(const label_obj&);
};

// clang-format off
const text_flag text_flags[] = {
    {'B', [](flag_reader& r) { r.o.font.setBold(true); },
          [](const label_obj& o) { return letter_if(o.font.bold(), 'B'); }},
    {'I', [](flag_reader& r) { r.o.font.setItalic(true); },
          [](const label_obj& o) { return letter_if(o.font.italic(), 'I'); }},
    {'U', [](flag_reader& r) { r.o.font.setUnderline(true); },
          [](const label_obj& o) { return letter_if(o.font.underline(), 'U'); }},
    {'S', [](flag_reader& r) { r.o.font.setStrikeOut(true); },
          [](const label_obj& o) { return letter_if(o.font.strikeOut(), 'S'); }},
    {'A', [](flag_reader& r) { r.o.auto_size = true; },
          [](const label_obj& o) { return letter_if(o.auto_size, 'A'); }},
    {'F', [](flag_reader& r) { r.o.auto_size = false; },
          [](const label_obj& o) { return letter_if(!o.auto_size, 'F'); }},
    {'D', [](flag_reader& r) { r.o.skip_zero = true; },
          [](const label_obj& o) { return letter_if(o.skip_zero, 'D'); }},
    {'a', [](flag_reader& r) { r.o.number_format = 0; },
          [](const label_obj& o) { return format_letter(o, 0, 'a'); }},
    {'b', [](flag_reader& r) { r.o.number_format = 1; },
          [](const label_obj& o) { return format_letter(o, 1, 'b'); }},
    {'c', [](flag_reader& r) { r.o.number_format = 2; },
          [](const label_obj& o) { return format_letter(o, 2, 'c'); }},
    {'d', [](flag_reader& r) { r.o.number_format = 3; },
          [](const label_obj& o) { return format_letter(o, 3, 'd'); }},
    {'f', [](flag_reader& r) { r.o.currency_symbol_shown = true; },
          [](const label_obj& o) { return letter_if(o.currency_symbol_shown, 'f'); }},
    {'g', [](flag_reader& r) { r.o.symbol_before = true; },
          [](const label_obj& o) { return letter_if(o.symbol_before, 'g'); }},
    {'~', read_symbol, write_symbol},
    {'C', [](flag_reader& r) { r.o.centred = true; },
          [](const label_obj& o) { return letter_if(o.centred, 'C'); }},
    {'w', [](flag_reader& r) { r.o.font_commands = true; },
          [](const label_obj& o) { return letter_if(o.font_commands, 'w'); }},
    {'M', [](flag_reader& r) { r.o.multi_line = true; },
          [](const label_obj& o) { return letter_if(o.multi_line, 'M'); }},
    {'R', [](flag_reader& r) { r.o.shrink_to_fit = true; },
          [](const label_obj& o) {
              // Writes the text for two entries at once: R switches shrinking on and G reads the
              // size up to the blank. With a size of 8 this is "RG8 ".
              return o.shrink_to_fit ? QStringLiteral("RG%1 ").arg(o.min_font_size) : QString();
          }},
    {'G', read_min_font_size, nullptr},
    {'K', [](flag_reader& r) { r.o.move_up_when_empty = true; },
          [](const label_obj& o) { return letter_if(o.move_up_when_empty, 'K'); }},
    {'Q', [](flag_reader& r) { r.o.runtime_question = true; }, write_question},
    {'x', [](flag_reader& r) {
              // Before version 555 the x had no digit and meant mode 1. A digit behind it in such
              // a file stays in the line and is read as a visibility rule.
              r.o.question_mode = r.version >= 555 ? digit_after(r.line, r.i, 'x') : 1;
          }, nullptr},
    {'!', [](flag_reader& r) { r.o.select_all_answers = true; },
          [](const label_obj& o) { return question_letter(o, o.select_all_answers, '!'); }},
    {'y', [](flag_reader& r) { r.o.suggestions_by_sql = true; },
          [](const label_obj& o) { return question_letter(o, o.suggestions_by_sql, 'y'); }},
    {'V', [](flag_reader& r) { r.o.variable_kind = 0; },
          [](const label_obj& o) { return kind_letter(o, 0, 'V'); }},
    {'W', [](flag_reader& r) { r.o.variable_kind = 1; },
          [](const label_obj& o) { return kind_letter(o, 1, 'W'); }},
    {'J', [](flag_reader& r) { r.o.variable_kind = 2; },
          [](const label_obj& o) { return kind_letter(o, 2, 'J'); }},
    {'z', [](flag_reader& r) { r.o.variable_kind = 3; },
          [](const label_obj& o) { return kind_letter(o, 3, 'z'); }},
    {'E', [](flag_reader& r) { r.o.variable_kind = 4; },
          [](const label_obj& o) { return kind_letter(o, 4, 'E'); }},
    // The visibility rule's letter is written here; reading finds it in rule_letters.
    {0, nullptr, write_rule},
    {'X', [](flag_reader& r) { r.o.alignment = text_alignment::left; },
          [](const label_obj& o) {
              // Left is what remains when the alignment is neither right nor centre, so one of X,
              // Z and Y is always written.
              return letter_if(o.alignment != text_alignment::right &&
                               o.alignment != text_alignment::centre, 'X');
          }},
    {'Z', [](flag_reader& r) { r.o.alignment = text_alignment::right; },
          [](const label_obj& o) { return letter_if(o.alignment == text_alignment::right, 'Z'); }},
    {'Y', [](flag_reader& r) { r.o.alignment = text_alignment::centre; },
          [](const label_obj& o) { return letter_if(o.alignment == text_alignment::centre, 'Y'); }},
    {'T', [](flag_reader& r) { r.o.justified = true; },
          [](const label_obj& o) { return letter_if(o.justified, 'T'); }},
    {'O', [](flag_reader& r) { r.o.text_case = text_cases::upper; },
          [](const label_obj& o) { return letter_if(o.text_case == text_cases::upper, 'O'); }},
    {'N', [](flag_reader& r) { r.o.text_case = text_cases::lower; },
          [](const label_obj& o) { return letter_if(o.text_case == text_cases::lower, 'N'); }},
    {'h', [](flag_reader& r) { r.o.running_total = true; },
          [](const label_obj& o) { return letter_if(o.running_total, 'h'); }},
    {'r', [](flag_reader& r) { r.o.currency_rounding = digit_after(r.line, r.i, 'r'); },
          [](const label_obj& o) { return digit_flag('r', o.currency_rounding); }},
    {'s', [](flag_reader& r) { r.o.currency_min_decimals = digit_after(r.line, r.i, 's'); },
          [](const label_obj& o) { return digit_flag('s', o.currency_min_decimals); }},
    {'t', [](flag_reader& r) { r.o.short_symbol = true; },
          [](const label_obj& o) { return letter_if(o.short_symbol, 't'); }},
    {'i', [](flag_reader& r) { r.o.blank_allowed = true; },
          [](const label_obj& o) { return letter_if(o.blank_allowed, 'i'); }},
    {'j', [](flag_reader& r) { r.o.answer_must_be_suggested = true; },
          [](const label_obj& o) { return letter_if(o.answer_must_be_suggested, 'j'); }},
    {'k', [](flag_reader& r) { r.o.assign_example_at_runtime = true; },
          [](const label_obj& o) { return letter_if(o.assign_example_at_runtime, 'k'); }},
    {'q', [](flag_reader& r) { r.o.assign_example_at_runtime = true; }, nullptr},
    {'l', [](flag_reader& r) { r.o.parameter_is_sql = true; },
          [](const label_obj& o) { return letter_if(o.parameter_is_sql, 'l'); }},
    {'e', [](flag_reader& r) { r.o.log_sql = false; },
          [](const label_obj& o) { return letter_if(!o.log_sql, 'e'); }},
    // Read from older files only.
    {'L', [](flag_reader& r) { r.o.common.push_down = false; }, nullptr},
    {'P', [](flag_reader& r) { r.old_number_format = true; }, nullptr},
    // Letters of older versions that mean nothing any more.
    {'"', [](flag_reader&) {}, nullptr},
    {'$', [](flag_reader&) {}, nullptr},
    {'u', [](flag_reader&) {}, nullptr},
    {'v', [](flag_reader&) {}, nullptr},
    {163, [](flag_reader&) {}, nullptr},
};
// clang-format on

const text_flag* flag_of(char16_t letter) {
    // The test of read leaves out the entry with letter 0, which only writes. Without it a null
    // character in the line would match that entry and call a null function.
    for (const text_flag& f : text_flags)
        if (f.read && f.letter == letter)
            return &f;
    return nullptr;
}

// A letter of no flag: a visibility rule, else a fault of the file (read on when Shift is
// held).
void read_rule_letter(char16_t u, label_obj& o) {
    // Characters from 128 up are replaced by 0, which is not among the rule letters. A plain cast
    // could turn them into one: character 305 would be cut to 49, which is '1'.
    const char* rule =
        std::find(std::begin(rule_letters), std::end(rule_letters), char(u < 128 ? u : 0));
    if (u < 128 && rule != std::end(rule_letters)) {
        // The index counts from 0 and the rules from 1: H, at index 0, is rule 1.
        o.set_visibility_rule(int(rule - std::begin(rule_letters)) + 1);
        return;
    }
    // Under forced reading the letter is dropped and the object keeps the rule it has.
    if (!shift_forces_reading())
        throw Error(QStringLiteral("Attributo errato in lettura file"));
}

// What older versions meant by the letters they had.
void correct_older_versions(const flag_reader& r) {
    label_obj& o = r.o;
    // Before version 270 rule 1 also meant black text, so this replaces the colour that
    // read_font_colour_and_size took from the line before.
    if (r.version < 270 && o.visibility_rule == 1) {
        o.font_colour = colour_black;
        o.set_visibility_rule(1);
    }
    // Before version 514 the letters a to d do not decide the format: whatever they set is
    // replaced by 2 if there was a P and by 0 if not.
    if (r.version < 514)
        o.number_format = r.old_number_format ? 2 : 0;
}

} // namespace

// The result is never empty, since A or F, a number format, a variable kind and an alignment are
// always there. A bold, left-aligned text of fixed size with format 0, kind 0 and nothing else set
// gives "BFaVX".
QString write_text_flags(const label_obj& o) {
    QString f;
    for (const text_flag& flag : text_flags)
        if (flag.write)
            f += flag.write(o);
    return f;
}

void read_text_flags(const QString& line, label_obj& o, int version) {
    reset_before_flags(o);
    qsizetype i = 0;
    // Holds references to the line and the counter, so both must outlive it; the handlers change i
    // through it.
    flag_reader r{line, i, o, version};
    while (i < line.size()) {
        // The counter moves on before the handler runs, so a handler finds the value of its letter
        // at i. Letters may come in any order, and where two set the same field the later one
        // wins: "ab" ends with format 1.
        const char16_t u = line[i++].unicode();
        if (const text_flag* flag = flag_of(u))
            flag->read(r);
        else
            read_rule_letter(u, o);
    }
    correct_older_versions(r);
}

} // namespace morv
