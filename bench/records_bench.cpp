// Walking a report's records on SQLite: customers -> invoices -> lines, 1,000 customers
// with 10 invoices each and 10 lines per invoice (10,000 invoices, 100,000 lines), each
// child query built from its parent's record and opened once per parent record. Reports
// records per second and the time spent in substitution.
//
//   build/bench/bench_records --benchmark_counters_tabular=true

#include "data/connection.h"
#include "data/data_layer.h"
#include "data/database.h"
#include "data/query/record_walk.h"
#include "data/report_database.h"
#include "data/session.h"
#include "data/query/sql_substitution.h"
#include "model/globale.h"
#include "model/jobs.h"
#include "model/sezione.h"
#include "objects/label_obj.h"
#include "objects/objects_manager.h"
#include "platform/builtin_printer_port.h"
#include "platform/printer_port.h"
#include "print/print_chain.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace morv;

constexpr int customers = 1000;
constexpr int invoices_per_customer = 10;
constexpr int lines_per_invoice = 10;
constexpr int records = customers * (1 + invoices_per_customer * (1 + lines_per_invoice));

// The data generator: one transaction of prepared inserts through SQLite's own
// recursive queries.
void generate(const QString& file) {
    // Leaves an empty file on disk, which SQLite accepts as a database without tables.
    QFile(file).open(QIODevice::WriteOnly);
    Database db(QStringLiteral("bench_setup"), QStringLiteral("bench_setup"));
    db.set_driver_name(QStringLiteral("SQLITE"));
    db.set_params({QStringLiteral("DATABASE NAME=") + file});
    // Parents are assigned by integer division: invoices 1 to 10 get (i - 1) / 10 + 1 = 1, invoice
    // 11 gets customer 2, and lines get their invoice in the same way. Each arg() call fills the
    // lowest marker still left, so the calls must follow the order %1 to %5. The blank in "i % 50"
    // matters: without it arg() would take "%50" for a marker. The indexes come after the inserts,
    // so they are built once over full tables, and their (parent, id) order serves both the WHERE
    // and the ORDER BY of the child queries.
    db.execute(
        QStringLiteral(
            "CREATE TABLE clienti (id INTEGER PRIMARY KEY, nome VARCHAR(40), citta VARCHAR(30));"
            "CREATE TABLE fatture (id INTEGER PRIMARY KEY, cliente INTEGER, data DATE, "
            "numero VARCHAR(10));"
            "CREATE TABLE righe (id INTEGER PRIMARY KEY, fattura INTEGER, descr VARCHAR(40), "
            "qta INTEGER, prezzo DOUBLE PRECISION);"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
            "INSERT INTO clienti SELECT i, 'Cliente D''Angelo ' || i, 'Città ' || (i % 50) FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %2) "
            "INSERT INTO fatture SELECT i, (i - 1) / %3 + 1, date('2024-01-01', '+' || (i % 365) "
            "|| "
            "' days'), 'F/' || i FROM n;"
            "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < %4) "
            "INSERT INTO righe SELECT i, (i - 1) / %5 + 1, 'Articolo ' || (i % 997), i % 7 + 1, "
            "(i % 1000) / 10.0 FROM n;"
            "CREATE INDEX fatture_cliente ON fatture (cliente, id);"
            "CREATE INDEX righe_fattura ON righe (fattura, id);")
            .arg(customers)
            .arg(customers * invoices_per_customer)
            .arg(invoices_per_customer)
            .arg(customers * invoices_per_customer * lines_per_invoice)
            .arg(lines_per_invoice));
}

// Builds the three-level report in process-wide state, which current_page() and objects_manager()
// then reach, so one fixture should exist at a time. The layers and the printer port are installed
// before the Tglobale is made, and the database is generated before the connection is pointed at
// it. The folder is a member and is removed after the destructor body has run, hence after the
// databases in it are closed.
struct report_fixture {
    QTemporaryDir folder;
    std::unique_ptr<Tglobale> g;

    report_fixture() {
        install_data_layer();
        set_printer_port(std::make_unique<BuiltinPrinterPort>());
        designer_process_startup();
        g = std::make_unique<Tglobale>(globale_host::runtime);
        const QString file = folder.path() + QStringLiteral("/fatture.db");
        generate(file);
        apply_connection(false, QStringLiteral("SQLITE"), false,
                         {QStringLiteral("DATABASE NAME=") + file});

        cl_logical_page& page = current_page();
        cl_sezione& main = *page.section(1);
        main.set_name(QStringLiteral("CLIENTI"));
        main.sql_select = {QStringLiteral("SELECT id, nome, citta FROM clienti ORDER BY id")};
        // Section 1 already exists once the Tglobale is made; sections 2 and 3 are added here. The
        // second argument is the number of the section before, 1 for section 2 and 2 for section
        // 3, which gives the nesting of customers, invoices and lines.
        for (int n = 2; n <= 3; ++n) {
            page.set_section(n, std::make_unique<cl_sezione>(n, n - 1, 1));
            page.section_count = n;
        }
        cl_sezione& invoices = *page.section(2);
        invoices.set_name(QStringLiteral("FATTURE"));
        // CLIENTI.ID is not a column of any table in the FROM clause. It refers to the section
        // named CLIENTI above and has to be replaced by the value in the parent's record before
        // SQLite sees the text, so the section names and these references must change together.
        // FATTURE.ID in the lines query works the same way.
        invoices.sql_select = {QStringLiteral("SELECT id, numero, data FROM fatture"),
                               QStringLiteral("WHERE cliente = CLIENTI.ID ORDER BY id")};
        cl_sezione& lines = *page.section(3);
        lines.set_name(QStringLiteral("RIGHE"));
        lines.sql_select = {QStringLiteral(
            "SELECT descr, qta, prezzo FROM righe WHERE fattura = FATTURE.ID ORDER BY id")};
        add_variable(1, QStringLiteral("NOME"));
        add_variable(1, QStringLiteral("CITTA"));
        add_variable(2, QStringLiteral("NUMERO"));
        add_variable(2, QStringLiteral("DATA"));
        add_variable(3, QStringLiteral("DESCR"));
        add_variable(3, QStringLiteral("QTA"));
        add_variable(3, QStringLiteral("PREZZO"));
    }
    // The report goes first, then the database connections, the job and the port, undoing what the
    // constructor set up before the next benchmark builds its own fixture.
    ~report_fixture() {
        g.reset();
        close_temporary_databases();
        jobs().free(1);
        set_printer_port(nullptr);
    }
    // create() returns a position, which record_at() turns into the record. The caption carries
    // the column name, so it has to match a column that the section's query selects.
    void add_variable(int section, const QString& name) {
        label_obj& v =
            record_at(objects_manager().create(kind::variabile, section, 10, 10))->label();
        v.caption = name;
        v.variable_kind = variable_kinds::database_column;
    }
};

void BM_WalkThreeLevels(benchmark::State& state) {
    report_fixture report;
    std::int64_t walked = 0;
    for (auto _ : state) {
        // A new chain for each iteration, so every walk starts from an empty list and its size
        // counts that walk alone.
        cl_print_chain chain;
        walk_records(*current_page().section(1), chain);
        walked += std::int64_t(chain.list.size());
        benchmark::DoNotOptimize(chain.list.size());
    }
    // The sum over all iterations divided by their number, so the counter shows the length of one
    // walk's chain.
    state.counters["records"] = double(walked) / double(state.iterations());
    state.counters["records_per_s"] =
        benchmark::Counter(double(walked), benchmark::Counter::kIsRate);
}
// A fixed count of three iterations spares the library's trial runs, each of which would generate
// the whole database again.
BENCHMARK(BM_WalkThreeLevels)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// The substitution a walk makes: each child query's text once per parent record, each
// text column value once per record.
void BM_SubstitutionOfAWalk(benchmark::State& state) {
    report_fixture report;
    cl_sezione& main = *current_page().section(1);
    cl_sezione& lines = *current_page().section(3);
    const QString child_sql = lines.sql_select.join(QStringLiteral("\r\n"));
    const QString value = QStringLiteral("Cliente D'Angelo 123 - Articolo 42");
    // One invoices query per customer and one lines query per invoice: 1000 * (1 + 10) = 11,000
    // texts. The lines query stands for both kinds.
    const int child_texts = customers * (1 + invoices_per_customer);
    // Two values per customer, two per invoice and one per line: 1000 * (2 + 10 * (2 + 10)) =
    // 122,000. Together with the query texts that makes 133,000 substitutions per iteration.
    const int text_values = customers * (2 + invoices_per_customer * (2 + lines_per_invoice));
    for (auto _ : state) {
        for (int i = 0; i < child_texts; ++i) {
            // The call works on the string it is given, so each pass starts from a fresh copy;
            // otherwise the second pass would get text already substituted. DoNotOptimize keeps
            // the compiler from dropping the unused result.
            QString t = child_sql;
            interpreta_string(lines, t, true, true);
            benchmark::DoNotOptimize(t);
        }
        for (int i = 0; i < text_values; ++i) {
            QString t = value;
            interpreta_string(main, t, true, false, substitution_target::text);
            benchmark::DoNotOptimize(t);
        }
    }
    state.counters["substitutions"] = child_texts + text_values;
}
BENCHMARK(BM_SubstitutionOfAWalk)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // Set without looking at the caller's value, so this benchmark runs offscreen even when
    // another platform is asked for.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
