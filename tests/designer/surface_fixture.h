#pragma once
// A designer process with a report open on the design surface: the objects' fixture
// (96 pixels per inch on screen, 300 on the printer, fonts that exist everywhere), the
// record formats, a surface showing logical page 1 with the lock released, and an undo
// stack. Mouse messages are sent to the section panels as the window system would.

#include "designer/surface/design_surface.h"

#include "objects/object_records.h"
#include "objects/objects_fixture.h"

#include "model/report_file/report_file_dump.h"
#include "model/report_file/report_file_objects.h"

#include <QApplication>
#include <QMouseEvent>
#include <QUndoStack>

namespace morv::test {

class SurfaceTest : public ObjectsTest {
public:
    void SetUp() override {
        ObjectsTest::SetUp();
        install_report_file_format();
        g->use_griglia = false;
        surface = std::make_unique<design_surface>();
        surface->resize(900, 700);
        surface->set_undo_stack(&stack);
        surface->set_locked(false);
        surface->show_page();
    }
    void TearDown() override {
        surface.reset();
        stack.clear();
        set_object_record_codec(nullptr);
        set_report_file_format(nullptr);
        ObjectsTest::TearDown();
    }

    TMrvPanel& panel(int section = 1) { return *surface->panel(section); }
    QByteArray dump() { return dump_report_json(*g); }
    // The dump equals an earlier one; on a difference the differing lines are shown.
    void expect_dump(const QByteArray& expected) {
        const QByteArray now = dump();
        if (now == expected)
            return;
        const QList<QByteArray> a = expected.split('\n'), b = now.split('\n');
        QByteArray report;
        for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
            const QByteArray x = i < a.size() ? a[i] : QByteArray(),
                             y = i < b.size() ? b[i] : QByteArray();
            if (x != y)
                report +=
                    "line " + QByteArray::number(i + 1) + ":\n  was " + x + "\n  now " + y + "\n";
        }
        ADD_FAILURE() << "the dump differs\n" << report.left(3000).toStdString();
    }

    // A point of a section, in design pixels, as the panel's surface pixels.
    QPoint at(int section, QPoint design) { return panel(section).to_view(design); }

    void send(QWidget& w, QEvent::Type type, QPoint p, Qt::MouseButton button,
              Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers = {}) {
        QMouseEvent e(type, QPointF(p), QPointF(w.mapToGlobal(p)), button, buttons, modifiers);
        QApplication::sendEvent(&w, &e);
    }
    void press(int section, QPoint design, Qt::MouseButton button = Qt::LeftButton,
               Qt::KeyboardModifiers modifiers = {}) {
        send(panel(section), QEvent::MouseButtonPress, at(section, design), button, button,
             modifiers);
    }
    void move_held(int section, QPoint design) {
        send(panel(section), QEvent::MouseMove, at(section, design), Qt::NoButton, Qt::LeftButton);
    }
    void hover(int section, QPoint design) {
        send(panel(section), QEvent::MouseMove, at(section, design), Qt::NoButton, Qt::NoButton);
    }
    void release(int section, QPoint design) {
        send(panel(section), QEvent::MouseButtonRelease, at(section, design), Qt::LeftButton,
             Qt::NoButton);
    }
    // Presses at `from`, moves in a few steps to `to` and releases there. The drag starts
    // where the first movement is reported, which is the press point here.
    void drag(int section, QPoint from, QPoint to) {
        hover(section, from);
        press(section, from);
        move_held(section, from);
        const QPoint step = (to - from) / 4;
        for (int i = 1; i < 4; ++i)
            move_held(section, from + step * i);
        move_held(section, to);
        release(section, to);
    }
    bool key(int k, Qt::KeyboardModifiers modifiers = {}) {
        return surface->handle_key(k, modifiers);
    }

    int position(const objs_type& o) { return objects_manager().index_of_record(&o); }
    void select_only(const objs_type& o) { objects_manager().select(position(o), true, false); }
    void add_to_selection(const objs_type& o) { objects_manager().select(position(o), true, true); }

    graphic_obj& make_frame(int left, int top, int width, int height, int section = 1) {
        graphic_obj& f = make(kind::rettangolo, section, left, top).graphic();
        f.set_bounds(left, top, width, height);
        return f;
    }
    bmp_obj& make_image(int left, int top, int width, int height, int section = 1) {
        bmp_obj& b = make(kind::bitmap, section, left, top).bitmap();
        b.set_bounds(left, top, width, height);
        return b;
    }
    label_obj& make_label(int kind, const QString& caption, int left, int top, int section = 1) {
        label_obj& t = make(kind, section, left, top).label();
        t.caption = caption;
        t.font = fixed_font();
        t.auto_size = false;
        t.set_bounds(left, top, 80, 16);
        return t;
    }

    QUndoStack stack;
    std::unique_ptr<design_surface> surface;
};

} // namespace morv::test
