#pragma once
// A designer process with a report open and the data layer installed: job 1, the
// built-in printer, a global context whose connections are real, the formula engine over
// the real objects. Sections, objects and data are made by each test; a recording chain
// stands in for page composition and keeps what the walk gives it.

#include "engine_fixture.h"

#include "data/connection.h"
#include "data/data_layer.h"
#include "data/query/record_chain.h"
#include "data/query/record_walk.h"
#include "data/report_database.h"
#include "data/query/section_query.h"
#include "data/query/stored_procs.h"
#include "data/query/stored_procs_port.h"

#include "formula/evaluator.h"
#include "formula/formula_context.h"
#include "formula/formula_engine.h"
#include "formula/valuta.h"
#include "model/globale.h"
#include "model/jobs.h"
#include "model/sezione.h"
#include "objects/currency_port.h"
#include "objects/formula_port.h"
#include "objects/label_obj.h"
#include "objects/objects_manager.h"
#include "platform/builtin_printer_port.h"
#include "platform/printer_port.h"

#include <map>
#include <vector>

namespace morv::test {

// What page composition would receive: one entry per print section.
class recording_chain : public record_chain {
public:
    struct entry {
        int section = 0;
        std::map<int, QString> values; // by object index
        std::map<int, int> types;
        std::map<int, bool> empty;
        QString code;
    };
    std::vector<entry> entries;
    QStringList counted;
    // Called after each append with the chain's size (a test may break things there).
    std::function<void(int)> on_append;
    bool cancel = false;

    int append(int section) override {
        entries.push_back({section, {}, {}, {}, {}});
        if (on_append)
            on_append(int(entries.size()));
        return int(entries.size()) - 1;
    }
    void store(int position, int object, const QString& value, int data_type, bool empty) override {
        entries.at(std::size_t(position)).values[object] = value;
        entries.at(std::size_t(position)).types[object] = data_type;
        entries.at(std::size_t(position)).empty[object] = empty;
    }
    std::optional<QString> stored(int position, int object) const override {
        const auto& values = entries.at(std::size_t(position)).values;
        auto it = values.find(object);
        return it == values.end() ? std::nullopt : std::optional<QString>(it->second);
    }
    void set_record_code(int position, const QString& code) override {
        entries.at(std::size_t(position)).code = code;
    }
    void truncate(int position) override { entries.resize(std::size_t(position)); }
    int size() const override { return int(entries.size()); }
    bool cancel_requested() const override { return cancel; }
    void count_record(const QString& record_name) override { counted << record_name; }

    // "SECTION: NAME=value ..." per print section, with the variables of that section.
    QStringList lines() const {
        QStringList out;
        const cl_logical_page& page = current_page();
        for (const entry& e : entries) {
            QStringList parts{page.section(e.section)->name() + QLatin1Char(':')};
            for (const auto& [object, value] : e.values) {
                const label_obj* label = record_at(page, object)->as_label();
                if (label && label->text_kind == kind::variabile)
                    parts << label->caption + QLatin1Char('=') + value;
            }
            if (!e.code.isEmpty())
                parts << QStringLiteral("#") + e.code;
            out << parts.join(QLatin1Char(' '));
        }
        return out;
    }
};

class ReportTest : public DataTest {
protected:
    void SetUp() override {
        install_data_layer();
        set_printer_port(std::make_unique<BuiltinPrinterPort>());
        designer_process_startup();
        g = std::make_unique<Tglobale>(globale_host::designer);
        objects_manager().creation_counter = 0;
        objects_manager().nesting_depth = 0;
        install_formula_engine();
        set_stored_procedure_port(std::make_unique<stored_procs_port<stored_procedure_port>>());
    }
    void TearDown() override {
        set_stored_procedure_port(nullptr);
        set_formula_data_port(nullptr);
        set_formula_port(nullptr);
        set_currency_table(nullptr);
        set_formula_scope(nullptr);
        clear_stored_procs();
        g.reset();
        jobs().free(1);
        set_printer_port(nullptr);
        DataTest::TearDown();
    }

    // The report's database, by driver (db_morvane follows it, as after reading a report):
    // an SQLite file, or any driver.
    void use_sqlite(const QString& file) {
        use_driver(QStringLiteral("SQLITE"), {QStringLiteral("DATABASE NAME=") + file});
    }
    void use_driver(const QString& driver, const QStringList& params) {
        apply_connection(false, driver, false, params);
    }

    cl_sezione& main_section(const QString& name, const QString& sql) {
        cl_sezione& s = *current_page().section(1);
        s.set_name(name);
        s.sql_select = sql.isEmpty() ? QStringList() : sql.split(QLatin1Char('\n'));
        return s;
    }
    cl_sezione& add_section(int parent, const QString& name, const QString& sql) {
        cl_logical_page& page = current_page();
        const int number = page.section_count + 1;
        page.set_section(number, std::make_unique<cl_sezione>(number, parent, 1));
        page.section_count = number;
        cl_sezione& s = *page.section(number);
        s.set_name(name);
        s.sql_select = sql.isEmpty() ? QStringList() : sql.split(QLatin1Char('\n'));
        return s;
    }

    label_obj& variable(const cl_sezione& section, const QString& name, int variable_kind,
                        const QString& column = QString()) {
        label_obj& v = make(kind::variabile, section.number, name);
        v.variable_kind = variable_kind;
        v.column_text = column;
        return v;
    }
    label_obj& formula_object(const cl_sezione& section, const QString& name,
                              const QString& formula) {
        label_obj& f = make(kind::formula, section.number, name);
        f.formula = formula;
        return f;
    }
    label_obj& fixed_text(const cl_sezione& section, const QString& caption) {
        return make(kind::testo, section.number, caption);
    }

    // Walks the main section into a fresh chain; the lines it gave.
    QStringList walk_lines() {
        chain = recording_chain();
        walk_records(*current_page().section(1), chain);
        return chain.lines();
    }

    // The texts shown so far, with their line breaks as "|".
    QStringList shown_texts() const {
        QStringList texts = script().texts();
        for (QString& t : texts)
            t.replace(QStringLiteral("\r\n"), QStringLiteral("|"));
        return texts;
    }

    std::unique_ptr<Tglobale> g;
    recording_chain chain;

private:
    label_obj& make(int kind, int section, const QString& name) {
        const int position = objects_manager().create(kind, section, 10, 10);
        EXPECT_NE(position, 0);
        label_obj& o = record_at(position)->label();
        o.caption = name;
        o.example_value = QStringLiteral("ABC");
        return o;
    }
};

// The walk abandons (its message has been shown) or raises; true when it abandoned.
template <class F> bool abandons(F&& f) {
    try {
        f();
    } catch (const Abandon&) {
        return true;
    }
    return false;
}

} // namespace morv::test
