/*
 * Declares the label options and reads them back into a label_options, refusing numbers that are
 * malformed or too small. A number not given stays empty instead of getting a default here, so a
 * caller can tell it from one that was typed. Reading stops at the first wrong value, with the
 * problem text set.
 */
#include "label_options.h"
#include "print_text.h"

namespace morv::mrvprint {

namespace {

std::optional<int> whole_number(const QString& text, int least) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    // ok is false for empty text, for "12a" and for numbers beyond the range of int. With least 1,
    // "0" is refused and "1" passes.
    if (!ok || n < least)
        return std::nullopt;
    return n;
}

} // namespace

void add_label_options(cli::command_line& line) {
    line.add_option({QStringLiteral("labels")},
                    print_text::tr("stampa N etichette di un report di etichette (senza, una)"),
                    QStringLiteral("N"));
    line.add_option({QStringLiteral("start-label")},
                    print_text::tr("la prima etichetta va nella posizione K del foglio (da 1, "
                                   "riga per riga); senza, dove la stampa precedente dello "
                                   "stesso report sulla stessa stampante ha lasciato il foglio"),
                    QStringLiteral("K"));
    line.add_option({QStringLiteral("eject")},
                    print_text::tr("il foglio di etichette finisce con questa stampa: la "
                                   "prossima comincia da un foglio nuovo"));
}

std::optional<label_options> read_label_options(const cli::command_line& line, QString& problem) {
    label_options o;
    if (line.is_set(QStringLiteral("labels"))) {
        o.count = whole_number(line.value(QStringLiteral("labels")), 0);
        // Tests whether there is a number, not whether it is nonzero: --labels 0 is accepted and
        // stays 0.
        if (!o.count) {
            problem = print_text::tr("valore non valido per --labels: %1")
                          .arg(line.value(QStringLiteral("labels")));
            return std::nullopt;
        }
    }
    if (line.is_set(QStringLiteral("start-label"))) {
        o.start_label = whole_number(line.value(QStringLiteral("start-label")), 1);
        if (!o.start_label) {
            problem = print_text::tr("valore non valido per --start-label: %1")
                          .arg(line.value(QStringLiteral("start-label")));
            return std::nullopt;
        }
    }
    o.eject = line.is_set(QStringLiteral("eject"));
    return o;
}

} // namespace morv::mrvprint
