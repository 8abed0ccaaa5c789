#pragma once
// A label-sheet report built in code: 3 x 8 labels of 6.3 x 3.4 cm with gaps of 0.2 and
// 0.1 cm and margins of 0.5 cm on the built-in PDF printer's A4, one text variable, one
// numeric variable and a formula; and the words of a PDF with their places.

#include "print_testing.h"

#include "print/labels/label_sheet.h"
#include "print/report_engine.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "model/misure.h"
#include "model/sezione.h"
#include "objects/label_obj.h"
#include "objects/objects_manager.h"
#include "testkit/testkit.h"

#include <QDir>
#include <QFontInfo>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace morv::test {

// A word of a PDF page in millimetres from the page's top-left corner.
struct pdf_word {
    QString text;
    double x = 0;
    double y = 0;
    int page = 0;
};

inline std::vector<pdf_word> pdf_words(const QString& pdf) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    std::vector<pdf_word> words;
    static const QRegularExpression item(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"[\\d.]+\" "
                       "yMax=\"[\\d.]+\">([^<]*)</word>"));
    int page = 0;
    auto it = item.globalMatch(out);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        constexpr double mm_per_pt = 25.4 / 72;
        words.push_back({m.captured(3), m.captured(1).toDouble() * mm_per_pt,
                         m.captured(2).toDouble() * mm_per_pt, page});
    }
    return words;
}

inline std::vector<pdf_word> words_of(const std::vector<pdf_word>& all, const QString& text) {
    std::vector<pdf_word> found;
    for (const pdf_word& w : all)
        if (w.text == text)
            found.push_back(w);
    return found;
}

class LabelTest : public PrinterTest {
protected:
    void SetUp() override {
        PrinterTest::SetUp();
        install_report_engine();
        designer_process_startup();
        g = std::make_unique<Tglobale>(globale_host::runtime);
        g->file_name = temp_dir() + QStringLiteral("/etichette.mrv");
        g->report_mode = false;
        misure().set_screen_density(96, 96, 1);
        misure().zoom = 1;
        sheet_of(3, 8, true);
        cl_logical_page& page = logical_page(1);
        page.page_width = 6.3;
        page.set_page_height(3.4);
        page.current_profile().margin_left = 0.5;
        page.current_profile().margin_top = 0.5;
        nome = &text(kind::variabile, QStringLiteral("nome"), 0.5, 0.5);
        nome->value_type = value_types::text;
        peso = &text(kind::variabile, QStringLiteral("peso"), 1.5, 0.5);
        peso->value_type = value_types::number;
        peso->visibility_rule = 1; // never printed: the checks read the names only
        totale = &text(kind::formula, QStringLiteral("doppio"), 2.2, 0.5);
        totale->formula = QStringLiteral("peso * 2");
        totale->value_type = value_types::number;
        totale->visibility_rule = 1;
    }
    void TearDown() override {
        g.reset();
        jobs().free(1);
        misure().zoom = 1;
        PrinterTest::TearDown();
    }

    static void sheet_of(int across, int down, bool full_sheet) {
        misure().lab_per_row = across;
        misure().lab_per_page = down;
        misure().labels_gap_x = 0.2;
        misure().labels_gap_y = 0.1;
        misure().pagina_intera = full_sheet;
        misure().print_bordo = false;
    }

    static int px(double cm) { return int(misure_round(cm / 2.54 * 96)); }

    label_obj& text(int kind, const QString& name, double top, double left) {
        const int position = objects_manager().create(kind, 1, 0, 0);
        EXPECT_NE(position, 0);
        label_obj& t = record_at(logical_page(1), position)->label();
        t.caption = name;
        t.font = QFont(QStringLiteral("DejaVu Sans"), 10);
        t.set_bounds(px(left), px(top), px(4), px(0.6));
        return t;
    }

    // The PDF files the built-in printer wrote, in order.
    QStringList written() const {
        QStringList files;
        for (const QString& f : QDir(pdf_dir()).entryList({QStringLiteral("*.pdf")}, QDir::Files,
                                                          QDir::Time | QDir::Reversed))
            files << pdf_dir() + QLatin1Char('/') + f;
        return files;
    }

    // Where a label's text must stand relative to the text of the label at row 1, column 1
    // (millimetres).
    static std::pair<double, double> offset_mm(label_position at) {
        const label_sheet sheet = label_sheet_of(1);
        const label_origin o = origin_of(at, sheet);
        const label_origin first = origin_of({1, 1}, sheet);
        return {(o.left - first.left) * 10, (o.top - first.top) * 10};
    }

    std::unique_ptr<Tglobale> g;
    label_obj* nome = nullptr;
    label_obj* peso = nullptr;
    label_obj* totale = nullptr;
};

} // namespace morv::test
