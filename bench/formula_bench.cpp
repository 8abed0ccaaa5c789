// A report's formulas per record: 50 formula objects of an invoice (arithmetic on its
// columns, texts, functions, IF, bar codes, words) over 100,000 records. Reports records
// and formula evaluations per second.

#include "formula/formula_engine.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "objects/label_obj.h"
#include "objects/number_format.h"
#include "objects/objects_manager.h"
#include "platform/builtin_printer_port.h"

#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace {

using namespace morv;

// Records per iteration; with 50 formulas each, one iteration makes 5,000,000 evaluations.
constexpr int records = 100000;

// A variable that stands for a column of the invoice query, with the type its values are read as.
struct column {
    const char* name;
    int type;
};

// The order matters: the timed loop assigns its values to these variables by index, so a column
// added or moved here needs the same change in the values array.
const column columns[] = {
    {"numero", value_types::number},    {"data", value_types::text},
    {"cliente", value_types::text},     {"citta", value_types::text},
    {"descrizione", value_types::text}, {"qta", value_types::number},
    {"prezzo", value_types::number},    {"sconto", value_types::number},
    {"iva", value_types::number},       {"codice", value_types::text},
};

// A formula object to create: the name by which other formulas can cite it, its result type and
// its text.
struct formula_def {
    const char* name;
    int type;
    const char* formula;
};

// Formulas cite columns and one another by name, and each one cites only formulas higher in the
// table. For the first record, with qta 1, prezzo 12.5, sconto 0 and iva 22, importo and scontato
// are 12.5, imposta is 2.75 and totale 15.25, so fascia gives "bassa".
const formula_def formulas[] = {
    {"importo", value_types::number, "qta*prezzo"},
    {"scontato", value_types::number, "importo-importo*sconto/100"},
    {"imposta", value_types::number, "scontato*iva/100"},
    {"totale", value_types::number, "scontato+imposta"},
    {"intestazione", value_types::text, "\"Fattura N. \"+numero+\" del \"+data"},
    {"destinatario", value_types::text, "cliente+\" - \"+citta"},
    {"descr_maiuscola", value_types::text, "MAIUSCOLO(descrizione)"},
    {"descr_len", value_types::number, "LEN(descrizione)"},
    {"barre", value_types::text, "CODE39(codice)"},
    {"puntato", value_types::text, "PUNTATO(totale*1000)"},
    {"fascia", value_types::text, "IF(totale>100;\"alta\";\"bassa\")"},
    {"lettere", value_types::text, "NUM2STR(totale)"},
    {"protocollo", value_types::text, "ZERI(numero,8)"},
    {"pagine", value_types::text, "\"Pagina \"+PAGINA()+\" di \"+TOT_PAGINE()"},
    {"decine", value_types::number, "ROUND(totale,1)"},
    {"netto_unitario", value_types::number, "scontato/qta"},
    {"doppio", value_types::number, "totale*2"},
    {"quadrato", value_types::number, "(qta+1)*(qta+1)"},
    {"media", value_types::number, "(importo+scontato+totale)/3"},
    {"resto", value_types::number, "MOD(numero,7)"},
    {"pari", value_types::text, "IF(MOD(numero,2)=0;\"pari\";\"dispari\")"},
    {"sigla", value_types::text, "COPY(cliente,1,3)"},
    {"sigla_citta", value_types::text, "MAIUSCOLO(COPY(citta,1,2))"},
    {"riga", value_types::text, "descrizione+\" x\"+qta"},
    {"euro", value_types::text, "\"EUR \"+totale"},
    {"lire", value_types::number, "E2L(totale)"},
    {"dall_lire", value_types::number, "L2E(lire)"},
    {"sconto_testo", value_types::text, "IF(sconto>0;\"sconto \"+sconto+\"%\";\"\")"},
    {"iva_testo", value_types::text, "\"IVA \"+iva+\"%\""},
    {"codice_minuscolo", value_types::text, "MINUSCOLO(codice)"},
    {"cliente_sql", value_types::text, "QUOTEDSTR(cliente)"},
    {"cliente_pulito", value_types::text, "TOGLIBLANKS(cliente)"},
    {"citta_o_nd", value_types::text, "COALESCE(citta,\"n.d.\")"},
    {"sostituita", value_types::text, "SOSTITUISCI(descrizione,\"vite\",\"VITE\")"},
    {"formattato", value_types::text, "FORMATTA_NUMERO(totale,12,2)"},
    {"ore", value_types::text, "MIN_2_HOURS(qta*37)"},
    {"durata", value_types::text, "\"\"+SECONDI_2_STRING(qta*61)"},
    {"mese_fattura", value_types::text, "MESE(MOD(numero,12)+1)"},
    {"maschera", value_types::number, "AND(numero,255)"},
    {"assoluto", value_types::number, "ABS(sconto-5)"},
    {"grande", value_types::text, "IF(totale>1000&&qta>5;\"sì\";\"no\")"},
    {"ordine", value_types::text, "IF(cliente<\"M\"||citta=\"Roma\";\"A\";\"B\")"},
    {"lettere_dec", value_types::text, "NUM2STRD(totale,2)"},
    {"prezzo_due", value_types::number, "ROUND(prezzo,0-2)"},
    {"totale_piu", value_types::number, "totale+importo+imposta+scontato"},
    {"titolo", value_types::text, "intestazione+ACAPO()+destinatario"},
    {"ean", value_types::text, "EAN13(numero*1000+qta)"},
    {"pagina_logica", value_types::number, "PAGINA_LOGICA_NUMERO()"},
    {"controllo", value_types::text, "IF(LEN(codice)=6;\"ok\";\"ko\")"},
    {"chiusura", value_types::text, "\"Totale \"+formattato+\" (\"+lettere+\")\""},
};
// Stops the build when the table no longer has the 50 entries that the benchmark's name promises.
static_assert(std::size(formulas) == 50);

// Builds the report's objects once, outside the timed loop, then for each record sets the
// variables, resets the formulas and computes them all. Everything runs in memory: no database is
// read and nothing is printed.
void BM_FiftyFormulasPerRecord(benchmark::State& state) {
    set_printer_port(std::make_unique<BuiltinPrinterPort>());
    designer_process_startup();
    auto g = std::make_unique<Tglobale>(globale_host::designer);
    install_formula_engine();
    the_job().set_current_physical_page(1);

    // These pointers are borrowed: the objects belong to the report and are used only until it is
    // torn down below.
    std::vector<label_obj*> variables;
    for (const column& c : columns) {
        // create() returns a position, which record_at() turns into the object. The variables are
        // made before the formulas that cite them.
        label_obj& v = record_at(objects_manager().create(kind::variabile, 1, 10, 10))->label();
        v.caption = QString::fromLatin1(c.name);
        v.value_type = c.type;
        v.rounding_position = rounding::none;
        // The designer refuses numeric formulas over non-numeric examples.
        v.example_value =
            c.type == value_types::number ? QStringLiteral("1") : QStringLiteral("ABC123");
        variables.push_back(&v);
    }
    std::vector<label_obj*> computed;
    for (const formula_def& f : formulas) {
        label_obj& o = record_at(objects_manager().create(kind::formula, 1, 10, 10))->label();
        o.caption = QString::fromLatin1(f.name);
        o.value_type = f.type;
        // The formula text is decoded as UTF-8 because one of the formulas contains an accented
        // letter; the names are plain ASCII, for which Latin-1 is enough.
        o.formula = QString::fromUtf8(f.formula);
        // Numeric formulas get rounding position -2 and text formulas 0, unlike the variables,
        // which are not rounded at all.
        o.rounding_position = f.type == value_types::number ? -2 : 0;
        computed.push_back(&o);
    }
    const QString cities[] = {"Roma", "Milano", "Napoli", "Torino"};
    std::int64_t evaluations = 0;
    for (auto _ : state) {
        for (int r = 0; r < records; ++r) {
            // One value per column, in the order of the columns table and as text even for
            // numbers. Record 7 gets numero 1007, city Torino, qta 8, prezzo 19.5, sconto 5 and
            // codice AB0007. As qta runs from 1 to 10, the formula that divides by it never meets
            // zero. Building these strings is part of the measured time.
            const QString values[] = {
                QString::number(1000 + r),
                QStringLiteral("05/03/24"),
                QStringLiteral("Rossi Forniture %1").arg(r % 500),
                cities[r % 4],
                QStringLiteral("vite inox M6x30"),
                QString::number(r % 10 + 1),
                QString::number(12.5 + r % 17),
                QString::number(r % 3 * 5),
                QStringLiteral("22"),
                QStringLiteral("AB%1").arg(r % 10000, 4, 10, QLatin1Char('0')),
            };
            for (std::size_t i = 0; i < variables.size(); ++i)
                variables[i]->set_value(values[i]);
            // All formulas are reset before the first is computed, so none can pick up, through
            // another's name, a result of the previous record, whatever the order of the table.
            for (label_obj* f : computed)
                f->reset_value();
            // Each formula is asked for its value explicitly, including those that others have
            // already cited. DoNotOptimize keeps the compiler from dropping results nobody reads.
            for (label_obj* f : computed)
                benchmark::DoNotOptimize(f->compute_value());
            evaluations += std::int64_t(computed.size());
        }
    }
    // A rate counter is divided by the elapsed time, which is wall-clock time because the
    // benchmark is registered with UseRealTime.
    state.counters["records_per_second"] = benchmark::Counter(
        double(records) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["evaluations_per_second"] =
        benchmark::Counter(double(evaluations), benchmark::Counter::kIsRate);
    // The report goes first, then the job, and the printer port last, so the port is still
    // installed while the other two are released.
    g.reset();
    jobs().free(1);
    set_printer_port(nullptr);
}

// A single iteration already covers all the records, so the library is kept from repeating it to
// find a stable time.
BENCHMARK(BM_FiftyFormulasPerRecord)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The application object has to exist before the benchmarks run, since the labels they create
    // use fonts. No widget is shown, so the GUI class is enough.
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
