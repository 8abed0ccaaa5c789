#pragma once
// A designer process with a report open: job 1, the measures (96 pixels per inch on
// screen, 300 on the printer), the built-in printer, a global context, and fonts that
// exist on every build machine.

#include "objects/bmp_obj.h"
#include "objects/currency_port.h"
#include "objects/formula_port.h"
#include "objects/graphic_obj.h"
#include "objects/label_obj.h"
#include "objects/objects_manager.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "model/misure.h"
#include "platform/builtin_printer_port.h"
#include "testkit/testkit.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace morv::test {

// A font that must resolve to its own family: a missing font would silently become
// another one, or empty boxes. (exactMatch is false here because the screen rounds the
// point size to whole pixels.)
inline QFont fixed_font(const QString& family = QStringLiteral("DejaVu Sans"), int points = 10) {
    QFont font(family, points);
    font.setStyleStrategy(QFont::NoFontMerging);
    EXPECT_EQ(QFontInfo(font).family(), family) << family.toStdString() << " is not installed";
    return font;
}

// An image with a given density, white, to draw on.
inline QImage canvas(int width, int height, int dpi) {
    QImage image(width, height, QImage::Format_RGB32);
    const int dpm = int(dpi / 0.0254 + 0.5);
    image.setDotsPerMeterX(dpm);
    image.setDotsPerMeterY(dpm);
    image.fill(Qt::white);
    return image;
}

// The formula engine's place, answered from a table of formula texts (the engine itself
// is built elsewhere).
class table_formula_port : public formula_port {
public:
    std::map<QString, formula_result> formulas;
    std::map<QString, condition_result> conditions;
    QStringList asked;

    formula_result evaluate(const QString& formula, int, int type, formula_mode) override {
        asked << formula;
        auto it = formulas.find(formula);
        if (it != formulas.end())
            return it->second;
        formula_result r;
        r.message = QStringLiteral("Errore nella formula");
        r.type = type;
        return r;
    }
    condition_result evaluate_condition(const QString& expression, formula_mode) override {
        asked << expression;
        auto it = conditions.find(expression);
        if (it != conditions.end())
            return it->second;
        condition_result r;
        r.message = QStringLiteral("Errore nella formula");
        return r;
    }
};

inline formula_result formula_ok(const QString& value) {
    formula_result r;
    r.ok = true;
    r.value = value;
    return r;
}

inline condition_result condition_is(bool value) {
    condition_result r;
    r.ok = true;
    r.value = value;
    return r;
}

class ObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        set_printer_port(std::make_unique<BuiltinPrinterPort>());
        designer_process_startup();
        g = std::make_unique<Tglobale>(globale_host::designer);
        misure().set_screen_density(96, 96, 1);
        misure().printer_dpi_x = 300;
        misure().printer_dpi_y = 300;
        objects_manager().creation_counter = 0;
        page().section(1)->font = fixed_font();
        auto port = std::make_unique<table_formula_port>();
        formulas = port.get();
        set_formula_port(std::move(port));
    }
    void TearDown() override {
        set_formula_port(nullptr);
        set_currency_table(nullptr);
        g.reset();
        jobs().free(1);
        set_printer_port(nullptr);
        misure().zoom = 1;
    }

    cl_logical_page& page(int i = 0) { return i == 0 ? current_page() : logical_page(i); }
    objs_type& at(int position) { return *record_at(position); }
    // Creates an object through the manager and returns it.
    objs_type& make(int kind, int section = 1, int left = 0, int top = 0) {
        const int position = objects_manager().create(kind, section, left, top);
        EXPECT_NE(position, 0);
        return at(position);
    }
    label_obj& make_text(int kind, const QString& caption, int left = 10, int top = 10) {
        label_obj& t = make(kind, 1, left, top).label();
        t.caption = caption;
        t.font = fixed_font();
        return t;
    }
    // Adds section n under a parent, with a top and height in centimetres.
    cl_sezione& add_section(int parent, double top, double height, double group_height) {
        cl_logical_page& p = page();
        const int n = ++p.section_count;
        p.set_section(n, std::make_unique<cl_sezione>(n, parent, current_page_index()));
        cl_sezione& s = *p.section(n);
        s.top = top;
        s.height = height;
        s.group_height = group_height;
        s.font = fixed_font();
        return s;
    }

    std::unique_ptr<Tglobale> g;
    table_formula_port* formulas = nullptr;
};

} // namespace morv::test
