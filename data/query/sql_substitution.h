#pragma once
// The substitution of references in SQL texts, formulas and file names:
//   $NAME          the value of the object NAME (current page first, then the others)
//   SECTION.FIELD  column FIELD of the current record of section SECTION on the current
//                  page (or the value of an object of that section named FIELD)
// Every other word stays as written. Texts are cut into words at the delimiters below;
// a second pass finds "$" references glued to other text (X$CODEZ).

#include <QString>

#include <array>

namespace morv {

class cl_sezione;

// The 17 delimiters in the order they are tried.
inline constexpr std::array<const char16_t*, 17> substitution_delimiters = {
    u"<>", u">=",   u"<=", u"!=", u"==", u"=", u" ",  u")", u"(",
    u",",  u"\r\n", u"-",  u"+",  u"*",  u"/", u"\"", u"'"};

// What the substituted text is. In SQL an object's value that lands inside a quoted
// literal is written as the engine of the section's database reads a literal (quotes
// doubled, and backslashes too where the engine takes them for escapes), so that no value
// can end the literal; a string column (SECTION.FIELD) becomes a literal of that engine;
// a value holding a NUL character is refused with an error naming it. Values that are SQL
// by design (kind-3 variables, "parameter is SQL") go in as they stand. Formulas and file
// names have no such literals.
enum class substitution_target { sql, text };

// Replaces the references of text; returns whether it changed (ignoring case). runtime:
// printing (objects give their current values) rather than designing (example values).
// errors: an unknown $NAME is reported and abandons; without it the word stays.
bool interpreta_string(const cl_sezione& section, QString& text, bool runtime, bool errors,
                       substitution_target target = substitution_target::sql);
// The replacement of one word (upper-cased when it is left as it is).
QString interpreta_word(const cl_sezione& section, const QString& word, bool runtime, bool errors);

// The text with every "'" doubled (the standard form, for texts that are not bound for a
// connection).
QString sql_quotes_doubled(const QString& text);
// The text as an SQL string literal: quotes doubled, enclosed in "'".
QString sql_string_literal(const QString& text);

// What a formula object's text goes through before evaluation: macro expansion, then the
// substitution of its section with the runtime flag off and error reporting on.
QString prepare_formula_text(const QString& formula, int section);

} // namespace morv
