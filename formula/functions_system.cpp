// Functions that reach outside the formula: message boxes and stops of the print, files,
// the report file, nested formulas, bar codes and queries.

#include "barcodes.h"
#include "conversions.h"
#include "evaluator.h"
#include "formula_context.h"
#include "formula_types.h"
#include "function_library.h"
#include "function_table.h"

#include "support/data.h"
#include "support/debug_log.h"
#include "support/error_messages.h"
#include "support/errors.h"
#include "support/interaction.h"
#include "support/path_lookup.h"
#include "support/time.h"

#include <QFileInfo>

namespace morv::functions {

QString messagebox(const function_arguments& a) {
    // Only a print that has been asked for shows it, and never twice in a row.
    if (a.check_mode || current_print_status() != print_status::requested ||
        a.evaluator.last_function() == fn::messagebox)
        return QString();
    // Icon 0 stands for the information icon. Other values are cut down to the icon bits when the
    // box is shown, so they cannot change its buttons.
    std::int64_t icon = integer_of(a.p[1]);
    if (icon == 0)
        icon = mb::icon_information;
    // Read before the box is shown, so a third parameter that is not a number raises its Error
    // without a box appearing first.
    const bool stop = integer_of(a.p[2]) != 0;
    ui().message_box(a.p[0], report_file_name(), unsigned(icon) & mb::icon_mask);
    // A stop shows the text in the box first and then raises it again as the Error's message.
    if (stop)
        throw Error(a.p[0]);
    return QString();
}

QString abort(const function_arguments& a) {
    // In check mode the call succeeds with an empty text, so a formula containing ABORT can be
    // checked without being stopped by it.
    if (!a.check_mode)
        throw Error(a.p[0]);
    return QString();
}

QString ean13(const function_arguments& a) {
    // The code is read as an integer, so a text that is not a number raises Error before any bar
    // code is built.
    return ean13_text(integer_of(a.p[0]));
}

QString code39(const function_arguments& a) {
    return code39_text(a.p[0]);
}

// Answers with the texts T and F, which a formula has to compare as texts, not as numbers.
QString fileexists(const function_arguments& a) {
    return existing_file(from_windows_path(a.p[0])).isEmpty() ? QStringLiteral("F")
                                                              : QStringLiteral("T");
}

QString findfullfilename(const function_arguments& a) {
    const QString found = find_file_on_path_list(a.p[0], a.p[1]);
    // When the search finds nothing the name comes back as it was given, so an answer alone does
    // not prove that the file exists.
    return found.isEmpty() ? a.p[0] : found;
}

QString report_filename(const function_arguments& a) {
    const QString name = report_file_name();
    if (integer_of(a.p[0]) != 0)
        return name;
    // The path is converted first because the last part is cut off at "/". The full name above is
    // returned unconverted.
    return from_windows_path(name).section(QLatin1Char('/'), -1);
}

// Gives the last modification of the report file. No report name, no such file or a zero date each
// give an empty text instead of failing the call.
QString report_datetime(const function_arguments& a) {
    const QString name = report_file_name();
    if (name.isEmpty())
        return QString();
    const QFileInfo file(existing_file(from_windows_path(name)));
    if (!file.exists())
        return QString();
    const double when = datetime_to_double(file.lastModified());
    if (when == 0)
        return QString();
    QString text = cl_data::from_date_time(when).write_short();
    // Only exactly 1 adds the time; a value such as 2 gives the date alone, whereas
    // report_filename accepts any value but 0.
    if (integer_of(a.p[0]) == 1)
        text += QLatin1Char(' ') + cl_time::from_date_time(when).write();
    return text;
}

// Evaluates its text as a formula with the same evaluator and hands on the check mode. A failure
// is reported in a box and does not fail the call: the text that evaluate left in value is
// returned.
QString valuta_formula(const function_arguments& a) {
    QString value;
    int type = ftype::any;
    if (!a.evaluator.evaluate(a.p[0], value, 0, type, a.check_mode))
        ui().message_box(QStringLiteral("Formula errata") + crlf + crlf + a.p[0],
                         report_file_name(), mb::icon_error);
    return value;
}

QString list(const function_arguments& a) {
    const QString& sql = a.p[0];
    // Logged before it runs, so the statement is on record even if the query fails.
    debug_log_entry(sql, QStringLiteral("list()"), true);
    QString joined;
    try {
        formula_data_port& data = formula_data();
        const query_rows rows = data.select(data.report_database_name(), sql);
        for (std::size_t i = 0; i < rows.rows.size(); ++i) {
            // The delimiter goes before every row but the first, even for a row without columns:
            // a, no columns and c joined with "," give a,,c. Only the first column of a row is
            // used.
            if (i > 0)
                joined += a.p[1];
            if (!rows.rows[i].isEmpty())
                joined += rows.rows[i].first();
        }
    } catch (const Abandon&) {
        // Passed on untouched, because the handler below would otherwise turn it into an SQL
        // message and an empty result.
        throw;
    } catch (...) {
        // Other failures are shown together with the statement, and the formula goes on with an
        // empty text.
        show_error(QStringLiteral("Errore durante l'esecuzione dell'istruzione SQL") + crlf + crlf +
                       sql,
                   QStringLiteral("SQL"));
        return QString();
    }
    debug_log_entry(joined, QStringLiteral("result of list()"), true);
    return joined;
}

} // namespace morv::functions
