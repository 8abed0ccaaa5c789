#include "object_records.h"

#include "label_obj.h"

#include "model/report_file_context.h"
#include "model/report_file_lines.h"
#include "support/errors.h"

#include <algorithm>

namespace morv {

namespace {

// Visibility rules 1..9 by letter, in the order the letters are written.
constexpr char rule_letters[] = {'H', '1', '9', '2', '8', '3', '4', '5', '6'};
constexpr char variable_letters[] = {'V', 'W', 'J', 'z', 'E'};
constexpr char format_letters[] = {'a', 'b', 'c', 'd'};

QString symbol_text(const QString& symbol) {
    QString s = symbol;
    // The symbol sits between two "~": it cannot hold one itself.
    s.remove(QLatin1Char('~'));
    return s.left(4);
}

// The one digit after r, s or x.
int digit_after(const QString& line, qsizetype& i, char letter) {
    if (i >= line.size() || !line[i].isDigit() || line[i].unicode() > '9')
        throw Error(QStringLiteral("Cifra mancante dopo <%1>").arg(QLatin1Char(letter)));
    return line[i++].unicode() - '0';
}

void reset_before_flags(label_obj& o) {
    o.skip_zero = false;
    o.number_format = 0;
    o.currency_symbol_shown = false;
    o.symbol_before = false;
    o.currency_symbol.clear();
    o.shrink_to_fit = false;
    o.min_font_size = 7;
    o.multi_line = false;
    o.common.push_down = true;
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

} // namespace

QString write_text_flags(const label_obj& o) {
    QString f;
    auto add = [&f](bool on, char letter) {
        if (on)
            f += QLatin1Char(letter);
    };
    add(o.font.bold(), 'B');
    add(o.font.italic(), 'I');
    add(o.font.underline(), 'U');
    add(o.font.strikeOut(), 'S');
    f += QLatin1Char(o.auto_size ? 'A' : 'F');
    add(o.skip_zero, 'D');
    f += QLatin1Char(format_letters[std::clamp(o.number_format, 0, 3)]);
    add(o.currency_symbol_shown, 'f');
    add(o.symbol_before, 'g');
    if (const QString symbol = symbol_text(o.currency_symbol); !symbol.isEmpty())
        f += QLatin1Char('~') + symbol + QLatin1Char('~');
    add(o.centred, 'C');
    add(o.font_commands, 'w');
    add(o.multi_line, 'M');
    if (o.shrink_to_fit)
        f += QStringLiteral("RG%1 ").arg(o.min_font_size);
    add(o.move_up_when_empty, 'K');
    if (o.runtime_question) {
        f += QStringLiteral("Qx%1").arg(std::clamp(o.question_mode, 0, 9));
        add(o.select_all_answers, '!');
        add(o.suggestions_by_sql, 'y');
    }
    f += QLatin1Char(variable_letters[std::clamp(o.variable_kind, 0, 4)]);
    if (o.visibility_rule >= 1 && o.visibility_rule <= 9)
        f += QLatin1Char(rule_letters[o.visibility_rule - 1]);
    f += QLatin1Char(o.alignment == text_alignment::right    ? 'Z'
                     : o.alignment == text_alignment::centre ? 'Y'
                                                             : 'X');
    add(o.justified, 'T');
    add(o.text_case == text_cases::upper, 'O');
    add(o.text_case == text_cases::lower, 'N');
    add(o.running_total, 'h');
    if (o.currency_rounding >= 1 && o.currency_rounding <= 3)
        f += QStringLiteral("r%1").arg(o.currency_rounding);
    if (o.currency_min_decimals >= 1 && o.currency_min_decimals <= 3)
        f += QStringLiteral("s%1").arg(o.currency_min_decimals);
    add(o.short_symbol, 't');
    add(o.blank_allowed, 'i');
    add(o.answer_must_be_suggested, 'j');
    add(o.assign_example_at_runtime, 'k');
    add(o.parameter_is_sql, 'l');
    add(!o.log_sql, 'e');
    return f;
}

void read_text_flags(const QString& line, label_obj& o, int version) {
    reset_before_flags(o);
    bool old_number_format = false;
    for (qsizetype i = 0; i < line.size();) {
        const QChar c = line[i++];
        const char16_t u = c.unicode();
        switch (u) {
        case 'B':
            o.font.setBold(true);
            break;
        case 'I':
            o.font.setItalic(true);
            break;
        case 'U':
            o.font.setUnderline(true);
            break;
        case 'S':
            o.font.setStrikeOut(true);
            break;
        case 'A':
            o.auto_size = true;
            break;
        case 'F':
            o.auto_size = false;
            break;
        case 'D':
            o.skip_zero = true;
            break;
        case 'a':
            o.number_format = 0;
            break;
        case 'b':
            o.number_format = 1;
            break;
        case 'c':
            o.number_format = 2;
            break;
        case 'd':
            o.number_format = 3;
            break;
        case 'f':
            o.currency_symbol_shown = true;
            break;
        case 'g':
            o.symbol_before = true;
            break;
        case '~': {
            const qsizetype end = line.indexOf(QLatin1Char('~'), i);
            if (end < 0)
                throw Error(QStringLiteral("Simbolo di valuta non chiuso"));
            o.currency_symbol += line.mid(i, end - i);
            i = end + 1;
            break;
        }
        case 'C':
            o.centred = true;
            break;
        case 'w':
            o.font_commands = true;
            break;
        case 'M':
            o.multi_line = true;
            break;
        case 'R':
            o.shrink_to_fit = true;
            break;
        case 'G': {
            const qsizetype start = i;
            if (i < line.size() && (line[i] == QLatin1Char('-') || line[i] == QLatin1Char('+')))
                ++i;
            while (i < line.size() && line[i].isDigit() && line[i].unicode() <= '9')
                ++i;
            o.min_font_size = std::clamp(read_int(line.mid(start, i - start)), 1, 1000);
            if (i < line.size())
                ++i; // the character after the number
            break;
        }
        case 'K':
            o.move_up_when_empty = true;
            break;
        case 'Q':
            o.runtime_question = true;
            break;
        case 'x':
            o.question_mode = version >= 555 ? digit_after(line, i, 'x') : 1;
            break;
        case '!':
            o.select_all_answers = true;
            break;
        case 'y':
            o.suggestions_by_sql = true;
            break;
        case 'V':
            o.variable_kind = 0;
            break;
        case 'W':
            o.variable_kind = 1;
            break;
        case 'J':
            o.variable_kind = 2;
            break;
        case 'z':
            o.variable_kind = 3;
            break;
        case 'E':
            o.variable_kind = 4;
            break;
        case 'X':
            o.alignment = text_alignment::left;
            break;
        case 'Z':
            o.alignment = text_alignment::right;
            break;
        case 'Y':
            o.alignment = text_alignment::centre;
            break;
        case 'T':
            o.justified = true;
            break;
        case 'O':
            o.text_case = text_cases::upper;
            break;
        case 'N':
            o.text_case = text_cases::lower;
            break;
        case 'h':
            o.running_total = true;
            break;
        case 'r':
            o.currency_rounding = digit_after(line, i, 'r');
            break;
        case 's':
            o.currency_min_decimals = digit_after(line, i, 's');
            break;
        case 't':
            o.short_symbol = true;
            break;
        case 'i':
            o.blank_allowed = true;
            break;
        case 'j':
            o.answer_must_be_suggested = true;
            break;
        case 'k':
        case 'q':
            o.assign_example_at_runtime = true;
            break;
        case 'l':
            o.parameter_is_sql = true;
            break;
        case 'e':
            o.log_sql = false;
            break;
        case 'L':
            o.common.push_down = false;
            break;
        case 'P':
            old_number_format = true;
            break;
        case '"':
        case '$':
        case 'u':
        case 'v':
        case 163:
            break;
        default: {
            const char* rule =
                std::find(std::begin(rule_letters), std::end(rule_letters), char(u < 128 ? u : 0));
            if (u < 128 && rule != std::end(rule_letters)) {
                o.set_visibility_rule(int(rule - std::begin(rule_letters)) + 1);
                break;
            }
            if (!shift_forces_reading())
                throw Error(QStringLiteral("Attributo errato in lettura file"));
        }
        }
    }
    if (version < 270 && o.visibility_rule == 1) {
        o.font_colour = colour_black;
        o.set_visibility_rule(1);
    }
    if (version < 514)
        o.number_format = old_number_format ? 2 : 0;
}

} // namespace morv
