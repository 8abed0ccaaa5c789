/*
 * Ties the name of each verb to its argument synopsis, its summary and the function that runs it,
 * and answers the questions other code asks about verbs. The table is a compile-time constant:
 * callers see it through a span and nothing is registered at run time. Summaries are stored in
 * Italian and only marked for translation; they are translated when a verb's command line is
 * built.
 */
#include "verbs.h"

#include "tool_text.h"

#include <array>
#include <cstring>

namespace morv::tool {

namespace {
// New verbs are one line here and a file of their own.
constexpr std::array verb_table{
    Verb{"printers", "[--json]",
         QT_TRANSLATE_NOOP("mrvtool", "le stampanti con carta, risoluzioni e cassetti"),
         &printers_verb},
    Verb{"check", "FILE...",
         QT_TRANSLATE_NOOP("mrvtool", "legge ogni report o pagina logica e dice OK con la "
                                      "versione o l'errore"),
         &check_verb},
    Verb{"upgrade", "FILE [OUT]",
         QT_TRANSLATE_NOOP("mrvtool", "legge un report o una pagina logica di qualunque "
                                      "versione e lo riscrive nella versione 571"),
         &upgrade_verb},
    Verb{"dump", "FILE [--show-secrets]",
         QT_TRANSLATE_NOOP("mrvtool", "tutto il modello del report (o della pagina logica) in "
                                      "JSON, per confrontare due versioni"),
         &dump_verb},
    Verb{"records", "FILE [-a ALIAS] [-c \"NOME=VALORE;...\"] [-s NOME=VALORE]...",
         QT_TRANSLATE_NOOP("mrvtool", "esegue gli script iniziali e legge i record di ogni "
                                      "pagina logica come una stampa"),
         &records_verb},
    Verb{"eval", "FILE FORMULA [-a ALIAS] [-c \"NOME=VALORE;...\"] [-s NOME=VALORE]... [--check]",
         QT_TRANSLATE_NOOP("mrvtool", "valuta una formula sulla pagina logica 1 del report"),
         &eval_verb},
    Verb{"vars", "FILE [--json]",
         QT_TRANSLATE_NOOP("mrvtool", "le variabili del report: nome, tipo di variabile, tipo "
                                      "del valore, domanda a runtime, valore predefinito"),
         &vars_verb},
    Verb{"sections", "FILE [--json]",
         QT_TRANSLATE_NOOP("mrvtool", "l'albero delle pagine logiche e delle sezioni, con il "
                                      "nome con cui l'SQL cita ogni sezione"),
         &sections_verb},
    Verb{"set-operator-password", "",
         QT_TRANSLATE_NOOP("mrvtool", "imposta la password di sistema dell'installazione, letta "
                                      "dallo standard input"),
         &set_operator_password_verb},
};
} // namespace

// The span refers to static storage, so it can be kept for the life of the program. Its order is
// that of the table.
std::span<const Verb> verbs() {
    return verb_table;
}

// The option counts at any position but only as a whole argument in this exact case, and only for
// dump: with any other verb the answer is false even when the option is present.
bool shows_secrets(const QString& verb, const QStringList& arguments) {
    return verb == QLatin1String("dump") && arguments.contains(QLatin1String(show_secrets_option));
}

cli::command_line verb_command_line(const char* name) {
    // Names are C strings, so strcmp is needed: == would compare addresses. For "vars" the result
    // is titled "mrvtool vars".
    for (const Verb& verb : verb_table)
        if (std::strcmp(verb.name, name) == 0)
            return cli::command_line(QStringLiteral("mrvtool ") + QLatin1String(verb.name),
                                     QString::fromUtf8(verb.synopsis), tool_text::tr(verb.summary));
    // A name that is not in the table still gets a command line, with an empty synopsis and
    // summary, so a missing entry shows up as bare help text and not as a failure.
    return cli::command_line(QStringLiteral("mrvtool ") + QLatin1String(name), QString(),
                             QString());
}

} // namespace morv::tool
