#pragma once
// The line-by-line steps of a text object's print routine that do not depend on where the
// line goes: in-text font commands, shrinking, hard breaks, cutting at the available
// width, word wrap, the advance to the next line and the spread of justified lines.

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class QPaintDevice;

namespace morv {

struct font_measures;

// Applies the font commands at the head of the text ("\\B", "\\I", "\\U", "\\X" followed by
// "<" to switch on or ">" to switch off) and removes them. True when one was found.
bool apply_font_commands(QString& text, QFont& font);

// The point size shrinking reaches: one point less until the text fits the width, or the
// minimum size is reached. Line breaks do not count as text.
double shrink_font_size(const QString& text, const QFont& font, const QPaintDevice& device,
                        double width, int min_size);

struct text_line {
    QString line;
    // What follows the line (empty when the line ends the text).
    QString rest;
    // The line ended at a line break pair of the text.
    bool hard_break = false;
    // The line was cut at the available width.
    bool cut = false;
};

// Measures texts in one font on one device. Widths are remembered process-wide: a print
// measures the same texts again on every record and every page, and shaping is costly.
class text_measure {
public:
    text_measure(const QFont& font, const QPaintDevice* device);
    double advance(const QString& text) const;
    // The font's ascent and line spacing on the device, remembered as the widths are.
    double ascent() const;
    double line_spacing() const;
    const QFontMetricsF& metrics() const;

private:
    QFont font_;
    const QPaintDevice* device_;
    mutable std::optional<QFontMetricsF> metrics_;
    font_measures* entry_;
};

// Takes the next line from the head of the text: a hard break at the first CR LF (or
// LF CR), a cut where the available width ends and, for multi-line objects, the word wrap
// that moves the cut back to a blank or punctuation.
text_line take_line(const QString& text, const QFontMetricsF& metrics, double available_width,
                    bool multi_line);
text_line take_line(const QString& text, const text_measure& measure, double available_width,
                    bool multi_line);

// The text after a printed line: past the line, trimmed, and past the line break pair
// when one follows.
QString advance_past(const QString& text, const QString& printed_line);

// Removes blanks and tabs at both ends, or at the end only.
QString trim_blanks(const QString& text);
QString trim_trailing_blanks(const QString& text);

// Splits a line into word segments, each with the blanks after it.
QStringList word_segments(const QString& line);
// The extra pixels of each of n gaps when a line is extra pixels short of its width:
// gap i gets round(i * extra / n) less what gaps 1..i-1 got.
std::vector<int> justify_gaps(int gaps, int extra);

} // namespace morv
