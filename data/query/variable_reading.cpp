/*
 * Fetches the value of a report variable for the current record and stores it in both the object
 * and the print section. A value comes from a column of the section's query, from an aggregate run
 * over the child section's source, or from a separate SQL command; parameter variables take their
 * example value instead. The three database readers turn a field into text with column_value_text
 * and, on success, finish in store_variable_value. Running totals are kept per job between
 * records, so reset_running_totals has to run before a new walk.
 */
#include "data/query/variable_reading.h"

#include "data/key_snapshot.h"
#include "data/query/query_open.h"
#include "data/query/record_chain.h"
#include "data/report_texts.h"
#include "data/query/section_query.h"
#include "data/query/sql_substitution.h"
#include "data/query/sql_word.h"

#include "model/jobs.h"
#include "model/sezione.h"
#include "objects/label_obj.h"
#include "support/debug_log.h"
#include "support/error_messages.h"
#include "support/time.h"

#include <QRegularExpression>

#include <unordered_map>

namespace morv {

namespace {

// The reading job's: two jobs' walks never add into each other's totals.
std::unordered_map<const void*, double>& running_totals() {
    return the_job().print.running_totals;
}

cl_sezione& section_of(const label_obj& variable) {
    cl_sezione* s = current_page().section(variable.section);
    if (!s)
        throw Error(QStringLiteral("Oggetto <") + variable.caption +
                    QStringLiteral(">: la sua sezione non esiste"));
    return *s;
}

// A number written by the system: integers without decimals, else up to 7 decimals, ".".
QString number_text(double value) {
    // Seven decimals are always written first, so the zeros stripped can only be decimals: 100
    // becomes "100.0000000", then "100." and "100". A tiny negative such as -0.00000001 ends as
    // "-0", which is turned into "0".
    QString text = QString::number(value, 'f', 7);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text == QLatin1String("-0") ? QStringLiteral("0") : text;
}

// A number as the column gave it, with "." or "," as decimal separator.
double read_total_part(const QString& text, const label_obj& variable) {
    // Only the first separator is rewritten, so "12,5" reads as 12.5 while "1.234,5" keeps its
    // comma, fails to convert and throws. Blank text counts as 0.
    QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    const qsizetype separator = t.indexOf(QRegularExpression(QStringLiteral("[.,]")));
    if (separator >= 0)
        t[separator] = QLatin1Char('.');
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok)
        throw Error(QStringLiteral("Oggetto <") + variable.caption +
                    QStringLiteral(">: valore progressivo non numerico <") + text +
                    QLatin1Char('>'));
    return value;
}

QString sql_failure_text(const label_obj& variable, const QString& command) {
    return detail::variable_description(variable, variable.column_text) + QStringLiteral("\r\n") +
           QStringLiteral("errore durante la valutazione dell'espressione SQL") +
           QStringLiteral("\r\n\r\n") + command;
}

QString object_prefix(const label_obj& variable) {
    const QString page = detail::page_part();
    return QStringLiteral("Oggetto <") + variable.caption + QLatin1Char('>') +
           (page.isEmpty() ? QString() : page + QLatin1Char(' ')) + QStringLiteral(": ");
}

// The source of a child query: from its FROM on, without its ORDER BY. Words are found in
// an upper-cased copy and cut from the text as written, so literals keep their case.
bool group_source(const QString& sql, QString& source) {
    // Cutting at ORDER BY first means a FROM after it is not considered. "select a from t order by
    // a" yields "from t"; without a FROM the answer is false and source is left alone.
    const QString upper = sql.toUpper();
    static const QRegularExpression order_by(QStringLiteral("\\bORDER\\s+BY\\b"));
    static const QRegularExpression from(QStringLiteral("\\bFROM\\b"));
    const auto order = order_by.match(upper);
    const qsizetype end = order.hasMatch() ? order.capturedStart() : sql.size();
    const auto f = from.match(upper.left(end));
    if (!f.hasMatch())
        return false;
    source = sql.mid(f.capturedStart(), end - f.capturedStart()).trimmed();
    return true;
}

} // namespace

namespace detail {

// Null and blank cases differ by type: a null time gives empty text, a null or invalid date falls
// through to the field's own text, and a number with no text gives "0". A date_time at midnight
// shows the day alone, otherwise the time follows with seconds.
QString column_value_text(const Field& field) {
    const field_type type = field.data_type();
    if (type == field_type::time) {
        if (field.is_null())
            return {};
        const QTime t = field.as_date_time().time();
        const QString text = cl_time(t.hour(), t.minute(), t.second()).write();
        return text == QLatin1String("00:00") ? QString() : text;
    }
    if (!field.is_null() && (type == field_type::date || type == field_type::date_time)) {
        const QDateTime dt = field.as_date_time();
        if (dt.isValid()) {
            QString text = dt.date().toString(QStringLiteral("dd/MM/yyyy"));
            if (type == field_type::date_time && dt.time() != QTime(0, 0))
                text += dt.time().toString(QStringLiteral(" hh:mm:ss"));
            return text;
        }
    }
    const QString text = field.as_text();
    if (text.isEmpty() && is_numeric_type(type))
        return QStringLiteral("0");
    return text;
}

void reset_running_totals() {
    running_totals().clear();
}

QString variable_description(const label_obj& variable, const QString& column) {
    const QString page = page_part();
    const cl_sezione* s = current_page().section(variable.section);
    return QStringLiteral("Sezione: <") + (s ? s->name() : QString()) + QLatin1Char('>') +
           (page.isEmpty() ? QString() : page + QLatin1Char(' ')) + QStringLiteral("\r\n") +
           QStringLiteral("campo: <") + variable.caption + QLatin1Char('>') +
           QStringLiteral("\r\n\r\n") + QStringLiteral("colonna: <") + column + QLatin1Char('>') +
           QStringLiteral("\r\n\r\n");
}

void store_variable_value(label_obj& variable, int object, record_chain& chain, int position,
                          const QString& value, int data_type, bool empty) {
    // alternate, computed and numeric belong to the previous value, so they are reset together
    // with the text; left alone, they would describe the old record.
    variable.printable = value;
    variable.alternate.reset();
    variable.computed = false;
    variable.numeric = label_obj::not_computed;
    chain.store(position, object, value, data_type, empty);
}

void read_parameter_variable(label_obj& variable, int object, record_chain& chain, int position) {
    variable.reset_value();
    variable.set_value(variable.example_value);
    chain.store(position, object, QString(), 0, true);
}

// Resolves the column name, finds the field, converts it to text, substitutes inside text columns,
// then adds to the running total if there is one. The order matters: the total has to read the
// substituted text, and what is stored is the total and not the single value.
void read_column_variable(label_obj& variable, int object, record_chain& chain, int position,
                          bool empty) {
    cl_sezione& section = section_of(variable);
    const QString original =
        variable.column_text.trimmed().isEmpty() ? variable.caption : variable.column_text;
    const QString column = interpreta_word(section, original.trimmed(), true, true);
    trace_lazily(QStringLiteral("Reading DB column"), [&] {
        return variable_description(variable, column) + QStringLiteral("colonna originale: <") +
               variable.column_text + QLatin1Char('>');
    });
    const Query* query = open_section_query(section);
    const Field* field = query ? query->find_field(column) : nullptr;
    if (!field) {
        show_message(variable_description(variable, column) +
                         QStringLiteral("colonna non trovata nella query"),
                     job_caption(), mb::icon_error);
        // The code below dereferences field, so it depends on abandon() not returning.
        abandon();
    }
    QString value = column_value_text(*field);
    if (!field->is_null() &&
        (field->data_type() == field_type::string || field->data_type() == field_type::memo ||
         field->data_type() == field_type::fixed_char ||
         field->data_type() == field_type::wide_string)) {
        // Substitution works on a copy, so the column's own text stays in place when
        // interpreta_string answers false.
        QString substituted = value;
        if (interpreta_string(section, substituted, true, false, substitution_target::text))
            value = substituted;
    }
    if (variable.running_total && variable.value_type == value_types::number) {
        // Totals are keyed by the object's address and begin at 0 on first use. Records holding 2,
        // then "3,5" store "2", then "5.5". A null numeric column arrives as "0" and leaves the
        // total unchanged, and a value flagged empty is still added.
        double& total = running_totals()[&variable];
        total += read_total_part(value, variable);
        value = number_text(total);
    }
    store_variable_value(variable, object, chain, position, value, position_of(field->data_type()),
                         empty);
    trace_lazily(QStringLiteral("interpreta_string()"), [&] {
        return column + QLatin1Char('=') + value + QStringLiteral(" bo_campo_vuoto=") +
               (empty ? QStringLiteral("true") : QStringLiteral("false"));
    });
}

} // namespace detail

// Builds one SELECT that applies the variable's expression to the rows of the first child
// section's query. Errors thrown inside the try, including those for a blank expression or a
// missing child, end in the last handler, which shows a message and answers false.
bool get_SQL_group_expression(label_obj& variable, int object, record_chain& chain, int position,
                              bool empty) {
    QString command;
    try {
        const QString expression = variable.column_text.trimmed();
        if (expression.isEmpty())
            throw Error(variable.caption +
                        QStringLiteral("L'espressione SQL non può essere vuota"));
        cl_logical_page& page = current_page();
        const int child_number = page.first_child(variable.section);
        cl_sezione* child = child_number > 0 ? page.section(child_number) : nullptr;
        if (!child)
            throw Error(variable.caption +
                        QStringLiteral("L'espressione SQL dovendosi elaborare sulla sezione "
                                       "figlia, quest'ultima non può mancare"));
        query_open(*child, false, false, true);
        const Query* child_query = open_section_query(*child);
        QString source;
        if (!child_query || !group_source(child_query->sql_text(), source))
            throw Error(QStringLiteral("La query della sezione figlia manca della clausola FROM"));
        // Expression SUM(q) over the child "select * from t order by n" becomes "SELECT SUM(q) AS
        // uqbar from t". The alias gives the result column a known name to look up.
        command = QStringLiteral("SELECT ") + expression + QStringLiteral(" AS uqbar ") + source;
        const QString database = child_query->database_name();
        if (variable.log_sql)
            debug_log_query(command, database,
                            QStringLiteral("get_SQL_group_expression(") + variable.caption +
                                QLatin1Char(')'),
                            false);
        Query q(database);
        q.set_sql_text(command);
        q.open();
        const Field* result = q.find_field(QStringLiteral("uqbar"));
        // No row or no such column stores an empty text; type 0 is used when the field is missing.
        const QString value = q.eof() || !result ? QString() : detail::column_value_text(*result);
        detail::store_variable_value(variable, object, chain, position, value,
                                     result ? position_of(result->data_type()) : 0, empty);
        return true;
    } catch (const Abandon&) {
        // Abandon is passed on so that it is not turned into a message and a false answer.
        throw;
    } catch (...) {
        show_error(sql_failure_text(variable, command), job_caption(), mb::icon_error);
        return false;
    }
}

// Runs the variable's own command after substitution and takes the first row's only column. A
// section that does not exist throws out of here, since section_of runs before the try; failures
// of the command itself show a message and answer false.
bool get_SQL_isolato(label_obj& variable, int object, record_chain& chain, int position,
                     bool empty) {
    cl_sezione& section = section_of(variable);
    QString command = variable.column_text;
    interpreta_string(section, command, true, true);
    command = command.trimmed();
    const QString prefix = object_prefix(variable);
    if (command.isEmpty()) {
        show_message(prefix + QStringLiteral("nessun comando SQL"), job_caption(),
                     mb::icon_information);
        return false;
    }
    const QString database = section_database_name(section, true);
    if (variable.log_sql)
        debug_log_query(command, database,
                        QStringLiteral("get_SQL_isolato(") + variable.caption + QLatin1Char(')'),
                        false);
    Query q(database);
    try {
        q.set_sql_text(command);
        q.open();
    } catch (const Abandon&) {
        throw;
    } catch (...) {
        show_error(sql_failure_text(variable, command), job_caption(), mb::icon_error);
        return false;
    }
    // The column count is tested before the row, so a command with the wrong shape is refused even
    // when it returns nothing.
    if (q.field_count() != 1) {
        show_message(prefix + QStringLiteral("il comando deve avere come risultato una ed una sola "
                                             "colonna"),
                     job_caption(), mb::icon_information);
        return false;
    }
    // With no rows the text is empty, but the type still comes from the column.
    const QString value = q.eof() ? QString() : detail::column_value_text(q.field(0));
    detail::store_variable_value(variable, object, chain, position, value,
                                 position_of(q.field(0).data_type()), empty);
    return true;
}

} // namespace morv
