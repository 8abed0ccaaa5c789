// Calling a declared stored procedure: parameters split, substituted and evaluated like a
// function's, then passed with their declared types to the engine.

#include "data/query/call_parameters.h"
#include "data/query/sql_substitution.h"
#include "data/query/stored_procedure.h"
#include "data/query/stored_procs.h"

#include "model/jobs.h"
#include "objects/formula_port.h"
#include "support/errors.h"
#include "support/hourglass.h"

#include <vector>

namespace morv {

namespace {

// The cast checks nothing, so the type codes of a declaration must already be values of
// field_type.
field_type field_type_of(int code) {
    return static_cast<field_type>(code);
}

// Section 1 of the current logical page, the scope of a procedure's parameters.
const cl_sezione* first_section() {
    cl_job* job = current_job();
    // Without a job, or with page index 0, there is no page to ask, so current_page() is reached
    // only after both tests.
    if (!job || job->current_page_index == 0)
        return nullptr;
    return current_page().section(1);
}

// Uses current values and leaves an unknown $NAME in place instead of abandoning. The text target
// is right here because the parameter values are turned into literals later, when the procedure is
// executed; SQL quoting at this point would double the quotes twice.
void substitute(QString& text) {
    if (const cl_sezione* s = first_section())
        interpreta_string(*s, text, true, false, substitution_target::text);
}

void set_parameter(Param& param, int code, const QString& value) {
    // Tested before the type, so an empty number or date clears the parameter instead of failing
    // the conversion below.
    if (value.isEmpty()) {
        param.clear();
        return;
    }
    bool ok = true;
    switch (code) {
    case sp_types::string_type:
        param.set_as_text(value);
        break;
    case sp_types::smallint_type:
    case sp_types::integer_type:
    case 4: {
        // Only whole numbers pass: 12 is accepted, while 12.5 leaves ok false and ends in the
        // error below.
        const qint64 number = value.trimmed().toLongLong(&ok);
        param.set_as_integer(number);
        break;
    }
    case sp_types::double_type:
    case sp_types::currency_type: {
        QString text = value.trimmed();
        text.replace(QLatin1Char(','), QLatin1Char('.'));
        param.set_as_float(text.toDouble(&ok));
        break;
    }
    case 9:
        param.set_as_date_time(QDateTime::fromString(value.trimmed(), Qt::ISODate));
        ok = !param.value().toDateTime().isNull();
        break;
    default:
        param.set_as_text(value);
    }
    if (!ok)
        throw Error(QStringLiteral("Parametro <") + param.name() +
                    QStringLiteral(">: valore non valido: ") + value);
}

// values must hold one text for each declared parameter. Declared entries count from 1 and values
// from 0, hence the shift by one. The parameters are created in declared order because
// StoredProcedure passes its inputs by position.
QString execute(const sp_type& proc, const QString& database_name,
                const std::vector<QString>& values) {
    WaitCursor busy;
    StoredProcedure sp(database_name, proc.name());
    for (int i = 1; i <= proc.parameter_count(); ++i) {
        const sp_entry& e = proc.entry[std::size_t(i)];
        Param& p = sp.create_param(field_type_of(e.type), e.name,
                                   static_cast<param_direction>(e.direction));
        set_parameter(p, e.type, values[std::size_t(i - 1)]);
    }
    // The result lives in a parameter of its own, named like the procedure, for this call.
    if (proc.result_type() != sp_types::void_type)
        sp.create_param(field_type_of(proc.result_type()), proc.name(), param_direction::result);
    // Preparing comes after the last create_param, which would discard an earlier preparation.
    sp.prepare();
    sp.execute();
    // The result parameter is preferred, then the first output or input-output one. With neither,
    // the call gives an empty string.
    const Param* returned = nullptr;
    for (int i = 0; i < sp.param_count() && !returned; ++i)
        if (sp.param(i).direction() == param_direction::result)
            returned = &sp.param(i);
    for (int i = 0; i < sp.param_count() && !returned; ++i)
        if (sp.param(i).is_output())
            returned = &sp.param(i);
    return returned ? returned->as_text() : QString();
}

} // namespace

namespace {

// The call at the head of text; rest_at receives where the text after the call starts.
int call_at_head(const QString& database_name, QStringView text, qsizetype& rest_at,
                 QString& result, bool with_substitution, bool check_mode) {
    // Returns 0 when the text doesn't begin with the call of a declared procedure, the procedure's
    // index when the call succeeded, and -1 on an error, whose message is then in result.
    const qsizetype open = text.indexOf(QLatin1Char('('));
    if (open < 0)
        return 0;
    const int index = find_stored_proc(text.left(open).toString());
    if (index == 0)
        return 0;
    const sp_type& proc = stored_proc(index);

    const QStringView inside = text.mid(open + 1);
    const qsizetype close = detail::call_end(inside);
    if (close < 0) {
        result = QStringLiteral("Parentesi non chiusa");
        return -1;
    }
    // In P(1,2)+3 the opening parenthesis is at 1 and the closing one at 3 within inside, so
    // rest_at is 6, where +3 starts. It is set before the parameters are looked at, so later
    // errors still tell the caller where the call ended.
    rest_at = open + 1 + close + 1;

    // A check runs nothing: it returns a sample value of the result's kind before any parameter is
    // split or evaluated.
    if (check_mode) {
        if (proc.result_type() == sp_types::void_type) {
            result = QStringLiteral(
                "Le stored procedures utilizzate nelle formule devono restituire un risultato!");
            return -1;
        }
        result = proc.result_type() == sp_types::string_type ? QStringLiteral("ABC")
                                                             : QStringLiteral("10");
        return index;
    }

    std::vector<QString> values;
    int reached = 0;
    if (!detail::split_call_parameters(inside.left(close), values, sp_type::max_parameters,
                                       reached)) {
        result = QStringLiteral("errore non lontano dal parametro #") + QString::number(reached);
        return -1;
    }
    if (int(values.size()) != proc.parameter_count()) {
        result = QStringLiteral("numero di parametri scorretto");
        return -1;
    }
    try {
        // Each parameter is substituted, evaluated as a formula of its declared kind, then
        // substituted again, since the evaluated text may itself contain references. A text that
        // doesn't evaluate isn't an error here: it is kept as it stands and set_parameter judges
        // it.
        for (std::size_t i = 0; i < values.size(); ++i) {
            QString& value = values[i];
            if (with_substitution)
                substitute(value);
            const int type = proc.entry[i + 1].type == sp_types::string_type ? formula_type::text
                                                                             : formula_type::number;
            const formula_result r = evaluate_formula(value, 0, type, formula_mode::evaluation);
            if (r.ok)
                value = r.value;
            if (with_substitution)
                substitute(value);
        }
        result = execute(proc, database_name, values);
        return index;
    } catch (const Abandon&) {
        // Caught first and passed on, so that abandoning stops the whole operation instead of
        // becoming the message of a failed call.
        throw;
    } catch (const Error& e) {
        result = e.text();
    } catch (const std::exception& e) {
        result = QString::fromUtf8(e.what());
    }
    return -1;
}

} // namespace

int call_stored_proc(const QString& database_name, QString& call_text, QString& result,
                     bool with_substitution, bool check_mode) {
    qsizetype rest_at = 0;
    const int answer =
        call_at_head(database_name, call_text, rest_at, result, with_substitution, check_mode);
    // The call is cut off after an error too, provided its closing parenthesis was found; with an
    // unclosed one call_text stays whole.
    if (answer != 0 && rest_at > 0)
        call_text = call_text.mid(rest_at);
    return answer;
}

int call_stored_proc(const QString& database_name, QStringView& call_text, QString& result,
                     bool check_mode, bool& text_result) {
    qsizetype rest_at = 0;
    const int answer = call_at_head(database_name, call_text, rest_at, result, true, check_mode);
    // Unlike the overload above, this one moves call_text forward only on success; otherwise
    // call_text and text_result keep what they held.
    if (answer > 0) {
        text_result = stored_proc(answer).result_type() == sp_types::string_type;
        call_text = call_text.mid(rest_at);
    }
    return answer;
}

} // namespace morv
