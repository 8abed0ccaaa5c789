/*
 * Turns declaration lines into a fixed table of procedures that lives for the whole process, and
 * answers lookups on it. parse_stored_procs empties the table, then hands each trimmed line to
 * parse_stored_proc_line and moves the good results in, in order. Lookups go from an upper-cased
 * name to a 1-based index, and that index fetches the entry; 0 means not found. Only the count
 * marks what is declared, so entries beyond it may still hold old data.
 */
#include "data/query/stored_procs.h"

#include "support/error_messages.h"
#include "support/interaction.h"

#include <utility>

namespace morv {

namespace {

struct declared_procedures {
    std::array<sp_type, max_stored_procs> procedures;
    int count = 0;
};

declared_procedures& declared() {
    static declared_procedures d;
    return d;
}

// In the order they are tried.
constexpr std::array<std::pair<const char*, int>, 6> type_names{{
    {"STRING", sp_types::string_type},
    {"DOUBLE", sp_types::double_type},
    {"INTEGER", sp_types::integer_type},
    {"SMALLINT", sp_types::smallint_type},
    {"CURRENCY", sp_types::currency_type},
    {"VOID", sp_types::void_type},
}};

const QString title = QStringLiteral("Stored procedures");

QString parameter_failure(int n, const char* text) {
    return QStringLiteral("parametro #") + QString::number(n) + QStringLiteral(": ") +
           QString::fromUtf8(text);
}

} // namespace

// Peels the line from both ends: the name before the first parenthesis, then from the tail the
// result type, the colon and the closing parenthesis, which leaves just the parameters.
// "Sum(a:INTEGER,b:DOUBLE):DOUBLE" gives entry 0 as SUM with count 2 and type 6, entry 1 as a with
// type 3, entry 2 as b with type 6. On failure out may be partly filled.
QString parse_stored_proc_line(const QString& line, sp_type& out) {
    out = sp_type{};
    const qsizetype open = line.indexOf(QLatin1Char('('));
    if (open < 0)
        return QStringLiteral("Parentesi non trovata");
    out.entry[0].name = line.left(open).trimmed().toUpper();
    QString rest = line.mid(open + 1);

    bool typed = false;
    const QString upper = rest.toUpper();
    for (const auto& [name, code] : type_names) {
        if (upper.endsWith(QLatin1String(name))) {
            out.entry[0].type = code;
            rest.chop(qsizetype(qstrlen(name)));
            typed = true;
            break;
        }
    }
    if (!typed)
        return QStringLiteral("Errore nel tipo di risultato");
    rest = rest.trimmed();
    if (!rest.endsWith(QLatin1Char(':')))
        return QStringLiteral("Errore nel tipo di risultato");
    rest.chop(1);
    rest = rest.trimmed();
    if (!rest.endsWith(QLatin1Char(')')))
        return QStringLiteral("Parentesi non chiusa");
    rest.chop(1);
    rest = rest.trimmed();

    int n = 0;
    while (!rest.isEmpty()) {
        ++n;
        // The thirteenth parameter is refused, so twelve is the most a line can declare.
        if (n >= sp_type::max_parameters)
            return QStringLiteral("Troppi parametri");
        const qsizetype colon = rest.indexOf(QLatin1Char(':'));
        if (colon < 0)
            return parameter_failure(n, "errore sul parametro");
        const qsizetype comma = rest.indexOf(QLatin1Char(','), colon);
        // No blank may stand between the colon and the type.
        const QString type = rest.mid(colon + 1, comma < 0 ? -1 : comma - colon - 1).toUpper();
        int code = -1;
        // VOID is a valid result but not a valid parameter type, so it leaves code at -1.
        for (const auto& [name, value] : type_names)
            if (type == QLatin1String(name) && value != sp_types::void_type)
                code = value;
        if (code < 0)
            return parameter_failure(n, "tipo parametro non valido o non riconosciuto");
        out.entry[std::size_t(n)] = {rest.left(colon).trimmed(), 1, code};
        rest = comma < 0 ? QString() : rest.mid(comma + 1).trimmed();
    }
    out.entry[0].direction = n;
    return {};
}

bool parse_stored_procs(const QStringList& lines, bool show_errors) {
    declared_procedures& d = declared();
    d.count = 0;
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QStringLiteral("//")))
            continue;
        if (d.count == max_stored_procs) {
            if (show_errors)
                show_message(QStringLiteral("max ") + QString::number(max_stored_procs) +
                                 QStringLiteral(" stored procedures"),
                             title, mb::icon_error);
            return false;
        }
        sp_type parsed;
        const QString failure = parse_stored_proc_line(line, parsed);
        if (!failure.isEmpty()) {
            if (show_errors)
                show_message(failure + QStringLiteral("\r\n\r\n") + line, title, mb::icon_error);
            d.count = 0;
            return false;
        }
        d.procedures[std::size_t(d.count++)] = std::move(parsed);
    }
    return true;
}

void clear_stored_procs() {
    declared().count = 0;
}

int stored_proc_count() {
    return declared().count;
}

// The reference points into the shared table, so a later parse can overwrite what it shows.
const sp_type& stored_proc(int index) {
    if (index < 1 || index > declared().count)
        throw Error(QStringLiteral("Stored procedure %1 non dichiarata").arg(index));
    return declared().procedures[std::size_t(index - 1)];
}

// With a name declared twice the later declaration wins, as the search runs downwards. The name is
// trimmed and upper-cased to match the stored form.
int find_stored_proc(const QString& name) {
    const QString upper = name.trimmed().toUpper();
    for (int i = declared().count; i >= 1; --i)
        if (declared().procedures[std::size_t(i - 1)].name() == upper)
            return i;
    return 0;
}

} // namespace morv
