/*
 * Runs a stored function or procedure on a PostgreSQL database and brings its outputs back into
 * the parameters. The caller creates the parameters and sets their values; prepare then looks the
 * name up in the catalog and keeps the one version whose number of inputs matches. execute writes
 * the input values into the statement as typed literals, runs it as a SELECT or a CALL, and copies
 * the first row into the output parameters. A change of database, name or parameter list drops the
 * prepared version, and execute prepares again when there is none.
 */
#include "data/query/stored_procedure.h"

#include "data/field.h"
#include "data/engines/result_reader.h"
#include "data/session.h"
#include "data/engines/sql_literals.h"
#include "data/query/sql_names.h"

#include "support/errors.h"

#include <algorithm>

namespace morv {

// What prepare found in the catalog, with the names spelled as they are there and the arguments in
// declared order, which execute relies on.
struct StoredProcedure::resolved {
    struct argument {
        QChar mode; // i in, o out, b in-out, v variadic, t table column
        QString type;
        QString name;
        // A variadic argument counts as one input, so it takes exactly one parameter.
        bool input() const { return mode == u'i' || mode == u'b' || mode == u'v'; }
        bool output() const { return mode == u'o' || mode == u'b' || mode == u't'; }
    };
    bool procedure = false; // CALL rather than SELECT
    QString schema;
    QString name;
    std::vector<argument> arguments;
};

namespace {

// A value as a PostgreSQL literal of the argument's type. The escape-string form keeps
// the text a single literal whatever standard_conforming_strings says.
QString pg_literal(const QVariant& value, const QString& type) {
    // The cast gives even a null a type, as in NULL::integer, which PostgreSQL needs to tell apart
    // overloaded versions.
    if (value.isNull())
        return QStringLiteral("NULL::") + type;
    QString text;
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        text = value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
        break;
    case QMetaType::QDate:
        text = value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        break;
    case QMetaType::Double:
        // Seventeen significant digits are enough for any double to be read back as the same
        // number; 0.1 is written 0.10000000000000001.
        text = QString::number(value.toDouble(), 'g', 17);
        break;
    default:
        text = value.toString();
    }
    // In the E'' form a backslash is an escape character, so it is doubled like the quote: a\b'c
    // of type text becomes E'a\\b''c'::text. Undoubled, a backslash at the end of the value would
    // swallow the closing quote.
    text.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    text.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QStringLiteral("E'") + text + QStringLiteral("'::") + type;
}

} // namespace

Param::Param(QString name, field_type type, param_direction direction)
    : name_(std::move(name)), type_(type), direction_(direction) {
}

// An unknown direction counts as input, so such a parameter is passed to the procedure and counts
// when prepare chooses the version.
bool Param::is_input() const {
    return direction_ == param_direction::input || direction_ == param_direction::input_output ||
           direction_ == param_direction::unknown;
}

bool Param::is_output() const {
    return direction_ == param_direction::output || direction_ == param_direction::input_output ||
           direction_ == param_direction::result;
}

QString Param::as_text() const {
    return value_text(value_, type_);
}

StoredProcedure::StoredProcedure() = default;
StoredProcedure::StoredProcedure(QString database_name, QString procedure_name)
    : database_name_(std::move(database_name)), procedure_name_(std::move(procedure_name)) {
}
StoredProcedure::~StoredProcedure() = default;

void StoredProcedure::set_database_name(const QString& name) {
    // A prepared version belongs to the database it was found in.
    prepared_.reset();
    database_name_ = name;
}

void StoredProcedure::set_procedure_name(const QString& name) {
    prepared_.reset();
    procedure_name_ = name;
}

Param& StoredProcedure::create_param(field_type type, const QString& name,
                                     param_direction direction) {
    // The number of inputs decides which version is called, so a new parameter makes the earlier
    // choice void. Names aren't checked for duplicates; find_param returns the first match.
    prepared_.reset();
    params_.push_back(std::make_unique<Param>(name, type, direction));
    // Each parameter has its own allocation, so this reference stays valid while others are added,
    // until the parameter is removed or the list cleared.
    return *params_.back();
}

// Indexes start at 0.
Param& StoredProcedure::param(int index) const {
    if (index < 0 || index >= param_count())
        throw Error(QStringLiteral("Indice di parametro fuori dai limiti: ") +
                    QString::number(index));
    return *params_[static_cast<size_t>(index)];
}

// Case and the blanks around the name asked for are ignored; the result is null when nothing
// matches, where param_by_name throws.
Param* StoredProcedure::find_param(const QString& name) const {
    for (const auto& p : params_)
        if (p->name().compare(name.trimmed(), Qt::CaseInsensitive) == 0)
            return p.get();
    return nullptr;
}

Param& StoredProcedure::param_by_name(const QString& name) const {
    Param* p = find_param(name);
    if (!p)
        throw Error(QStringLiteral("Parametro <") + name + QStringLiteral("> non trovato"));
    return *p;
}

void StoredProcedure::remove_param(const QString& name) {
    prepared_.reset();
    // Removes every parameter of that name, and does nothing when there is none.
    params_.erase(std::remove_if(params_.begin(), params_.end(),
                                 [&name](const auto& p) {
                                     return p->name().compare(name.trimmed(),
                                                              Qt::CaseInsensitive) == 0;
                                 }),
                  params_.end());
}

void StoredProcedure::clear_params() {
    prepared_.reset();
    params_.clear();
}

// Throws when the name is empty, the engine isn't PostgreSQL, or the catalog doesn't give exactly
// one match. The old preparation is dropped first, so a failure leaves none behind.
void StoredProcedure::prepare() {
    prepared_.reset();
    const QString full = procedure_name_.trimmed();
    if (full.isEmpty())
        throw Error(QStringLiteral("Nome della stored procedure mancante"));
    detail::engine_link& link = database_named(database_name_).link();
    switch (link.dialect()) {
    case detail::sql_dialect::sqlite:
        throw Error(
            QStringLiteral("Il database SQLite non dispone di stored procedures: impossibile "
                           "eseguire ") +
            full);
    case detail::sql_dialect::other:
        throw Error(QStringLiteral("Stored procedures non gestite per questo database: impossibile "
                                   "eseguire ") +
                    full);
    case detail::sql_dialect::postgresql:
        break;
    }
    QString schema;
    QString name = full;
    // SALES.TOTAL splits into schema SALES and name TOTAL, at the first dot. Without a schema the
    // query below looks only at what the search path makes visible.
    if (const qsizetype dot = full.indexOf(QLatin1Char('.')); dot > 0) {
        schema = full.left(dot);
        name = full.mid(dot + 1);
    }
    const qsizetype inputs =
        std::count_if(params_.begin(), params_.end(), [](const auto& p) { return p->is_input(); });
    // proallargtypes is null when all the arguments are inputs, hence the fallback to proargtypes.
    // The prokind filter leaves out aggregates and window functions. The schema is bound twice
    // because the condition uses it twice.
    detail::result_reader r(
        link,
        QStringLiteral(
            "SELECT p.prokind, n.nspname, p.proname, "
            "coalesce(array_to_string(p.proargmodes, '|'), ''), "
            "array_to_string(ARRAY(SELECT format_type(t.oid, NULL) FROM "
            "unnest(coalesce(p.proallargtypes, p.proargtypes::oid[])) WITH ORDINALITY AS t(oid, n) "
            "ORDER BY t.n), '|'), "
            "coalesce(array_to_string(p.proargnames, '|'), '') "
            "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
            "WHERE lower(p.proname) = lower(?) AND p.prokind IN ('f', 'p') AND "
            "(CASE WHEN coalesce(?, '') = '' THEN pg_function_is_visible(p.oid) "
            "ELSE lower(n.nspname) = lower(?) END)"),
        {name, schema, schema});
    std::vector<resolved> matches;
    for (; !r.eof(); r.next()) {
        resolved found;
        found.procedure = r.fields().at(0).as_text() == QLatin1String("p");
        found.schema = r.fields().at(1).as_text();
        found.name = r.fields().at(2).as_text();
        const QStringList types =
            r.fields().at(4).as_text().split(QLatin1Char('|'), Qt::SkipEmptyParts);
        const QStringList modes =
            r.fields().at(3).as_text().split(QLatin1Char('|'), Qt::SkipEmptyParts);
        // Empty parts are kept here, unlike for types and modes, because unnamed arguments have
        // empty names and skipping them would shift the later names onto the wrong arguments.
        const QStringList names = r.fields().at(5).as_text().split(QLatin1Char('|'));
        // The catalog leaves the modes null when there are only inputs, so an empty list means i
        // for every argument.
        for (qsizetype i = 0; i < types.size(); ++i)
            found.arguments.push_back(
                {modes.isEmpty() ? QChar(u'i') : modes.value(i, QStringLiteral("i")).at(0),
                 types[i], names.value(i)});
        const qsizetype found_inputs = std::count_if(found.arguments.begin(), found.arguments.end(),
                                                     [](const auto& a) { return a.input(); });
        // Only the number of inputs is compared, not their types. Arguments with a default count
        // too, so they must be supplied.
        if (found_inputs == inputs)
            matches.push_back(found);
    }
    if (matches.empty())
        throw Error(QStringLiteral("Stored procedure <") + full + QStringLiteral("> con ") +
                    QString::number(inputs) + QStringLiteral(" parametri non trovata"));
    // Two versions taking, say, one integer and one text can't be told apart by count, so the call
    // is refused rather than one of them picked.
    if (matches.size() > 1)
        throw Error(QStringLiteral("Stored procedure <") + full +
                    QStringLiteral("> ambigua: più versioni con lo stesso numero di parametri"));
    prepared_ = std::make_unique<resolved>(matches.front());
}

void StoredProcedure::execute() {
    if (!prepared_)
        prepare();
    const resolved& proc = *prepared_;
    detail::engine_link& link = database_named(database_name_).link();

    std::vector<const Param*> inputs;
    for (const auto& p : params_)
        if (p->is_input()) {
            // Only string values are tested for a NUL character, before any of them is written
            // into the SQL text.
            if (p->value().typeId() == QMetaType::QString)
                detail::refuse_nul(p->value().toString(), p->name());
            inputs.push_back(p.get());
        }
    QStringList arguments;
    size_t next_input = 0;
    // A function is read as a row set whatever its arguments; a procedure gives a row only when it
    // has outputs.
    bool has_outputs = !proc.procedure;
    for (const auto& a : proc.arguments) {
        // Inputs are matched by position, not by name, and prepare has made sure that the counts
        // agree. For a procedure with in a, out b, in c the list is a's value, a typed NULL, c's
        // value; a function's output arguments get no place in the list.
        if (a.input())
            arguments.append(pg_literal(inputs[next_input++]->value(), a.type));
        else if (proc.procedure && a.mode == u'o')
            arguments.append(QStringLiteral("NULL::") + a.type); // OUT slots of a CALL
        has_outputs = has_outputs || a.output();
    }
    // The quoted names are the catalog's own spelling, so a mixed-case name is found even if the
    // caller wrote it differently.
    const QString target = sql_quoted_identifier(proc.schema) + QLatin1Char('.') +
                           sql_quoted_identifier(proc.name) + QLatin1Char('(') +
                           arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
    const QString sql = proc.procedure ? QStringLiteral("CALL ") + target
                                       : QStringLiteral("SELECT * FROM ") + target;

    if (!has_outputs) {
        link.execute(sql);
        return;
    }
    detail::result_reader r(link, sql);
    const FieldList& columns = r.fields();
    std::vector<bool> taken(static_cast<size_t>(columns.count()), false);
    // The result parameter takes the first column (a function's value, or a procedure's
    // first output); other outputs find their column by name, else the next one left.
    for (const auto& p : params_) {
        if (p->direction() != param_direction::result || columns.count() == 0)
            continue;
        // Only the first row is read; a result without rows sets the parameter to null.
        p->set_value(r.eof() ? QVariant() : columns.at(0).value());
        taken[0] = true;
    }
    for (const auto& p : params_) {
        if (!p->is_output() || p->direction() == param_direction::result)
            continue;
        // With columns a, b, c and a already taken by the result, an output named c takes index 2
        // by name, and one named x then takes b, the first column left.
        int at = -1;
        for (int i = 0; i < columns.count() && at < 0; ++i)
            if (!taken[static_cast<size_t>(i)] &&
                columns.at(i).name().compare(p->name(), Qt::CaseInsensitive) == 0)
                at = i;
        for (int i = 0; i < columns.count() && at < 0; ++i)
            if (!taken[static_cast<size_t>(i)])
                at = i;
        // With more outputs than columns, the ones left over keep the value they had.
        if (at < 0)
            continue;
        taken[static_cast<size_t>(at)] = true;
        p->set_value(r.eof() ? QVariant() : columns.at(at).value());
    }
}

} // namespace morv
