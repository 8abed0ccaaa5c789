#include "verbs.h"

#include <array>

namespace morv::tool {

namespace {
// New verbs are one line here and a file of their own.
constexpr std::array verb_table{
    Verb{"printers", "[--json]", "le stampanti con carta, risoluzioni e cassetti", &printers_verb},
    Verb{"check", "FILE...", "legge ogni report o pagina logica e dice OK con la versione o l'errore", &check_verb},
    Verb{"upgrade", "FILE [OUT]", "legge un report o una pagina logica di qualunque versione e lo riscrive nella versione 571", &upgrade_verb},
    Verb{"dump", "FILE [--show-secrets]", "tutto il modello del report (o della pagina logica) in JSON, per confrontare due versioni", &dump_verb},
    Verb{"records", "FILE [-a ALIAS] [-c \"NOME=VALORE;...\"] [-s VARIABILE=VALORE]...",
         "esegue gli script iniziali e legge i record di ogni pagina logica come una stampa", &records_verb},
    Verb{"eval", "FILE FORMULA [-s OGGETTO=VALORE]... [--check]", "valuta una formula sulla pagina logica 1 del report", &eval_verb},
};
} // namespace

std::span<const Verb> verbs() {
    return verb_table;
}

bool shows_secrets(const QString& verb, const QStringList& arguments) {
    return verb == QLatin1String("dump") &&
           arguments.contains(QLatin1String(show_secrets_option));
}

} // namespace morv::tool
