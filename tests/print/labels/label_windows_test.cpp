// The label run's windows on the offscreen platform, driven with QTest through the scripted
// seam: the run window "Stampa" with its fields, keys and queue, the label preview
// "MORVANE - wysiwyg" and the print count dialog.

#include "label_fixture.h"

#include "print/labels/label_ports.h"
#include "print/labels/label_start.h"
#include "print/start_printing.h"
#include "print_ui/labels/dlg_print_num.h"
#include "print_ui/labels/label_preview_window.h"
#include "print_ui/labels/running_window.h"
#include "print_ui/print_windows.h"

#include "platform/ini_file.h"
#include "platform_ui/dialog_host.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace morv {
namespace {

using test::script;

// Works the label windows as a user would, with clicks and keys, and checks what they show and
// print. A test first queues a handler with push_dialog and then makes the call that opens the
// window; the handler operates the dialog, closes it and returns its result. Widgets are found by
// object name through child, and the state of the print behind the run window is read through
// w.run().
template <class W> W* child(QWidget& d, const QString& name) {
    W* w = d.findChild<W*>(name);
    // A missing widget is recorded as a failure and null still goes back to the caller, since a
    // fatal assertion cannot be used in a function that returns a value.
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
}

class LabelWindowsTest : public test::LabelTest {
protected:
    void SetUp() override {
        LabelTest::SetUp();
        install_print_windows();
    }
    // Opens the run window through the engine's port and hands it to a handler.
    void open(std::function<void(Trunning_window&)> handler) {
        // Queued before ask, because the handler has to be waiting when the window opens. The cast
        // to a reference throws if some other dialog comes up, and the handler is copied into the
        // lambda because it runs later.
        script().push_dialog([handler](QDialog& d) {
            auto& window = dynamic_cast<Trunning_window&>(d);
            handler(window);
            return d.result();
        });
        label_run_request request(*g);
        ASSERT_TRUE(ui().ask(request));
    }
};

TEST_F(LabelWindowsTest, TheRunWindowPrintsWhatIsTypedAndShowsTheQueue) {
    open([&](Trunning_window& w) {
        EXPECT_EQ(w.windowTitle(), QStringLiteral("Stampa"));
        EXPECT_EQ(child<QLabel>(w, QStringLiteral("sheet"))->text(),
                  QStringLiteral("(foglio: 24 etichette)"));
        EXPECT_EQ(child<QPushButton>(w, QStringLiteral("btn_ff"))->text(),
                  QStringLiteral("Emetti pagina"));
        ASSERT_NE(w.field(QStringLiteral("nome")), nullptr);
        EXPECT_FALSE(w.field(QStringLiteral("nome"))->isReadOnly());
        EXPECT_TRUE(w.field(QStringLiteral("doppio"))->isReadOnly());
        QTest::keyClicks(w.field(QStringLiteral("nome")), QStringLiteral("Rossi"));
        QTest::keyClicks(w.field(QStringLiteral("peso")), QStringLiteral("4"));
        QTest::keyClicks(child<QLineEdit>(w, QStringLiteral("count")), QStringLiteral("5"));
        QTest::mouseClick(child<QPushButton>(w, QStringLiteral("btn_stampa")), Qt::LeftButton);
        EXPECT_EQ(w.run().sheet.queued, 5);
        EXPECT_EQ(child<QLabel>(w, QStringLiteral("queued"))->text(), QStringLiteral("5"));
        // The print fills in the formula's field, 4 * 2 = 8. The printer button goes off while
        // labels are queued, as they stand on a sheet already begun.
        EXPECT_EQ(w.field(QStringLiteral("doppio"))->text(), QStringLiteral("8"));
        EXPECT_FALSE(child<QPushButton>(w, QStringLiteral("btn_printer"))->isEnabled());

        // F9 prints too; "1.000" is refused with its message and nothing prints.
        w.field(QStringLiteral("peso"))->setText(QStringLiteral("1.000"));
        script().clear_shown();
        QTest::keyClick(&w, Qt::Key_F9);
        EXPECT_EQ(script().texts(),
                  QStringList{QStringLiteral(
                      "Per evitare equivoci tra il punto decimale e i punti delle migliaia, "
                      "la variabile numerica <peso> non può contenere punti.")});
        EXPECT_EQ(w.run().sheet.queued, 5);

        // Esc with a sheet in the printer: No keeps the window open, Yes ejects and closes.
        script().push_answer(answer::no);
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_TRUE(w.run().sheet.sheet_open());
        EXPECT_TRUE(script().texts().contains(
            QStringLiteral("Per uscire devi emettere il foglio (o annullare la coda di stampa)")));
        // The refused 1.000 is still in the field and would otherwise be there when the window
        // closes; the ini file is expected to hold 4 afterwards.
        w.field(QStringLiteral("peso"))->setText(QStringLiteral("4"));
        script().push_answer(answer::yes);
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_FALSE(w.run().sheet.sheet_open());
    });
    ASSERT_EQ(written().size(), 1);
    // Five words and no more: the print refused after F9 added nothing to the sheet.
    EXPECT_EQ(test::words_of(test::pdf_words(written()[0]), QStringLiteral("Rossi")).size(), 5u);
    // The values are remembered for the next run of this report.
    EXPECT_EQ(morvane_ini().read_string(QStringLiteral("last values"), QStringLiteral("nome")),
              QStringLiteral("Rossi"));
    EXPECT_EQ(morvane_ini().read_string(QStringLiteral("last values"), QStringLiteral("peso")),
              QStringLiteral("4"));
    open([&](Trunning_window& w) {
        EXPECT_EQ(w.field(QStringLiteral("nome"))->text(), QStringLiteral("Rossi"));
        w.reject();
    });
}

// The option is set before the window opens, since the state of the buttons is checked first. A
// print sends its sheet straight away, so the queue reads 0 after 2 labels and the printer can be
// changed again.
TEST_F(LabelWindowsTest, WithoutFullSheetModeTheQueueCommandsAreDisabled) {
    misure().pagina_intera = false;
    open([&](Trunning_window& w) {
        EXPECT_FALSE(child<QPushButton>(w, QStringLiteral("btn_ff"))->isEnabled());
        EXPECT_FALSE(child<QPushButton>(w, QStringLiteral("btn_reset_print"))->isEnabled());
        EXPECT_FALSE(child<QLabel>(w, QStringLiteral("queued"))->isEnabled());
        w.field(QStringLiteral("peso"))->setText(QStringLiteral("1"));
        child<QLineEdit>(w, QStringLiteral("count"))->setText(QStringLiteral("2"));
        child<QPushButton>(w, QStringLiteral("btn_stampa"))->click();
        EXPECT_EQ(w.run().sheet.queued, 0);
        EXPECT_TRUE(child<QPushButton>(w, QStringLiteral("btn_printer"))->isEnabled());
        script().clear_shown();
        w.reject(); // nothing in the printer: no question
        EXPECT_TRUE(script().texts().isEmpty());
    });
    EXPECT_EQ(written().size(), 1);
}

// The counter starts at 40 in the ini file and must end at 40 + 24 = 64. The 24 labels fill the
// sheet, so it is sent without eject and closing the window needs no answer. The print counts as
// done even though the window was closed with reject.
TEST_F(LabelWindowsTest, APrintOfALabelReportOpensTheRunWindowAndCountsTheLabels) {
    morvane_ini().write_int(QStringLiteral("MORVANE"), QStringLiteral("etichette stampate"), 40);
    script().push_dialog([](QDialog& d) {
        auto& w = dynamic_cast<Trunning_window&>(d);
        w.field(QStringLiteral("peso"))->setText(QStringLiteral("2"));
        child<QLineEdit>(w, QStringLiteral("count"))->setText(QStringLiteral("24"));
        child<QPushButton>(w, QStringLiteral("btn_stampa"))->click();
        w.reject();
        return d.result();
    });
    EXPECT_EQ(start_printing(g.get(), false, 0), print_status::done);
    EXPECT_EQ(printed_label_counter(), 64);
    EXPECT_EQ(written().size(), 1);
}

TEST_F(LabelWindowsTest, ThePreviewShowsTheLabelAtItsSizeWithTheButtonBelow) {
    // No run is made here to take values from fields, so they are set on the page's objects
    // directly. peso gets one too because the formula doppio refers to it.
    peso->set_value(QStringLiteral("1"));
    nome->set_value(QStringLiteral("Anteprima"));
    script().push_dialog([&](QDialog& d) {
        auto& w = dynamic_cast<Tlabel_preview&>(d);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("MORVANE - wysiwyg"));
        const QRect panel = w.panel()->geometry();
        EXPECT_EQ(panel.topLeft(), QPoint(30, 30));
        EXPECT_EQ(panel.width(), cm_to_screen_x(6.3));
        EXPECT_EQ(panel.height(), cm_to_screen_y(3.4));
        EXPECT_EQ(w.width(), panel.width() + 60);
        EXPECT_EQ(w.height(), panel.height() + 60 + w.button()->height());
        EXPECT_EQ(w.button()->text(), QStringLiteral("ho pre-visto"));
        EXPECT_TRUE(w.button()->isDefault());
        EXPECT_NEAR(w.button()->geometry().center().x(), w.width() / 2, 1);
        // QRect::bottom() is the last row inside the panel, so the free space starts one below it;
        // the button's centre must be half-way between there and the window's lower edge.
        const int space_top = panel.bottom() + 1;
        EXPECT_NEAR(w.button()->geometry().center().y(), (space_top + w.height()) / 2, 1);
        // The label's text is drawn on the panel.
        const QImage shown = w.panel()->grab().toImage();
        int dark = 0;
        // Two columns of pixels at each side are left out of the count, so that a line along the
        // panel's edge is not taken for text.
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 2; x < shown.width() - 2; ++x)
                if (qGray(shown.pixel(x, y)) < 100)
                    ++dark;
        EXPECT_GT(dark, 20);
        QTest::mouseClick(w.button(), Qt::LeftButton);
        return d.result();
    });
    EXPECT_TRUE(show_label_preview());
    // With no answers left, the preview really did open and use the queued handler.
    EXPECT_FALSE(script().answers_left());
}

// A cancelled dialog gives 0, even with a valid 3 typed in. That cannot be mistaken for a count,
// because the OK button stays off for 0.
TEST_F(LabelWindowsTest, ThePrintCountTakesOnlyAPositiveWholeNumber) {
    script().push_dialog([](QDialog& d) {
        auto* number = child<QLineEdit>(d, QStringLiteral("number"));
        auto* ok = child<QPushButton>(d, QStringLiteral("btn_ok"));
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Stampa"));
        EXPECT_FALSE(ok->isEnabled());
        for (const char* refused : {"0", "abc", "-2", "1,5"}) {
            number->setText(QString::fromLatin1(refused));
            EXPECT_FALSE(ok->isEnabled()) << refused;
        }
        number->clear();
        QTest::keyClicks(number, QStringLiteral("12"));
        EXPECT_TRUE(ok->isEnabled());
        QTest::keyClick(number, Qt::Key_Return);
        return d.result();
    });
    EXPECT_EQ(ask_print_count(), 12);
    script().push_dialog([](QDialog& d) {
        child<QLineEdit>(d, QStringLiteral("number"))->setText(QStringLiteral("3"));
        QTest::keyClick(&d, Qt::Key_Escape);
        return d.result();
    });
    EXPECT_EQ(ask_print_count(), 0);
}

} // namespace
} // namespace morv

namespace morv {
namespace {

// The print dialog opens from inside the run window, so its handlers are queued within the outer
// one, each just before the call that opens it. The first cancels the dialog, the second accepts
// it and makes choose_printer return true.
TEST_F(LabelWindowsTest, SelectingThePrinterShowsThePrintDialogWithoutPagesOnlyWithAnEmptyQueue) {
    open([&](Trunning_window& w) {
        bool pages_hidden = false;
        script().push_dialog([&](QDialog& d) {
            // isVisibleTo tells whether the group would show if the dialog did, so the result does
            // not depend on the dialog being on screen at this moment.
            pages_hidden = !child<QWidget>(d, QStringLiteral("page_group"))->isVisibleTo(&d);
            d.reject();
            return d.result();
        });
        child<QPushButton>(w, QStringLiteral("btn_printer"))->click();
        EXPECT_TRUE(pages_hidden);
        EXPECT_FALSE(script().answers_left());

        script().push_dialog([&](QDialog& d) {
            child<QPushButton>(d, QStringLiteral("btn_ok"))->click();
            return d.result();
        });
        EXPECT_TRUE(w.run().choose_printer());
        EXPECT_EQ(w.run().printer_name(), QStringLiteral("Morvane PDF"));
        EXPECT_EQ(child<QLabel>(w, QStringLiteral("printer"))->text(),
                  QStringLiteral("morvane pdf"));

        // With labels in the queue the printer stays: no dialog is shown.
        w.field(QStringLiteral("peso"))->setText(QStringLiteral("1"));
        child<QPushButton>(w, QStringLiteral("btn_stampa"))->click();
        EXPECT_FALSE(child<QPushButton>(w, QStringLiteral("btn_printer"))->isEnabled());
        // No handler is queued for this call: it must return false without opening a dialog.
        EXPECT_FALSE(w.run().choose_printer());
        // Ejecting first empties the queue, so reject closes the window without asking about a
        // sheet left in the printer.
        w.run().eject();
        w.reject();
    });
}

} // namespace
} // namespace morv
