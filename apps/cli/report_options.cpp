/*
 * Declares the database and variable options on a command_line and turns what was typed into a
 * report_values. add_report_options has to run before the command line is read,
 * read_report_options after it. The short names tie the two together: a letter changed in one must
 * change in the other.
 */
#include "report_options.h"

namespace morv::cli {

namespace {

// Gives the free functions below a tr() with the context report_options, the name their
// translations are looked up under.
struct report_options_text {
    Q_DECLARE_TR_FUNCTIONS(report_options)
};

} // namespace

std::optional<std::pair<QString, QString>> split_assignment(const QString& text) {
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals < 0)
        return std::nullopt;
    QString name = text.left(equals).trimmed();
    if (name.isEmpty())
        return std::nullopt;
    // "A=b=c" gives "A" and "b=c"; "A=" is accepted with an empty value. Unlike the name, the
    // value keeps its spaces.
    return std::pair{std::move(name), text.mid(equals + 1)};
}

QStringList split_connection_params(const QString& text) {
    QStringList params;
    for (const QString& p : text.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!p.trimmed().isEmpty())
            params << p.trimmed();
    return params;
}

void add_report_options(command_line& line) {
    line.add_option(
        {QStringLiteral("a"), QStringLiteral("alias")},
        report_options_text::tr("usa l'alias di database ALIAS (una sezione di aliases.ini) "
                                "invece della connessione del report"),
        QStringLiteral("ALIAS"));
    line.add_option(
        {QStringLiteral("c"), QStringLiteral("connection")},
        report_options_text::tr("parametri di connessione separati da \";\", al posto di "
                                "quelli del report con lo stesso nome"),
        QStringLiteral("\"NOME=VALORE;...\""));
    line.add_option({QStringLiteral("s"), QStringLiteral("set")},
                    report_options_text::tr("dà un valore alla variabile NOME; anche più volte; "
                                            "il valore è tutto ciò che segue il primo \"=\""),
                    QStringLiteral("NOME=VALORE"));
}

std::optional<report_values> read_report_options(const command_line& line, QString& problem) {
    report_values r;
    r.alias = line.value(QStringLiteral("a"));
    // Repeated -c options add up, while a repeated -a leaves the last one. Repeated -s pairs are
    // kept in the order typed, even for the same name.
    for (const QString& params : line.values(QStringLiteral("c")))
        r.connection_params << split_connection_params(params);
    for (const QString& assignment : line.values(QStringLiteral("s"))) {
        auto pair = split_assignment(assignment);
        if (!pair) {
            problem = report_options_text::tr("variabile senza valore: %1").arg(assignment);
            return std::nullopt;
        }
        r.values.push_back(std::move(*pair));
    }
    return r;
}

} // namespace morv::cli
