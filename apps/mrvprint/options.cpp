#include "options.h"

namespace morv::mrvprint {

QString usage() {
    return QStringLiteral("uso: mrvprint [-p SEARCH_PATH] [-a ALIAS] [-c \"NAME=VALUE;...\"] "
                          "[-s VARIABLE=VALUE]... [-d PRINTER] [-o FILE.pdf] [-m MODE] "
                          "[-n RUNS] REPORT");
}

std::optional<options> parse(const QStringList& args, QString& problem) {
    options o;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a.size() == 2 && a.startsWith(QLatin1Char('-'))) {
            if (i + 1 >= args.size()) {
                problem = QStringLiteral("manca il valore dell'opzione ") + a;
                return std::nullopt;
            }
            const QString v = args[++i];
            bool ok = true;
            switch (a[1].toLatin1()) {
            case 'p':
                o.search_path = v;
                break;
            case 'a':
                o.alias = v;
                break;
            case 'c':
                for (const QString& p : v.split(QLatin1Char(';'), Qt::SkipEmptyParts))
                    o.connection_params << p.trimmed();
                break;
            case 's': {
                const qsizetype eq = v.indexOf(QLatin1Char('='));
                if (eq <= 0) {
                    problem = QStringLiteral("variabile senza valore: ") + v;
                    return std::nullopt;
                }
                o.variables.emplace_back(v.left(eq), v.mid(eq + 1));
                break;
            }
            case 'd':
                o.printer = v;
                break;
            case 'o':
                o.pdf_file = v;
                break;
            case 'm':
                o.mode = v.toInt(&ok);
                ok = ok && o.mode >= 0 && o.mode <= 2;
                break;
            case 'n':
                o.runs = v.toInt(&ok);
                ok = ok && o.runs >= 1;
                break;
            default:
                problem = QStringLiteral("opzione sconosciuta: ") + a;
                return std::nullopt;
            }
            if (!ok) {
                problem = QStringLiteral("valore non valido per ") + a + QStringLiteral(": ") + v;
                return std::nullopt;
            }
        } else if (o.report.isEmpty()) {
            o.report = a;
        } else {
            problem = QStringLiteral("un solo report, per cortesia: ") + a;
            return std::nullopt;
        }
    }
    if (o.report.isEmpty()) {
        problem = QStringLiteral("manca il report da stampare");
        return std::nullopt;
    }
    return o;
}

} // namespace morv::mrvprint
