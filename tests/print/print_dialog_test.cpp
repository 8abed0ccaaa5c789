// The print dialog "Selezione stampante", offscreen, on the tray queue of a private
// scheduler and the built-in printer.

#include "composition_fixture.h"
#include "print_testing.h"

#include "print_ui/print_dialog.h"
#include "print_ui/print_window.h"
#include "print/printer.h"

#include "model/report_settings.h"
#include "testkit/testkit.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>

#include <gtest/gtest.h>

namespace morv {
namespace {

using test::CupsTestServer;
using test::script;

// Runs the print dialog, and the print window that opens it, with scripted handlers in place of a
// user. A handler is queued with push_dialog before the call that opens its dialog; it works the
// controls by object name and returns the dialog's result. The choices come back through the print
// arguments, the report settings and the global Printer(), which the tests read after the dialog
// has closed. The last group composes a report of sixty lines and checks that the window does what
// the dialog chose: preview, paginate anew or print.
const QString builtin = QStringLiteral("Morvane PDF");

// A control that is not found is reported by its name and comes back as null. ASSERT_NE cannot be
// used here, since it returns without a value.
template <class W> W* child(QDialog& d, const char* name) {
    W* w = d.findChild<W*>(QString::fromLatin1(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void key(QDialog& d, int k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, k, mods);
    QApplication::sendEvent(&d, &press);
}

void highlight(QDialog& d, const QString& entry) {
    auto* list = child<QListWidget>(d, "printer_list");
    // The whole text has to match. Without a match, value(0) gives a null item instead of reading
    // past the end of the list.
    list->setCurrentItem(list->findItems(entry, Qt::MatchExactly).value(0));
}

void click(QDialog& d, const char* name) {
    // click() does nothing on a disabled button, so a test that relies on it also needs the button
    // enabled.
    child<QPushButton>(d, name)->click();
}

// For handlers whose dialog has been closed by a button or key: they pass on the result it set
// itself, where others return Accepted or Rejected outright.
int result_of(QDialog& d) {
    return d.result();
}

class PrintDialogTest : public test::TraysQueueTest {
protected:
    void SetUp() override {
        test::TraysQueueTest::SetUp();
        args_.page_count = 5;
        // With page_count this makes 1-5 the range that the page fields are checked against.
        args_.last_page = 5;
        // Stored in upper case while the list shows "trays", so the preselection has to match
        // without regard to case.
        report_.printer_main = QStringLiteral("TRAYS");
        report_.tray_main = QStringLiteral("Cassetto inferiore");
    }
    // Runs the dialog with a handler; returns print_dialog's result.
    bool run(std::function<int(QDialog&)> handler) {
        // print_dialog does not return until the dialog is closed, so the handler must already be
        // waiting.
        script().push_dialog(std::move(handler));
        return print_dialog(args_, &report_);
    }

    // Both are passed to the dialog and changed by it; the tests read its outcome from them.
    PrintDialogArgs args_;
    report_settings report_;
};

TEST_F(PrintDialogTest, NoPrinterInstalledSaysSoAndDoesNotOpen) {
    // Two steps are needed to empty the list: no scheduler answers at this path, and the built-in
    // printer is taken away below.
    env_.set("CUPS_SERVER", test::temp_dir() + QStringLiteral("/nobody.sock"));
    without_builtin_printer();
    EXPECT_FALSE(print_dialog(args_, &report_));
    // Dialogs are recorded in the same list as messages, so a single entry also proves that the
    // dialog did not open.
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].kind, ShownMessage::Kind::message);
    EXPECT_EQ(script().shown()[0].text,
              QStringLiteral(
                  "Please, abbi la cortesia di installare almeno una stampante prima di pensare di "
                  "scegliere quella che trasferirà sulla carta questo grazioso documento"));
}

TEST_F(PrintDialogTest, PreselectsTheReportsPrinterAndTrayAndPrints) {
    const bool printed = run([](QDialog& d) {
        auto* list = child<QListWidget>(d, "printer_list");
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Selezione stampante"));
        EXPECT_EQ(list->item(0)->text(), QStringLiteral("*** STAMPANTE PREDEFINITA ***"));
        // The default entry, the queue of the test scheduler and the built-in printer.
        EXPECT_EQ(list->count(), 3);
        EXPECT_EQ(list->item(2)->text(), builtin);
        EXPECT_EQ(list->currentItem()->text(), QStringLiteral("trays"));
        EXPECT_EQ(child<QComboBox>(d, "tray_list")->currentText(),
                  QStringLiteral("Cassetto inferiore"));
        EXPECT_EQ(child<QLineEdit>(d, "default_printer")->text(), QStringLiteral("trays"));
        // The highlighted printer is the one the report already has, so there is nothing to apply.
        EXPECT_FALSE(child<QPushButton>(d, "btn_apply")->isEnabled());
        EXPECT_TRUE(child<QPushButton>(d, "btn_preview")->isEnabled());
        EXPECT_FALSE(child<QGroupBox>(d, "image_group")->isVisible());
        child<QLineEdit>(d, "first_page")->setText(QStringLiteral("2"));
        child<QLineEdit>(d, "copies")->setText(QStringLiteral("3"));
        click(d, "btn_ok");
        return result_of(d);
    });
    EXPECT_TRUE(printed);
    EXPECT_EQ(args_.first_page, 2);
    EXPECT_EQ(args_.last_page, 5);
    EXPECT_EQ(args_.copies, 3);
    EXPECT_FALSE(args_.applied);
    // Confirming without a change leaves the name in its stored spelling, not in that of the list.
    EXPECT_EQ(report_.printer_main, QStringLiteral("TRAYS"));
    EXPECT_EQ(report_.tray_main, QStringLiteral("Cassetto inferiore"));
    EXPECT_EQ(script().shown().size(), 1u); // the dialog alone
}

TEST_F(PrintDialogTest, AlternativePrinterWithItsTray) {
    report_.printer_main = QStringLiteral("LASER_UFFICIO");
    report_.printer_alt = QStringLiteral("MORVANE PDF");
    report_.tray_alt = QStringLiteral("Cassetto 2");
    run([](QDialog& d) {
        EXPECT_EQ(child<QListWidget>(d, "printer_list")->currentItem()->text(), builtin);
        // The tray follows the printer that was found: tray_alt is taken, although SetUp has also
        // filled tray_main.
        EXPECT_EQ(child<QComboBox>(d, "tray_list")->currentText(), QStringLiteral("Cassetto 2"));
        return int(QDialog::Rejected);
    });
    // The main printer is unknown, but the alternative one was found, so no message about it may
    // appear.
    EXPECT_TRUE(script().texts().filter(QStringLiteral("sconosciuta")).isEmpty());
}

TEST_F(PrintDialogTest, UnknownPrinterSaysSoAndTakesTheDefaultEntry) {
    report_.printer_main = QStringLiteral("LASER_UFFICIO");
    run([](QDialog& d) {
        // Row 0 is the default entry, the fallback when neither name of the report is in the list.
        EXPECT_EQ(child<QListWidget>(d, "printer_list")->currentRow(), 0);
        return int(QDialog::Rejected);
    });
    ASSERT_GE(script().shown().size(), 1u);
    EXPECT_EQ(script().shown()[0].text,
              QStringLiteral("Stampante default sconosciuta.\r\n\r\nLASER_UFFICIO"));
    EXPECT_EQ(script().shown()[0].caption, QStringLiteral("Selezione stampante"));
}

TEST_F(PrintDialogTest, DefaultEntryStoresAnEmptyPrinterName) {
    EXPECT_TRUE(run([](QDialog& d) {
        highlight(d, QStringLiteral("*** STAMPANTE PREDEFINITA ***"));
        EXPECT_TRUE(child<QPushButton>(d, "btn_apply")->isEnabled());
        click(d, "btn_ok");
        return result_of(d);
    }));
    // The default is stored as an empty name, not as the text of the entry or the name of the
    // printer behind it.
    EXPECT_EQ(report_.printer_main, QString());
}

TEST_F(PrintDialogTest, PageRangeAndCopiesAreCheckedAndTheDialogStays) {
    EXPECT_TRUE(run([](QDialog& d) {
        // Three refusals, then success: 4-2 is reversed, 1-6 goes past page 5, 1-5 passes but with
        // 0 copies, and 1 copy is accepted. Each refused click leaves the dialog open, so the next
        // correction is made in the same one.
        child<QLineEdit>(d, "first_page")->setText(QStringLiteral("4"));
        child<QLineEdit>(d, "last_page")->setText(QStringLiteral("2"));
        click(d, "btn_ok");
        EXPECT_TRUE(d.isVisible());
        child<QLineEdit>(d, "first_page")->setText(QStringLiteral("1"));
        child<QLineEdit>(d, "last_page")->setText(QStringLiteral("6"));
        click(d, "btn_ok");
        child<QLineEdit>(d, "last_page")->setText(QStringLiteral("5"));
        child<QLineEdit>(d, "copies")->setText(QStringLiteral("0"));
        click(d, "btn_ok");
        EXPECT_TRUE(d.isVisible());
        child<QLineEdit>(d, "copies")->setText(QStringLiteral("1"));
        click(d, "btn_ok");
        return result_of(d);
    }));
    EXPECT_EQ(script().texts().mid(0, 3),
              (QStringList{QStringLiteral("Hey, le pagine devono essere nell'intervallo: 1-5"),
                           QStringLiteral("Hey, le pagine devono essere nell'intervallo: 1-5"),
                           QStringLiteral("Hey, non puoi stampare meno di 1 copia!!!")}));
}

TEST_F(PrintDialogTest, LabelSheetSkipsThePageChecksAndTheNotice) {
    report_.report_mode = false;
    args_.mode = print_mode::print | print_mode::labels;
    EXPECT_TRUE(run([](QDialog& d) {
        EXPECT_FALSE(child<QGroupBox>(d, "page_group")->isVisible());
        EXPECT_FALSE(child<QPushButton>(d, "btn_preview")->isEnabled());
        // Zero copies would be refused for a normal report; with labels the click on OK goes
        // through.
        child<QLineEdit>(d, "copies")->setText(QStringLiteral("0"));
        highlight(d, builtin);
        click(d, "btn_ok");
        return result_of(d);
    }));
    EXPECT_EQ(report_.printer_main, QStringLiteral("MORVANE PDF"));
    EXPECT_EQ(Printer().printer_name(), builtin);
    // Only the dialog itself is recorded: no error, and no notice about the changed printer as a
    // normal report would give.
    EXPECT_EQ(script().shown().size(), 1u);
}

TEST_F(PrintDialogTest, ChangedPrinterIsForThisPrintOnly) {
    EXPECT_TRUE(run([](QDialog& d) {
        highlight(d, builtin);
        EXPECT_EQ(child<QComboBox>(d, "tray_list")->count(), 3);
        // Entry 0 is the empty one, so index 1 is the first real tray, "Cassetto 1".
        child<QComboBox>(d, "tray_list")->setCurrentIndex(1);
        click(d, "btn_ok");
        return result_of(d);
    }));
    EXPECT_EQ(
        script().texts().first(),
        QStringLiteral(
            "La stampante predefinita per questo documento NON è stata modificata.\r\n\r\n"
            "Questa finestra consente solamente di modificare la stampante su cui si esegue la "
            "stampa di prova"));
    // The settings passed to the dialog do take the new choice, with the printer's name in upper
    // case, and the printer is selected as well.
    EXPECT_EQ(report_.printer_main, QStringLiteral("MORVANE PDF"));
    EXPECT_EQ(report_.tray_main, QStringLiteral("Cassetto 1"));
    EXPECT_EQ(Printer().printer_name(), builtin);
}

TEST_F(PrintDialogTest, F11StepsTheTraysAndWrapsToTheEmptyEntry) {
    run([](QDialog& d) {
        auto* trays = child<QComboBox>(d, "tray_list");
        // The report's tray is the last of three entries, so the first F11 wraps to 0 and the
        // second goes to 1.
        EXPECT_EQ(trays->currentIndex(), 2);
        key(d, Qt::Key_F11);
        EXPECT_EQ(trays->currentIndex(), 0);
        EXPECT_EQ(trays->currentText(), QString());
        key(d, Qt::Key_F11);
        EXPECT_EQ(trays->currentIndex(), 1);
        key(d, Qt::Key_F11, Qt::ShiftModifier); // with Shift the key is not ours
        EXPECT_EQ(trays->currentIndex(), 1);
        return int(QDialog::Rejected);
    });
}

TEST_F(PrintDialogTest, F12PreviewsAndF6AppliesWithoutPrinting) {
    EXPECT_TRUE(run([](QDialog& d) {
        key(d, Qt::Key_F12);
        return result_of(d);
    }));
    // F12 returns true like OK; the cleared print bit is what tells the caller to show a preview
    // instead.
    EXPECT_EQ(args_.mode & print_mode::print, 0);
    EXPECT_TRUE(args_.applied);

    // The first run took the print bit away, so it is set again before the second.
    args_.mode = print_mode::print;
    EXPECT_FALSE(run([](QDialog& d) {
        key(d, Qt::Key_F6); // same printer: nothing to apply
        EXPECT_TRUE(d.isVisible());
        highlight(d, builtin);
        // With another printer highlighted, F6 takes the change and closes the dialog, but the
        // result is false because nothing is to be printed.
        key(d, Qt::Key_F6);
        return result_of(d);
    }));
    EXPECT_TRUE(args_.applied);
    EXPECT_EQ(Printer().printer_name(), builtin);
}

TEST_F(PrintDialogTest, ImageOutputAndEmail) {
    args_.allow_image = true;
    args_.email_addresses = {QStringLiteral("uno@example.com"), QStringLiteral("due@example.com")};
    args_.copies = 4;
    EXPECT_TRUE(run([](QDialog& d) {
        EXPECT_TRUE(child<QGroupBox>(d, "image_group")->isVisible());
        auto* image = child<QCheckBox>(d, "image_output");
        auto* email = child<QCheckBox>(d, "email");
        // Emptied so that the first OK is refused for want of a file name.
        child<QLineEdit>(d, "image_file")->clear();
        key(d, Qt::Key_F2);
        EXPECT_TRUE(image->isChecked());
        click(d, "btn_ok");
        EXPECT_TRUE(d.isVisible()); // no file name
        key(d, Qt::Key_F3);
        EXPECT_TRUE(email->isChecked());
        // The two boxes are tied: unticking the image also unticks the e-mail, and ticking the
        // e-mail brings the image back.
        image->setChecked(false);
        EXPECT_FALSE(email->isChecked());
        email->setChecked(true);
        EXPECT_TRUE(image->isChecked());
        child<QLineEdit>(d, "image_percent")->setText(QStringLiteral("molto"));
        // The file name is still empty, yet OK now passes, because with e-mail the first address
        // becomes the target.
        click(d, "btn_ok");
        return result_of(d);
    }));
    EXPECT_EQ(script().texts().first(),
              QStringLiteral("Indica il file su cui eseguire il salvataggio in formato immagine"));
    EXPECT_TRUE(args_.image_output);
    EXPECT_TRUE(args_.email);
    EXPECT_EQ(args_.target, QStringLiteral("uno@example.com"));
    // "molto" is not a number, so the percentage comes out as 100.
    EXPECT_EQ(args_.image_percent, 100);
    // Four copies went in; an image output leaves one.
    EXPECT_EQ(args_.copies, 1);
}

TEST_F(PrintDialogTest, LogicalPagesAndTheCurrentPage) {
    // An empty name and a repeated one are both replaced by their position, so the second "Intro"
    // shows as "sezione #3".
    args_.logical_pages = {
        {QStringLiteral("Intro"), 1, 2}, {QString(), 3, 4}, {QStringLiteral("Intro"), 5, 5}};
    args_.current_page = 3;
    run([](QDialog& d) {
        auto* pages = child<QComboBox>(d, "logical_pages");
        EXPECT_TRUE(pages->isEnabled());
        EXPECT_EQ(pages->itemText(0), QStringLiteral("Intro"));
        EXPECT_EQ(pages->itemText(1), QStringLiteral("sezione #2"));
        EXPECT_EQ(pages->itemText(2), QStringLiteral("sezione #3"));
        pages->setCurrentIndex(1);
        // setCurrentIndex does not emit activated, which Qt keeps for a choice by the user, so the
        // test emits it.
        emit pages->activated(1);
        EXPECT_EQ(child<QLineEdit>(d, "first_page")->text(), QStringLiteral("3"));
        EXPECT_EQ(child<QLineEdit>(d, "last_page")->text(), QStringLiteral("4"));
        // setText does not emit textEdited either. A page typed by hand no longer stands for a
        // section, so the choice is cleared to -1.
        emit child<QLineEdit>(d, "first_page")->textEdited(QStringLiteral("3"));
        EXPECT_EQ(pages->currentIndex(), -1);
        // F5 puts the current page, 3, into both fields, replacing 3-4, and locks the range.
        key(d, Qt::Key_F5);
        EXPECT_TRUE(child<QCheckBox>(d, "current_page")->isChecked());
        EXPECT_EQ(child<QLineEdit>(d, "first_page")->text(), QStringLiteral("3"));
        EXPECT_EQ(child<QLineEdit>(d, "last_page")->text(), QStringLiteral("3"));
        EXPECT_FALSE(child<QLineEdit>(d, "last_page")->isEnabled());
        return int(QDialog::Rejected);
    });
}

TEST_F(PrintDialogTest, SinglePageAndSingleLogicalPageDisableTheirControls) {
    args_.page_count = 1;
    args_.logical_pages = {{QStringLiteral("Unica"), 1, 1}};
    run([](QDialog& d) {
        EXPECT_FALSE(child<QGroupBox>(d, "page_group")->isEnabled());
        EXPECT_FALSE(child<QComboBox>(d, "logical_pages")->isEnabled());
        return int(QDialog::Rejected);
    });
}

TEST_F(PrintDialogTest, DoubleClickConfirmsAndNoHighlightBeeps) {
    EXPECT_TRUE(run([](QDialog& d) {
        auto* list = child<QListWidget>(d, "printer_list");
        // Leaves no entry highlighted: OK then beeps and the dialog stays open.
        list->setCurrentRow(-1);
        click(d, "btn_ok");
        EXPECT_EQ(script().beeps(), 1);
        EXPECT_TRUE(d.isVisible());
        list->setCurrentRow(1);
        // Row 1 is the tray queue; the double click does the work of OK.
        emit list->itemDoubleClicked(list->item(1));
        return result_of(d);
    }));
}

TEST_F(PrintDialogTest, AdvancedThenCancelGoesBackToTheReportsPrinter) {
    EXPECT_FALSE(run([](QDialog& d) {
        highlight(d, builtin);
        // Queued from inside the outer handler, because the printer's sheet opens during the click
        // on the button below.
        script().push_dialog([](QDialog& sheet) {
            EXPECT_EQ(sheet.windowTitle(), QStringLiteral("Morvane PDF"));
            return int(QDialog::Accepted);
        });
        click(d, "btn_avanzate");
        // The advanced button selects the highlighted printer at once, before anything is
        // confirmed, so Cancel has something to undo.
        EXPECT_EQ(Printer().printer_name(), builtin);
        EXPECT_TRUE(child<QPushButton>(d, "btn_apply")->isEnabled());
        click(d, "btn_cancel");
        return result_of(d);
    }));
    EXPECT_FALSE(args_.applied);
    // Cancel selects the report's printer again; the settings were never changed.
    EXPECT_EQ(Printer().printer_name(), QStringLiteral("trays"));
    EXPECT_EQ(report_.printer_main, QStringLiteral("TRAYS"));
}

// Printing from the print window: what the dialog chooses is what the window does.
class PrintFromTheWindow : public test::CompositionTest {
protected:
    void SetUp() override {
        test::CompositionTest::SetUp();
        // The memory of runs is kept per job outside the window, so counts left by an earlier test
        // have to go first.
        forget_run_memory(1);
        // 60 lines in a slot of 15 cm: four pages on A4.
        page().section(1)->autosize = true;
        add_section(1, 2, 15, 1).autosize = true;
        text(2, QStringLiteral("RIGA"), 0.1);
        for (int i = 1; i <= 60; ++i)
            rows.push_back({2, {{QStringLiteral("RIGA"), QStringLiteral("riga %1").arg(i)}}});
        g->printer_main = QStringLiteral("MORVANE PDF");
        ASSERT_TRUE(g->select_report_printer(g->printer_main));
        g->autosize_page = true;
        // Taken from the selected printer, so the selection has to come first; the check below
        // makes sure it is A4, on which the page counts rest.
        g->paper_height = misure().printer_paper_height;
        ASSERT_EQ(g->paper_height, 2970);
    }
    QStringList pdfs() const {
        return QDir(pdf_dir()).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    }
    int dialogs_titled(const QString& title) const {
        int n = 0;
        // Counts dialogs only: the message about an unknown printer has the same caption and would
        // otherwise be included.
        for (const ShownMessage& m : script().shown())
            n += m.kind == ShownMessage::Kind::dialog && m.caption == title ? 1 : 0;
        return n;
    }
};

TEST_F(PrintFromTheWindow, F12InThePrintDialogShowsThePreviewAndPrintsNothing) {
    // Handlers are used in the order in which the dialogs open: first the print dialog, then the
    // preview window.
    script().push_dialog([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Selezione stampante"));
        key(d, Qt::Key_F12);
        return result_of(d);
    });
    QString preview_title;
    script().push_dialog([&preview_title](QDialog& window) {
        preview_title = window.windowTitle();
        return int(QDialog::Rejected);
    });
    EXPECT_EQ(open_print_window(*g, 1), print_status::ready);
    EXPECT_TRUE(preview_title.endsWith(QStringLiteral(" (100%)"))) << preview_title.toStdString();
    EXPECT_TRUE(pdfs().isEmpty()) << pdfs().join(QLatin1Char(' ')).toStdString();
    // No document was begun at all, which an empty folder alone would not show.
    EXPECT_FALSE(Printer().last_document().has_value());
}

TEST_F(PrintFromTheWindow, AnAppliedChangeOfPaperPaginatesForTheNewPaper) {
    Tdlg_print_report window(*g, print_window_mode::preview, 1);
    ASSERT_TRUE(window.created());
    ASSERT_EQ(window.run().page_count(), 4);
    script().push_dialog([](QDialog& d) {
        // Three levels deep: the preview opens the print dialog, and that opens the printer's
        // sheet. Each handler is queued just before the step that needs it.
        script().push_dialog([](QDialog& sheet) {
            auto* media = sheet.findChild<QComboBox*>(QStringLiteral("media"));
            EXPECT_NE(media, nullptr);
            // EXPECT_NE does not stop the handler, so the pointer is tested again before use.
            if (media)
                media->setCurrentIndex(media->findData(QStringLiteral("na_letter_8.5x11in")));
            return int(QDialog::Accepted);
        });
        click(d, "btn_avanzate");
        key(d, Qt::Key_F6);
        return result_of(d);
    });
    // The whole chain of dialogs runs inside this call, so the new pagination can be checked right
    // after it.
    key(window, Qt::Key_F9);
    // Letter is 1.76 cm shorter: the slot follows the paper, 13 lines on the first page,
    // five pages, none printed.
    EXPECT_EQ(Printer().GetPaperHeight(), 2794);
    // The 1 is what the page holds besides the thirteen lines.
    EXPECT_EQ(window.run().physical_page(1)->placed.size(), 1u + 13u);
    EXPECT_EQ(window.run().page_count(), 5);
    EXPECT_EQ(window.findChild<QSlider*>(QStringLiteral("page_slider"))->maximum(), 5);
    EXPECT_TRUE(pdfs().isEmpty());
}

TEST_F(PrintFromTheWindow, EveryPrintWithTheDialogAsksAndRepeatedPrintsCountPerJob) {
    // One handler for each of the two prints in mode 1, which asks every time.
    for (int run = 1; run <= 2; ++run)
        script().push_dialog([](QDialog& d) {
            click(d, "btn_ok");
            return result_of(d);
        });
    EXPECT_EQ(open_print_window(*g, 1), print_status::done);
    EXPECT_EQ(open_print_window(*g, 1), print_status::done);
    EXPECT_EQ(dialogs_titled(QStringLiteral("Selezione stampante")), 2);

    EXPECT_EQ(open_print_window(*g, 2), print_status::done);
    // Mode 2 prints without asking. Two prints with the dialog came before, yet the first repeat
    // is number 2: prints with the dialog do not add up, repeats do.
    EXPECT_EQ(Printer().last_document()->title, QStringLiteral("prova.MRV (2)"));
    EXPECT_EQ(open_print_window(*g, 2), print_status::done);
    EXPECT_EQ(Printer().last_document()->title, QStringLiteral("prova.MRV (3)"));
    EXPECT_EQ(run_memory(1).run, 3);
    // The count belongs to job 1; the 2 passed above is the mode and leaves job 2 untouched.
    EXPECT_EQ(run_memory(2).run, 0);

    // A print with the dialog after the repeated ones asks again.
    script().push_dialog([](QDialog& d) {
        click(d, "btn_cancel");
        return result_of(d);
    });
    open_print_window(*g, 1);
    EXPECT_EQ(dialogs_titled(QStringLiteral("Selezione stampante")), 3);
    // A handler left over would mean that an expected dialog did not open.
    EXPECT_FALSE(script().answers_left());
}

} // namespace
} // namespace morv
