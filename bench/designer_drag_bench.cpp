// One drag step on the design surface with 50 objects selected: the mouse movement
// handled (outline, snapping, confinement) and the section's panel painted again with
// every object drawn through its own print operation. Target: under 8 ms (one frame at
// 120 Hz). And one arrow-key move on a full page of 300 objects, with its undo step.
//   build/bench/bench_designer_drag --benchmark_counters_tabular=true

#include "designer/surface/design_surface.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "model/misure.h"
#include "objects/graphic_obj.h"
#include "objects/label_obj.h"
#include "objects/object_records.h"
#include "objects/objects_manager.h"
#include "platform/builtin_printer_port.h"
#include "support/console_interaction.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QUndoStack>

#include <benchmark/benchmark.h>

namespace {

using namespace morv;

constexpr int selected_objects = 50;

struct bench_surface {
    std::unique_ptr<Tglobale> g;
    std::unique_ptr<design_surface> surface;

    explicit bench_surface(int objects = selected_objects) {
        set_ui(std::make_unique<ConsoleInteraction>());
        set_printer_port(std::make_unique<BuiltinPrinterPort>());
        install_report_file_format();
        designer_process_startup();
        g = std::make_unique<Tglobale>(globale_host::designer);
        misure().set_screen_density(96, 96, 1);
        g->use_griglia = true;
        g->griglia = 8;
        TObjects& manager = objects_manager();
        for (int i = 0; i < objects; ++i) {
            const int kind = i % 5 == 4 ? kind::rettangolo : i % 2 ? kind::variabile : kind::testo;
            const int position =
                manager.create(kind, 1, 20 + (i % 5) * 140, 20 + (i / 5 % 17) * 60);
            objs_type& o = *record_at(position);
            if (label_obj* t = o.as_label())
                t->caption = QStringLiteral("campo_%1").arg(i);
        }
        manager.select(0, true, false);
        surface = std::make_unique<design_surface>();
        surface->resize(1000, 1200);
        surface->set_locked(false);
        surface->show_page();
        surface->show();
    }
};

void send(QWidget& w, QEvent::Type type, QPoint p, Qt::MouseButton button,
          Qt::MouseButtons buttons) {
    QMouseEvent e(type, QPointF(p), QPointF(w.mapToGlobal(p)), button, buttons, Qt::NoModifier);
    QApplication::sendEvent(&w, &e);
}

void BM_drag_step_50_selected(benchmark::State& state) {
    bench_surface b;
    TMrvPanel& panel = *b.surface->panel(1);
    const objs_type& first = *record_at(1);
    const QPoint start = panel.to_view(first.geometry.center());
    send(panel, QEvent::MouseMove, start, Qt::NoButton, Qt::NoButton);
    send(panel, QEvent::MouseButtonPress, start, Qt::LeftButton, Qt::LeftButton);
    send(panel, QEvent::MouseMove, start, Qt::NoButton, Qt::LeftButton);
    // Selecting by the click left the first object alone: select the 50 again.
    objects_manager().select(0, true, false);
    QImage frame(panel.size(), QImage::Format_ARGB32_Premultiplied);
    int i = 0;
    for (auto _ : state) {
        const QPoint to = start + QPoint(3 + i % 40, 2 + i % 30);
        ++i;
        send(panel, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
        // What the window system does with the repaint the step asked for.
        panel.render(&frame);
        benchmark::DoNotOptimize(frame.bits());
    }
    send(panel, QEvent::MouseButtonRelease, start, Qt::LeftButton, Qt::NoButton);
    state.counters["selected"] = current_page().selected_count();
}

BENCHMARK(BM_drag_step_50_selected)->Unit(benchmark::kMillisecond);

void BM_key_move_300_objects(benchmark::State& state) {
    bench_surface b(cl_logical_page::max_objects);
    QUndoStack stack;
    b.surface->set_undo_stack(&stack);
    objects_manager().select(1, true, false);
    bool right = true;
    for (auto _ : state) {
        // Each press captures the page before and after itself (a run of presses merges
        // into one undo step).
        b.surface->handle_key(right ? Qt::Key_Right : Qt::Key_Down, Qt::NoModifier);
        right = !right;
        QCoreApplication::processEvents();
    }
    state.counters["undo_steps"] = stack.count();
}

BENCHMARK(BM_key_move_300_objects)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    morv::jobs().free(1);
    return 0;
}
