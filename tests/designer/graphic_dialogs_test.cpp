// The editing dialogs of frames, lines and images, driven through the main window's edit
// command: confirmed fields reach the saved report, "Annulla" and refused values change
// nothing, each check shows its message.

#include "designer_fixture.h"

#include "designer/dialogs/graphic_dialogs.h"
#include "designer/dialogs/object_dialogs.h"
#include "objects/bmp_obj.h"
#include "objects/graphic_obj.h"
#include "objects/visibility.h"
#include "testkit/mrvtool_run.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QUndoStack>

#include <functional>

namespace morv::test {
namespace {

// Holds a report with one frame and one image and drives their dialogs from inside. edit opens a
// dialog through the main window and hands it to the test's function; dumped_objects then shows
// what a saved file holds, so tests can compare dumps from before and after.
class GraphicDialogs : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        install_object_dialogs();
        frame = objects_manager().create(kind::rettangolo, 1, 40, 40);
        image = objects_manager().create(kind::bitmap, 1, 40, 120);
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(Qt::red);
        object(image)->bitmap().picture = picture;
        window->refresh();
    }

    // Saves the report under a new name, g1.MRV, then g2.MRV and so on, has mrvtool dump it and
    // returns the objects of the first page. The object at position i is element i - 1. The call
    // clears the shown messages and changes the report's file name, so messages have to be checked
    // before it.
    QJsonArray dumped_objects() {
        const QString file = path(QStringLiteral("g%1.MRV").arg(++saves));
        script().push_form(QStringList{"ANNA", "prova"});
        g->set_file_name(file);
        EXPECT_TRUE(g->save_report(file));
        const tool_run dump = run_mrvtool({QStringLiteral("dump"), file});
        EXPECT_EQ(dump.code, 0) << dump.err;
        script().clear_shown();
        return QJsonDocument::fromJson(dump.out.toUtf8())
            .object()[QStringLiteral("pages")]
            .toArray()[0]
            .toObject()[QStringLiteral("objects")]
            .toArray();
    }

    // Selects the object, queues act as the reply to the dialog and triggers btn_edit, which opens
    // it. act has to finish with ok or the cancel button; the dialog's own result is passed on, so
    // a refused ok counts as Rejected. A dialog of another type makes the cast throw.
    template <class D> void edit(int position, const std::function<void(D&)>& act) {
        objects_manager().select(position, true, false);
        script().push_dialog([act](QDialog& d) {
            act(dynamic_cast<D&>(d));
            return d.result();
        });
        trigger(QStringLiteral("btn_edit"));
    }

    // The script records dialogs along with the messages; they are left out here, so an empty list
    // means that no message appeared.
    static QStringList messages() {
        QStringList texts;
        for (const ShownMessage& m : script().shown())
            if (m.kind != ShownMessage::Kind::dialog)
                texts << m.text;
        return texts;
    }
    // Looks a widget up by type and object name; a wrong name is reported with the name and gives
    // null.
    template <class W> static W* field(QDialog& d, const char* name) {
        W* w = d.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void type(QDialog& d, const char* name, const QString& text) {
        field<QLineEdit>(d, name)->setText(text);
    }

    int frame = 0;
    int image = 0;
    int saves = 0;
};

TEST_F(GraphicDialogs, FrameFieldsReachTheReportAsOneUndoStep) {
    const QJsonArray before = dumped_objects();
    const int steps = window->undo_stack().count();
    edit<Tdlg_rect_settings>(frame, [](Tdlg_rect_settings& d) {
        // The colour dialog opens from within the frame dialog, so its reply is queued before
        // btn_colore_linea is clicked.
        script().push_dialog([](QDialog& colours) {
            dynamic_cast<QColorDialog&>(colours).setCurrentColor(QColor(0, 0, 255));
            return int(QDialog::Accepted);
        });
        // The name comes back in capitals, riquadro_1 as RIQUADRO_1, and the measures below take a
        // comma as the decimal sign.
        type(d, "str_nome", "riquadro_1");
        field<QSpinBox>(d, "i_thickness")->setValue(3);
        type(d, "i_width", "4,5");
        type(d, "i_height", "2");
        type(d, "i_left", "1");
        type(d, "i_top", "0,5");
        field<QCheckBox>(d, "cbx_posizione_fissa")->setChecked(true);
        // The third text stands for rule 2, as the list is indexed by the rule's number.
        field<QComboBox>(d, "cb_show")->setCurrentText(visibility_rule_texts()[2]);
        field<QPushButton>(d, "btn_colore_linea")->click();
        d.ok();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    EXPECT_EQ(messages(), QStringList());
    // All fields confirmed together make one step, so the single undo below has to bring back the
    // whole dump.
    EXPECT_EQ(window->undo_stack().count(), steps + 1);
    const graphic_obj& o = object(frame)->graphic();
    EXPECT_EQ(o.caption, "RIQUADRO_1");
    EXPECT_EQ(o.thickness, 3);
    EXPECT_EQ(o.line_colour, to_colour_ref(QColor(0, 0, 255)));
    EXPECT_EQ(o.visibility_rule, 2);
    EXPECT_TRUE(o.common.fixed_position);
    const QJsonArray after = dumped_objects();
    const QJsonObject a = after[frame - 1].toObject();
    EXPECT_NE(a, before[frame - 1].toObject());
    EXPECT_EQ(a[QStringLiteral("name")].toString(), "RIQUADRO_1");
    EXPECT_EQ(after[image - 1], before[image - 1]);
    window->undo_stack().undo();
    EXPECT_EQ(dumped_objects(), before);
}

TEST_F(GraphicDialogs, FrameRefusals) {
    const QJsonArray before = dumped_objects();
    // Each row breaks one rule: a space in the name, a digit at its start, a size that is not a
    // number. The refused ok leaves the result at Rejected, QDialog's starting value.
    const struct {
        const char* field;
        QString text;
        QString message;
    } cases[] = {
        {"str_nome", "riquadro 1",
         "Il nome dell'oggetto non può contenere spazî nè iniziare con un numero"},
        {"str_nome", "1riquadro",
         "Il nome dell'oggetto non può contenere spazî nè iniziare con un numero"},
        {"i_width", "abc", "Valore errato per la dimensione o la posizione"},
    };
    for (const auto& c : cases) {
        edit<Tdlg_rect_settings>(frame, [&](Tdlg_rect_settings& d) {
            type(d, c.field, c.text);
            d.ok();
            EXPECT_EQ(d.result(), QDialog::Rejected);
        });
        EXPECT_EQ(messages(), QStringList({c.message})) << c.text;
        EXPECT_EQ(script().shown()[0].caption, "Impostazioni rettangolo");
        script().clear_shown();
    }
    for (int thickness : {0, 65}) {
        edit<Tdlg_rect_settings>(frame, [&](Tdlg_rect_settings& d) {
            // A spin box clamps setValue to its range, so the range is widened to let 0 and 65
            // reach the check made by ok.
            field<QSpinBox>(d, "i_thickness")->setRange(0, 100);
            field<QSpinBox>(d, "i_thickness")->setValue(thickness);
            d.ok();
            EXPECT_EQ(d.result(), QDialog::Rejected);
        });
        EXPECT_EQ(script().beeps(), 2) << thickness;
        script().clear_shown();
    }
    edit<Tdlg_rect_settings>(frame, [](Tdlg_rect_settings& d) {
        type(d, "str_nome", "altro");
        field<QPushButton>(d, "btn_cancel")->click();
    });
    // One comparison covers all the refusals and the cancelled edit above.
    EXPECT_EQ(dumped_objects(), before);
}

TEST_F(GraphicDialogs, ImageFieldsReachTheReport) {
    const QJsonArray before = dumped_objects();
    edit<Tbmps>(image, [](Tbmps& d) {
        type(d, "str_caption", "logo");
        type(d, "r_size_x", "3");
        type(d, "r_size_y", "2");
        type(d, "i_left", "0");
        type(d, "i_top", "1");
        // The quotes are part of the text and are kept as typed.
        type(d, "str_immagine_dinamica", "\"logo.bmp\"");
        // The limit to the original size depends on the autosize box, so that one is ticked first.
        field<QCheckBox>(d, "cbx_autosize_dinamica")->setChecked(true);
        field<QCheckBox>(d, "cbx_cannot_exceed_original_size")->setChecked(true);
        field<QCheckBox>(d, "cbx_image_dinamica_must_exists")->setChecked(true);
        d.ok();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    EXPECT_EQ(messages(), QStringList());
    const bmp_obj& o = object(image)->bitmap();
    EXPECT_EQ(o.caption, "logo");
    EXPECT_EQ(o.dynamic_image, "\"logo.bmp\"");
    EXPECT_TRUE(o.autosize_to_dynamic_image);
    EXPECT_TRUE(o.may_not_exceed_loaded_size);
    EXPECT_TRUE(o.dynamic_image_must_exist);
    EXPECT_EQ(o.left(), 0);
    const QJsonArray after = dumped_objects();
    EXPECT_NE(after[image - 1], before[image - 1]);
    EXPECT_EQ(after[frame - 1], before[frame - 1]);
}

TEST_F(GraphicDialogs, ImageRefusalsAndAnnulla) {
    const QJsonArray before = dumped_objects();
    edit<Tbmps>(image, [](Tbmps& d) {
        type(d, "r_size_x", "25");
        d.ok();
        EXPECT_EQ(d.result(), QDialog::Rejected);
    });
    EXPECT_EQ(messages(), QStringList({"Il valore deve essere compreso tra 0.1 e 20"}));
    EXPECT_EQ(script().shown()[0].caption, "dimensione orizzontale");
    script().clear_shown();
    edit<Tbmps>(image, [](Tbmps& d) {
        QCheckBox* autosize = field<QCheckBox>(d, "cbx_autosize_dinamica");
        QCheckBox* max = field<QCheckBox>(d, "cbx_cannot_exceed_original_size");
        autosize->setChecked(true);
        max->setChecked(true);
        // Unticking autosize has to clear and disable the box that depends on it, even when it was
        // ticked before.
        autosize->setChecked(false);
        EXPECT_FALSE(max->isChecked());
        EXPECT_FALSE(max->isEnabled());
        type(d, "str_caption", "altro");
        field<QPushButton>(d, "btn_cancel")->click();
    });
    EXPECT_EQ(dumped_objects(), before);
}

TEST_F(GraphicDialogs, ImageAtLeftZeroConfirmsUnchanged) {
    // Zero is a valid position, and confirming without a change must keep it. It is set before the
    // first dump so that both dumps are expected to hold it.
    object(image)->set_left(0);
    const QJsonArray before = dumped_objects();
    edit<Tbmps>(image, [](Tbmps& d) {
        d.ok();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    EXPECT_EQ(dumped_objects(), before);
}

} // namespace
} // namespace morv::test
