#include "data/query/sql_substitution.h"

#include "data/database.h"
#include "data/key_snapshot.h"
#include "data/run_hooks.h"
#include "data/query/section_query.h"
#include "data/session.h"
#include "data/engines/sql_literals.h"
#include "data/query/sql_macros.h"
#include "data/query/sql_word.h"

#include "model/jobs.h"
#include "model/sezione.h"

#include <optional>

namespace morv {

namespace {

// The characters a delimiter can start with, for a quick refusal of all the others.
constexpr std::array<bool, 128> delimiter_starts = [] {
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

// The quotes of an SQL text, followed from left to right: whether a place lies inside a
// '...' literal (quotes inside a "..." identifier do not count), and whether that literal is
// PostgreSQL's E'...', where a backslash escapes whatever the connection's setting says.
class literal_state {
public:
    void step(QChar c) {
        if (c == QLatin1Char('\'') && !in_double_) {
            // '' inside a literal closes and reopens the same literal.
            if (!in_single_ && previous_ != QLatin1Char('\''))
                escape_ = previous_.toUpper() == QLatin1Char('E') && !word_character(before_);
            in_single_ = !in_single_;
        } else if (c == QLatin1Char('"') && !in_single_) {
            in_double_ = !in_double_;
        }
        before_ = previous_;
        previous_ = c;
    }
    bool in_literal() const { return in_single_; }
    bool in_escape_string() const { return in_single_ && escape_; }

private:
    static bool word_character(QChar c) {
        return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
    }
    bool in_single_ = false;
    bool in_double_ = false;
    bool escape_ = false;
    QChar previous_;
    QChar before_;
};

// A literal_state over a text that changes behind the place it has reached.
class literal_tracker {
public:
    explicit literal_tracker(const QString& text) : text_(text) {}
    const literal_state& at(qsizetype position) {
        for (; scanned_ < position && scanned_ < text_.size(); ++scanned_)
            state_.step(text_[scanned_]);
        return state_;
    }
    // Follows a character that the caller writes itself.
    void step(QChar c) { state_.step(c); }
    void skip_to(qsizetype position) { scanned_ = position; }

private:
    const QString& text_;
    qsizetype scanned_ = 0;
    literal_state state_;
};

// Where the values of one substitution go, and how they are written there. The engine's
// quoting rule is asked of the connection only when a value with a backslash needs it.
class value_placer {
public:
    value_placer(const cl_sezione& section, bool runtime, substitution_target target)
        : section_(section), runtime_(runtime), target_(target) {}

    QString place(const detail::word_value& v, const literal_state& where) {
        const bool in_literal = where.in_literal();
        if (target_ != substitution_target::sql)
            return v.text;
        if (v.object_value || v.column_string)
            detail::refuse_nul(v.column_string ? v.column_text : v.text, v.name);
        if (v.column_string)
            return quoting_for(v.column_text).literal(v.column_text);
        if (in_literal && v.object_value && !v.sql_by_design)
            return where.in_escape_string() ? detail::escape_string_inside(v.text)
                                            : quoting_for(v.text).inside(v.text);
        return v.text;
    }

private:
    const detail::literal_quoting& quoting_for(const QString& value) {
        static const detail::literal_quoting plain;
        if (!value.contains(QLatin1Char('\\')))
            return plain;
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
    literal_state literals;
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype at = next_delimiter(text, pos);
        if (at == pos) {
            const qsizetype length = delimiter_at(text, pos);
            for (QChar c : QStringView(text).mid(pos, length))
                literals.step(c);
            result += QStringView(text).mid(pos, length);
            pos += length;
            continue;
        }
        const QStringView token = QStringView(text).mid(pos, at - pos);
        pos = at;
        const literal_state before_token = literals;
        for (QChar c : token)
            literals.step(c);
        if (!may_be_reference(token)) {
            result += token;
            continue;
        }
        const QString upper = token.toString().toUpper();
        const detail::word_value v = detail::interpret_word(section, upper, runtime, errors);
        if (v.text == upper)
            result += token;
        else
            result += placer.place(v, before_token);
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
        const literal_state where = literals.at(p);
        QString candidate = result.mid(p, next_delimiter(result, p + 1) - p);
        qsizetype resume = p + 1;
        while (candidate.size() > 1) {
            const QString upper = candidate.toUpper();
            const detail::word_value v = detail::interpret_word(section, upper, runtime, false);
            detail::trace_lazily(QStringLiteral("interpreta_string()"),
                                 [&] { return candidate + QStringLiteral("-->") + v.text; });
            if (v.text != upper) {
                const QString value = placer.place(v, where);
                result.replace(p, candidate.size(), value);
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
    QString text = expand_macros(formula);
    cl_logical_page& page = current_page();
    if (section >= 1 && section <= cl_logical_page::max_sections)
        if (const cl_sezione* s = page.section(section))
            interpreta_string(*s, text, false, true, substitution_target::text);
    return text;
}

} // namespace morv
