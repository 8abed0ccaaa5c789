#pragma once
// A report on logical page 1 built in code, records handed to pagination through the
// record chain as the data layer hands them, and the built-in PDF printer writing into a
// temporary folder.

#include "print_testing.h"

#include "print/print_chain.h"
#include "print/print_layer.h"
#include "print/print_run.h"
#include "print/printer.h"
#include "print/record_reading.h"

#include "data/data_layer.h"
#include "model/globale.h"
#include "model/jobs.h"
#include "model/logical_page.h"
#include "model/misure.h"
#include "model/sezione.h"
#include "objects/formula_port.h"
#include "objects/label_obj.h"
#include "objects/objects_manager.h"
#include "testkit/testkit.h"

#include <QDir>
#include <QFontInfo>
#include <QProcess>

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <vector>

namespace morv::test {

// One record pass: the section and the values of its objects by name.
struct record_row {
    int section = 1;
    std::map<QString, QString> values;
};

class CompositionTest : public PrinterTest {
protected:
    void SetUp() override {
        PrinterTest::SetUp();
        install_print_layer();
        install_data_layer();
        designer_process_startup();
        g = std::make_unique<Tglobale>(globale_host::runtime);
        g->file_name = temp_dir() + QStringLiteral("/prova.MRV");
        misure().set_screen_density(96, 96, 1);
        misure().zoom = 1;
        page().section(1)->height = 20;
        page().section(1)->group_height = 20;
        set_records_walker([this](cl_sezione&, record_chain& chain) {
            for (const record_row& r : rows) {
                const int position = chain.append(r.section);
                for (int i = 1; i <= page().object_count; ++i) {
                    objs_type* o = record_at(page(), i);
                    if (!o || o->section != r.section)
                        continue;
                    auto v = r.values.find(o->name());
                    chain.store(position, i, v == r.values.end() ? QString() : v->second, 0,
                                v == r.values.end());
                }
            }
            return int(rows.size());
        });
    }
    void TearDown() override {
        set_records_walker(nullptr);
        run.reset();
        g.reset();
        jobs().free(1);
        misure().zoom = 1;
        PrinterTest::TearDown();
    }

    cl_logical_page& page() { return logical_page(1); }

    // One record on every logical page, each object holding "pagina logica N".
    static void one_record_per_logical_page() {
        set_records_walker([](cl_sezione& main, record_chain& chain) {
            const int position = chain.append(1);
            cl_logical_page& p = current_page();
            for (int i = 1; i <= p.object_count; ++i)
                chain.store(position, i, QStringLiteral("pagina logica %1").arg(main.page), 0,
                            false);
            return 1;
        });
    }

    cl_sezione& add_section(int parent, double top, double height, double group_height) {
        cl_logical_page& p = page();
        const int n = ++p.section_count;
        p.set_section(n, std::make_unique<cl_sezione>(n, parent, 1));
        cl_sezione& s = *p.section(n);
        s.top = top;
        s.height = height;
        s.group_height = group_height;
        s.fill_tutto = false;
        return s;
    }

    static int px(double cm) { return int(misure_round(cm / 2.54 * 96)); }

    // A variable text of a section at a top and height in centimetres.
    label_obj& text(int section, const QString& name, double top, double height = 0.5,
                    double left = 0.5, double width = 8) {
        const int position = objects_manager().create(kind::variabile, section, 0, 0);
        EXPECT_NE(position, 0);
        label_obj& t = record_at(page(), position)->label();
        t.caption = name;
        QFont font(QStringLiteral("DejaVu Sans"), 9);
        t.font = font;
        t.set_bounds(px(left), px(top), px(width), px(height));
        return t;
    }

    // Paginates; true when pages came out.
    bool paginate() {
        run = std::make_unique<report_print_run>(*g, 1);
        return run->paginate(true);
    }

    // Texts of the placed copies of a section on physical page n, by object name.
    std::vector<const cl_print_section*> placed(int n, int section) {
        std::vector<const cl_print_section*> out;
        if (const cl_print_page* p = run->physical_page(n))
            for (const cl_print_section& s : p->placed)
                if (s.section == section)
                    out.push_back(&s);
        return out;
    }
    QString value(const cl_print_section& s, const QString& name) {
        objs_type* o = objects_manager().find_by_name_in(page(), name, any_kind);
        const int i = objects_manager().index_of_record(o, page());
        const cl_print_campo* v = s.value_of(i);
        return v ? v->value : QString();
    }
    bool hidden(const cl_print_section& s, const QString& name) {
        objs_type* o = objects_manager().find_by_name_in(page(), name, any_kind);
        const cl_print_campo* v = s.value_of(objects_manager().index_of_record(o, page()));
        return v && v->hidden;
    }

    // Prints every page into a PDF and gives the text of each of its pages.
    QStringList printed_pages_text() {
        EXPECT_TRUE(run->print_range(1, run->page_count(), 1));
        const auto& doc = Printer().last_document();
        EXPECT_TRUE(doc.has_value());
        if (!doc)
            return {};
        return pdf_pages_text(doc->output_file);
    }
    // The text of one page of a PDF, as pdftotext lays it out.
    static QString pdf_page_text(const QString& pdf, int n) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"),
                {QStringLiteral("-layout"), QStringLiteral("-f"), QString::number(n),
                 QStringLiteral("-l"), QString::number(n), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        return QString::fromUtf8(p.readAllStandardOutput());
    }
    // Prints every page into one PDF and gives its file.
    QString printed_pdf() {
        EXPECT_TRUE(run->print_range(1, run->page_count(), 1));
        const auto& doc = Printer().last_document();
        EXPECT_TRUE(doc.has_value());
        return doc ? doc->output_file : QString();
    }
    static QStringList pdf_pages_text(const QString& pdf) {
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        p.waitForFinished(30000);
        QString text = QString::fromUtf8(p.readAllStandardOutput());
        QStringList pages = text.split(QLatin1Char('\f'));
        if (!pages.isEmpty() && pages.last().trimmed().isEmpty())
            pages.removeLast();
        return pages;
    }

    std::unique_ptr<Tglobale> g;
    std::unique_ptr<report_print_run> run;
    std::vector<record_row> rows;
};

} // namespace morv::test
