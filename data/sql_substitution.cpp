/*
 * Replaces references in SQL and formula texts with their values. interpreta_string runs two
 * passes: the first cuts the text at delimiters and interprets whole tokens, the second looks for
 * references that start with "$" and are glued to other characters. Both hand the word to
 * detail::interpret_word and the value to a value_placer, which decides on quoting. They follow
 * quotes from left to right to know whether a value lands inside a literal. The caller's text is
 * assigned only at the end, so an exception leaves it as it was.
 */
#include "sql_substitution.h"

#include "database.h"
#include "key_snapshot.h"
#include "run_hooks.h"
#include "section_query.h"
#include "session.h"
#include "sql_literals.h"
#include "sql_macros.h"
#include "sql_word.h"

#include "model/jobs.h"
#include "model/sezione.h"

#include <optional>

namespace morv {

namespace {

// The characters a delimiter can start with, for a quick refusal of all the others.
constexpr std::array<bool, 128> delimiter_starts = [] {
    // Built at compile time, so a delimiter that starts with a character above 127 is refused by
    // the compiler, not missed at run time.
    std::array<bool, 128> starts{};
    for (const char16_t* d : substitution_delimiters)
        starts[std::size_t(d[0])] = true;
    return starts;
}();

// The length of the delimiter that starts at i (the first of the table that matches),
// 0 when none does.
qsizetype delimiter_at(const QString& text, qsizetype i) {
    const QChar* at = text.constData() + i;
    const char16_t first = at[0].unicode();
    if (first >= delimiter_starts.size() || !delimiter_starts[first])
        return 0;
    const qsizetype left = text.size() - i;
    // The table's order matters: a one-character delimiter listed before a longer one with the
    // same start would hide it.
    for (const char16_t* d : substitution_delimiters) {
        if (at[0] != QChar(d[0]))
            continue;
        if (d[1] == 0)
            return 1;
        if (left >= 2 && at[1] == QChar(d[1]))
            return 2;
    }
    return 0;
}

// The position of the first delimiter at or after i; the text's size when none.
qsizetype next_delimiter(const QString& text, qsizetype i) {
    for (; i < text.size(); ++i)
        if (delimiter_at(text, i) > 0)
            return i;
    return text.size();
}

// Whether a position of an SQL text lies inside a '...' literal (quotes inside a "..."
// identifier do not count), followed from left to right.
class literal_tracker {
public:
    explicit literal_tracker(const QString& text) : text_(text) {}
    // Scanning only goes forward, so positions must not decrease between calls. A doubled quote
    // flips the state twice and leaves it unchanged: in 'L''Aquila' the A is still inside.
    bool inside_at(qsizetype position) {
        for (; scanned_ < position && scanned_ < text_.size(); ++scanned_)
            step(text_[scanned_]);
        return in_single_;
    }
    // Follows a character that the caller writes itself.
    void step(QChar c) {
        if (c == QLatin1Char('\'') && !in_double_)
            in_single_ = !in_single_;
        else if (c == QLatin1Char('"') && !in_single_)
            in_double_ = !in_double_;
    }
    // For text already passed to step(): the tracker reads the caller's string by reference, and
    // that string has changed.
    void skip_to(qsizetype position) { scanned_ = position; }

private:
    const QString& text_;
    qsizetype scanned_ = 0;
    bool in_single_ = false;
    bool in_double_ = false;
};

// Where the values of one substitution go, and how they are written there. The engine's
// quoting rule is asked of the connection only when a value with a backslash needs it.
class value_placer {
public:
    value_placer(const cl_sezione& section, bool runtime, substitution_target target)
        : section_(section), runtime_(runtime), target_(target) {}

    // For SQL, a string column becomes a complete quoted literal, while an object's value placed
    // inside existing quotes is only escaped to fit them. Other values go in as they are.
    QString place(const detail::word_value& v, bool in_literal) {
        if (target_ != substitution_target::sql)
            return v.text;
        if (v.object_value || v.column_string)
            detail::refuse_nul(v.column_string ? v.column_text : v.text, v.name);
        if (v.column_string)
            return quoting_for(v.column_text).literal(v.column_text);
        if (in_literal && v.object_value && !v.sql_by_design)
            return quoting_for(v.text).inside(v.text);
        return v.text;
    }

private:
    const detail::literal_quoting& quoting_for(const QString& value) {
        static const detail::literal_quoting plain;
        if (!value.contains(QLatin1Char('\\')))
            return plain;
        // The rule is kept for this placer, so one call of interpreta_string asks the connection
        // at most once.
        if (!engine_) {
            Database& db = database_named(section_database_name(section_, runtime_));
            engine_ = detail::literal_quoting::of(db.link());
        }
        return *engine_;
    }

    const cl_sezione& section_;
    bool runtime_;
    substitution_target target_;
    std::optional<detail::literal_quoting> engine_;
};

bool may_be_reference(QStringView token) {
    return token.contains(QLatin1Char('$')) || token.contains(QLatin1Char('.'));
}

QString token_pass(const cl_sezione& section, const QString& text, bool runtime, bool errors,
                   value_placer& placer) {
    QString result;
    result.reserve(text.size());
    bool in_single = false;
    bool in_double = false;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype at = next_delimiter(text, pos);
        if (at == pos) {
            const qsizetype length = delimiter_at(text, pos);
            const QChar c = text[pos];
            // Quotes are noticed here as delimiters, so the literal state depends on both quote
            // characters being in substitution_delimiters.
            if (c == QLatin1Char('\'') && !in_double)
                in_single = !in_single;
            else if (c == QLatin1Char('"') && !in_single)
                in_double = !in_double;
            result += QStringView(text).mid(pos, length);
            pos += length;
            continue;
        }
        const QStringView token = QStringView(text).mid(pos, at - pos);
        pos = at;
        if (!may_be_reference(token)) {
            result += token;
            continue;
        }
        const QString upper = token.toString().toUpper();
        const detail::word_value v = detail::interpret_word(section, upper, runtime, errors);
        // An upper-cased token that comes back unchanged counts as naming nothing; the original is
        // kept so that i.numero does not turn into I.NUMERO.
        if (v.text == upper)
            result += token;
        else
            result += placer.place(v, in_single);
    }
    return result;
}

// References glued to other text: from each "$" up to the next delimiter, the longest
// candidate that names something.
void dollar_pass(const cl_sezione& section, QString& result, bool runtime, value_placer& placer) {
    qsizetype p = result.indexOf(QLatin1Char('$'));
    if (p < 0)
        return;
    detail::trace_lazily(QStringLiteral("interpreta_string()"),
                         [&] { return QStringLiteral("Interpretazione \r\n") + result; });
    literal_tracker literals(result);
    while (p >= 0) {
        const bool in_literal = literals.inside_at(p);
        QString candidate = result.mid(p, next_delimiter(result, p + 1) - p);
        qsizetype resume = p + 1;
        // The candidate loses its last character until it names something: with $TOT known,
        // "$TOTxy" is tried as $TOTXY, $TOTX, then $TOT. Errors are off because failed tries are
        // expected, and a lone "$" is never tried.
        while (candidate.size() > 1) {
            const QString upper = candidate.toUpper();
            const detail::word_value v = detail::interpret_word(section, upper, runtime, false);
            detail::trace_lazily(QStringLiteral("interpreta_string()"),
                                 [&] { return candidate + QStringLiteral("-->") + v.text; });
            if (v.text != upper) {
                const QString value = placer.place(v, in_literal);
                result.replace(p, candidate.size(), value);
                // The value's own quotes are fed to the tracker, which then jumps past them so
                // that they do not count twice. The search resumes there too: with the "$" at 10
                // and a value of 4 characters, at 14, so this pass does not interpret a "$" inside
                // the value.
                for (QChar c : value)
                    literals.step(c);
                resume = p + value.size();
                literals.skip_to(resume);
                break;
            }
            candidate.chop(1);
        }
        p = result.indexOf(QLatin1Char('$'), resume);
    }
}

} // namespace

bool interpreta_string(const cl_sezione& section, QString& text, bool runtime, bool errors,
                       substitution_target target) {
    if (text.isEmpty())
        return false;
    abandon_if_cancelled();
    value_placer placer(section, runtime, target);
    QString result = token_pass(section, text, runtime, errors, placer);
    abandon_if_cancelled();
    dollar_pass(section, result, runtime, placer);
    // A result that differs only in letter case counts as no change, and the caller's text is left
    // alone.
    if (result.compare(text, Qt::CaseInsensitive) == 0)
        return false;
    text = result;
    return true;
}

QString interpreta_word(const cl_sezione& section, const QString& word, bool runtime, bool errors) {
    return detail::interpret_word(section, word.toUpper(), runtime, errors).text;
}

QString sql_quotes_doubled(const QString& text) {
    if (!text.contains(QLatin1Char('\'')))
        return text;
    QString doubled = text;
    doubled.replace(QLatin1Char('\''), QStringLiteral("''"));
    return doubled;
}

QString sql_string_literal(const QString& text) {
    return QLatin1Char('\'') + sql_quotes_doubled(text) + QLatin1Char('\'');
}

QString prepare_formula_text(const QString& formula, int section) {
    // Macros are expanded first, so references they bring in are interpreted too. A section number
    // out of range or without a section leaves just the expanded macros.
    QString text = expand_macros(formula);
    cl_logical_page& page = current_page();
    if (section >= 1 && section <= cl_logical_page::max_sections)
        if (const cl_sezione* s = page.section(section))
            interpreta_string(*s, text, false, true, substitution_target::text);
    return text;
}

} // namespace morv
