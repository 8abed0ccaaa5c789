// mrvtool eval FILE FORMULA [-s OBJECT=VALUE]... [--check]: reads the report, gives the
// named objects their values and evaluates the formula on logical page 1; prints the
// value, or the formula's message with exit status 1.

#include "verb_report_session.h"
#include "verbs.h"

#include "formula/formula_engine.h"
#include "model/jobs.h"
#include "objects/formula_port.h"
#include "objects/label_obj.h"
#include "objects/objects_manager.h"
#include "support/errors.h"

#include <utility>
#include <vector>

namespace morv::tool {

namespace {

struct eval_request {
    QString file;
    QString formula;
    std::vector<std::pair<QString, QString>> values;
    bool check = false;
};

bool parse(const QStringList& arguments, eval_request& request) {
    QStringList positional;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments[i];
        if (a == QLatin1String("--check")) {
            request.check = true;
        } else if (a == QLatin1String("-s") && i + 1 < arguments.size()) {
            const QString assignment = arguments[++i];
            const qsizetype equal = assignment.indexOf(QLatin1Char('='));
            if (equal <= 0)
                return false;
            request.values.emplace_back(assignment.left(equal), assignment.mid(equal + 1));
        } else {
            positional << a;
        }
    }
    if (positional.size() != 2)
        return false;
    request.file = positional[0];
    request.formula = positional[1];
    return true;
}

QString one_line(QString text) {
    return text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
}

} // namespace

int eval_verb(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    eval_request request;
    if (!parse(arguments, request)) {
        err << "uso: mrvtool eval FILE FORMULA [-s OGGETTO=VALORE]... [--check]\n";
        return 2;
    }
    report_session session(err);
    if (!session.ready())
        return 1;
    QString why;
    if (!session.read(request.file, why)) {
        err << request.file << ": " << one_line(why) << '\n';
        return 1;
    }
    install_formula_engine();
    session.globale().select_logical_page(1, false, true);
    the_job().set_current_physical_page(1);
    for (const auto& [name, value] : request.values) {
        objs_type* object = objects_manager().find_by_name(name, any_kind, true);
        label_obj* text = object ? object->as_label() : nullptr;
        if (!text) {
            err << "mrvtool: l'oggetto <" << name << "> non esiste o non è un testo\n";
            return 1;
        }
        text->set_value(value);
    }
    try {
        const formula_result r =
            evaluate_formula(request.formula, 0, formula_type::any,
                             request.check ? formula_mode::check : formula_mode::evaluation);
        if (!r.ok) {
            err << one_line(r.message) << '\n';
            return 1;
        }
        out << remove_escape_marks(r.value) << '\n';
        return 0;
    } catch (const Abandon&) {
        // The message has been written already.
        return 1;
    } catch (const Error& e) {
        err << one_line(e.text()) << '\n';
        return 1;
    }
}

} // namespace morv::tool
