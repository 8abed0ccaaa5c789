#pragma once
// Inside the data folder: how a text is written inside an SQL '...' literal for the engine
// behind a live connection. Doubling the quotes is enough only where the engine reads a
// backslash as an ordinary character; PostgreSQL with standard_conforming_strings off and
// MySQL/MariaDB (unless NO_BACKSLASH_ESCAPES) read it as an escape, so that a value ending
// in a backslash would end the literal. The rule is asked of the connection each time it
// is needed: a script may change it in the middle of a print.

#include <QString>

namespace morv::detail {

class engine_link;

class literal_quoting {
public:
    // Quotes doubled, backslashes as they are: what every engine reads when the value has
    // no backslash.
    literal_quoting() = default;
    // The rule of the engine behind link, asked of the live connection.
    static literal_quoting of(engine_link& link);

    // Whether the engine reads a backslash inside '...' as an escape.
    bool backslash_escapes() const { return backslash_escapes_; }

    // The value as it goes between the quotes of a literal the SQL text already has.
    QString inside(const QString& value) const;
    // The value as a literal of its own.
    QString literal(const QString& value) const;

private:
    literal_quoting(engine_link* link, bool backslash_escapes, bool escape_prefix);
    // The driver's own quoting, when it reads backslashes as the connection now does.
    bool driver_agrees(const QString& value, QString& quoted) const;

    engine_link* link_ = nullptr;
    bool backslash_escapes_ = false;
    // PostgreSQL: a literal of its own takes the E'...' form, read the same way whatever
    // standard_conforming_strings says.
    bool escape_prefix_ = false;
};

// A NUL character would cut the command short at the driver: a value holding one is
// refused with an error naming what it is the value of.
// The value between the quotes of a PostgreSQL E'...' literal the SQL text already has.
QString escape_string_inside(const QString& value);

void refuse_nul(const QString& value, const QString& name);

} // namespace morv::detail
