/*
 * Breaks a text into printable lines and measures it. Font commands are stripped from the head
 * first, then take_line splits off one line at a time and leaves the remainder in rest, while
 * word_segments and justify_gaps spread a finished line over its width. The measuring class shares
 * one process-wide cache keyed by font and density, so separate text_measure objects for the same
 * font reuse each other's widths. Both take_line overloads run the same template and differ only
 * in how a width is obtained.
 */
#include "text_lines.h"

#include "model/misure.h"

#include <QFontMetricsF>
#include <QHash>
#include <QPaintDevice>

#include <array>
#include <unordered_map>

namespace morv {

namespace {

bool is_blank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}
bool is_line_break(QChar c) {
    return c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

const QString break_characters = QStringLiteral(" !()+:;?[]{}");

bool is_opening_bracket(QChar c) {
    return c == QLatin1Char('(') || c == QLatin1Char('[') || c == QLatin1Char('{');
}

// The first CR LF or LF CR pair, -1 when there is none.
int hard_break_at(const QString& text) {
    // Only a pair counts as a break; a lone CR or LF stays in the line as an ordinary character.
    for (int i = 0; i + 1 < text.size(); ++i) {
        const QChar a = text[i], b = text[i + 1];
        if ((a == QLatin1Char('\r') && b == QLatin1Char('\n')) ||
            (a == QLatin1Char('\n') && b == QLatin1Char('\r')))
            return i;
    }
    return -1;
}

} // namespace

bool apply_font_commands(QString& text, QFont& font) {
    bool found = false;
    // Commands may be stacked, so the loop strips four characters at a time. It stops at the first
    // unknown letter or sign, which stays in the text and is printed.
    while (text.size() >= 4 && text.startsWith(QLatin1String("\\\\"))) {
        const QChar command = text[2].toUpper();
        const QChar sign = text[3];
        if (sign != QLatin1Char('<') && sign != QLatin1Char('>'))
            break;
        const bool on = sign == QLatin1Char('<');
        if (command == QLatin1Char('B'))
            font.setBold(on);
        else if (command == QLatin1Char('I'))
            font.setItalic(on);
        else if (command == QLatin1Char('U'))
            font.setUnderline(on);
        else if (command == QLatin1Char('X'))
            font.setStrikeOut(on);
        else
            break;
        text.remove(0, 4);
        found = true;
    }
    return found;
}

double shrink_font_size(const QString& text, const QFont& font, const QPaintDevice& device,
                        double width, int min_size) {
    QString measured = text;
    measured.remove(QLatin1Char('\r'));
    measured.remove(QLatin1Char('\n'));
    QFont f = font;
    double size = f.pointSizeF();
    while (size > min_size) {
        f.setPointSizeF(size);
        if (QFontMetricsF(f, &device).horizontalAdvance(measured) <= width)
            break;
        size -= 1;
    }
    // The last step can pass below the minimum: from 10.5 with a minimum of 8 the sizes tried are
    // 10.5, 9.5 and 8.5, then 7.5 ends the loop and 8 is returned. A font already smaller than the
    // minimum keeps its size. The minimum itself is not measured, so the text may still be too
    // wide there.
    return std::max<double>(size, std::min<double>(min_size, font.pointSizeF()));
}

// What is remembered of one font on one device: its widths by text (emptied when they
// grow large) and its vertical measures. The entries stay where they are for the life of
// the process, so a text_measure keeps a pointer to its own.
struct font_measures {
    QHash<QString, double> widths;
    double ascent = -1;
    double line_spacing = -1;
};

namespace {

std::unordered_map<QString, font_measures>& font_cache() {
    // Growing an unordered_map does not move its values, which the entry pointers rely on. Erasing
    // an entry would leave them dangling, so only the widths inside are ever emptied.
    static std::unordered_map<QString, font_measures> cache;
    return cache;
}
// Counts the widths of all fonts together, not per font.
int cached_widths = 0;
constexpr int max_cached_widths = 20000;

template <class Advance>
text_line take_line_with(const QString& text, Advance&& advance, double available_width,
                         bool multi_line);

} // namespace

text_measure::text_measure(const QFont& font, const QPaintDevice* device) : font_(font), device_(device) {
    // Building a font's key is costly too: the few fonts a print uses (on the printer, the
    // design density and the painter) are kept with their entries.
    struct recent {
        QFont font;
        int dpi_x = -1, dpi_y = -1;
        font_measures* entry = nullptr;
    };
    static std::array<recent, 8> recents;
    static std::size_t next = 0;
    const int dpi_x = device ? device->logicalDpiX() : 0;
    const int dpi_y = device ? device->logicalDpiY() : 0;
    for (const recent& r : recents)
        if (r.entry && r.dpi_x == dpi_x && r.dpi_y == dpi_y && r.font == font) {
            entry_ = r.entry;
            return;
        }
    // The slots are refilled in turn. Overwriting one drops only the shortcut; the entry stays in
    // font_cache, so measures already pointing to it remain valid.
    recent& r = recents[next];
    next = (next + 1) % recents.size();
    r.font = font;
    r.dpi_x = dpi_x;
    r.dpi_y = dpi_y;
    // The density is part of the key because the same font has other widths on another device.
    r.entry = &font_cache()[font.key() + QStringLiteral("@%1x%2").arg(dpi_x).arg(dpi_y)];
    entry_ = r.entry;
}

const QFontMetricsF& text_measure::metrics() const {
    // Built on the first value missing from the cache, so a fully remembered text costs no font
    // metrics. The device must therefore still exist at that moment, not just at construction.
    if (!metrics_)
        metrics_.emplace(font_, const_cast<QPaintDevice*>(device_));
    return *metrics_;
}

double text_measure::ascent() const {
    if (entry_->ascent < 0)
        entry_->ascent = metrics().ascent();
    return entry_->ascent;
}

double text_measure::line_spacing() const {
    if (entry_->line_spacing < 0)
        entry_->line_spacing = metrics().lineSpacing();
    return entry_->line_spacing;
}

double text_measure::advance(const QString& text) const {
    QHash<QString, double>& widths = entry_->widths;
    const auto found = widths.constFind(text);
    if (found != widths.constEnd())
        return *found;
    const double width = metrics().horizontalAdvance(text);
    // When the limit is reached, every font's widths go at once. The reference taken above stays
    // valid, because the tables are cleared in place.
    if (cached_widths >= max_cached_widths) {
        for (auto& [key, measures] : font_cache())
            measures.widths.clear();
        cached_widths = 0;
    }
    widths.insert(text, width);
    ++cached_widths;
    return width;
}

text_line take_line(const QString& text, const QFontMetricsF& metrics, double available_width,
                    bool multi_line) {
    return take_line_with(
        text, [&](const QString& t) { return metrics.horizontalAdvance(t); }, available_width, multi_line);
}

text_line take_line(const QString& text, const text_measure& measure, double available_width,
                    bool multi_line) {
    return take_line_with(
        text, [&](const QString& t) { return measure.advance(t); }, available_width, multi_line);
}

namespace {

template <class Advance>
text_line take_line_with(const QString& text, Advance&& advance, double available_width,
                         bool multi_line) {
    text_line result;
    const int pair = hard_break_at(text);
    if (pair >= 0) {
        result.line = text.left(pair);
        result.rest = text.mid(pair + 2);
        result.hard_break = true;
    } else {
        result.line = text;
    }

    // A single character is accepted even when it is wider than the space.
    if (result.line.size() > 1 && advance(result.line) > available_width) {
        // The longest head that fits, at least one character so that the text advances.
        int fits = 1;
        while (fits < result.line.size() && advance(result.line.left(fits + 1)) <= available_width)
            ++fits;
        // The break pair goes back between the cut-off tail and the rest, so a later call finds it
        // again. With four characters fitting, "abcdef", CR LF, "gh" gives the line "abcd" and the
        // rest "ef", CR LF, "gh".
        result.rest = result.line.mid(fits) +
                      (result.hard_break ? QStringLiteral("\r\n") : QString()) + result.rest;
        result.line = result.line.left(fits);
        result.hard_break = false;
        result.cut = true;
    }

    // Word wrap only moves a cut made at the width: a line that ended at a line break
    // is complete as it is.
    if (multi_line && result.cut && !result.rest.isEmpty()) {
        // A rest that starts with a blank means the cut already fell at the end of a word.
        if (!is_blank(result.rest[0])) {
            int at = -1;
            for (int i = result.line.size() - 1; i >= 0; --i)
                if (break_characters.contains(result.line[i])) {
                    at = i;
                    break;
                }
            // Without a break character the word stays cut where the width ended. Otherwise a
            // space is dropped, an opening bracket moves to the next line and other punctuation
            // stays: "one two t" and "hree" become "one two" and "three", while "sum (n" and "et)"
            // become "sum" and "(net)".
            if (at >= 0 && at < result.line.size() - 1) {
                const QChar c = result.line[at];
                if (c == QLatin1Char(' ')) {
                    result.rest = result.line.mid(at + 1) + result.rest;
                    result.line = result.line.left(at);
                } else if (is_opening_bracket(c)) {
                    result.rest = result.line.mid(at) + result.rest;
                    result.line = result.line.left(at);
                } else {
                    result.rest = result.line.mid(at + 1) + result.rest;
                    result.line = result.line.left(at + 1);
                }
            }
        }
        result.rest = trim_blanks(result.rest);
        result.line = trim_trailing_blanks(result.line);
    }
    return result;
}

} // namespace

QString advance_past(const QString& text, const QString& printed_line) {
    QString line = printed_line;
    if (line.endsWith(QLatin1Char(' ')))
        line.chop(1);
    // A line that is not found gives an empty rest, which ends the text. An empty line is found at
    // position 0, so only blanks and one break pair are passed.
    const int at = text.indexOf(line);
    QString rest = at >= 0 ? text.mid(at + line.size()) : QString();
    rest = trim_blanks(rest);
    if (rest.size() > 1 && is_line_break(rest[0]) && is_line_break(rest[1]))
        rest.remove(0, 2);
    return rest;
}

QString trim_blanks(const QString& text) {
    int first = 0, last = text.size();
    while (first < last && is_blank(text[first]))
        ++first;
    while (last > first && is_blank(text[last - 1]))
        --last;
    return text.mid(first, last - first);
}

QString trim_trailing_blanks(const QString& text) {
    int last = text.size();
    while (last > 0 && is_blank(text[last - 1]))
        --last;
    return text.left(last);
}

QStringList word_segments(const QString& line) {
    QStringList segments;
    QString current;
    bool seen_word = false;
    for (int i = 0; i < line.size(); ++i) {
        const QChar c = line[i];
        current += c;
        if (!is_blank(c)) {
            seen_word = true;
            continue;
        }
        // A segment closes at the last blank of a run. Blanks before the first word stay with that
        // word, so the segments joined together give the line back.
        const bool run_ends = i + 1 == line.size() || !is_blank(line[i + 1]);
        if (seen_word && run_ends) {
            segments << current;
            current.clear();
            seen_word = false;
        }
    }
    if (!current.isEmpty())
        segments << current;
    return segments;
}

std::vector<int> justify_gaps(int gaps, int extra) {
    std::vector<int> result;
    if (gaps <= 0)
        return result;
    long long given = 0;
    for (int i = 1; i <= gaps; ++i) {
        // Rounding the running total instead of each share makes the gaps add up to exactly extra:
        // 10 pixels over 3 gaps have totals 3, 7 and 10, giving 3, 4 and 3.
        const long long target = misure_round(double(i) * extra / gaps);
        result.push_back(int(target - given));
        given = target;
    }
    return result;
}

} // namespace morv
