// The object editing dialog of text objects, driven through the main window's command:
// every field changed and confirmed reaches the saved report, "Annulla" and a refused
// check leave it as it was, and each check shows its message.

#include "designer_fixture.h"

#include "designer/controls/my_controls.h"
#include "designer/dialogs/label_dialog.h"
#include "designer/dialogs/object_dialogs.h"
#include "formula/formula_engine.h"
#include "objects/label_obj.h"
#include "objects/visibility.h"
#include "testkit/mrvtool_run.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QUndoStack>

#include <functional>

namespace morv::test {
namespace {

// The keys of a dumped object that differ between two dumps.
QStringList changed_keys(const QJsonObject& before, const QJsonObject& after) {
    // Two passes are needed. The first finds changed and added keys, since value() of a missing
    // key is undefined and differs from any stored value; the second finds removed ones. From
    // {a:1, b:2} to {a:1, c:3} the result is c, b.
    QStringList keys;
    for (auto it = after.begin(); it != after.end(); ++it)
        if (before.value(it.key()) != it.value())
            keys << it.key();
    for (auto it = before.begin(); it != before.end(); ++it)
        if (!after.contains(it.key()))
            keys << it.key();
    return keys;
}

void expect_same(const QJsonArray& after, const QJsonArray& before) {
    // Stops this helper before the loop indexes past the shorter array. Objects are compared by
    // index, so a changed order counts as a difference too.
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < after.size(); ++i)
        EXPECT_EQ(changed_keys(before[i].toObject(), after[i].toObject()), QStringList())
            << i
            << QJsonDocument(after[i].toObject()["geometry_cm"].toObject()).toJson().toStdString()
            << QJsonDocument(before[i].toObject()["geometry_cm"].toObject()).toJson().toStdString();
}

// Sets up a report with one variable, one formula and one fixed text, and edits them through the
// same command a user would trigger. edit() queues a handler, the command opens the dialog, and
// the handler fills the fields and ends it. The outcome is read from the object in memory and from
// dumped_objects(), which saves the report and has mrvtool read the file back.
class LabelDialog : public DesignerTest {
protected:
    void SetUp() override {
        DesignerTest::SetUp();
        // Other suites of this program take the formula engine away when they end.
        install_formula_engine();
        install_object_dialogs();
        window->refresh();
        // create returns the object's position, which counts from 1; the tests use it to reach the
        // object and, less 1, to index the dumped array.
        variable = objects_manager().create(kind::variabile, 1, 40, 40);
        object(variable)->label().caption = QStringLiteral("importo");
        object(variable)->label().column_text = QStringLiteral("IMPORTO");
        formula = objects_manager().create(kind::formula, 1, 40, 80);
        object(formula)->label().caption = QStringLiteral("totale");
        object(formula)->label().formula = QStringLiteral("1+1");
        fixed = objects_manager().create(kind::testo, 1, 40, 120);
        object(fixed)->label().caption = QStringLiteral("Intestazione");
        // The texts were set directly on the objects, so their heights are brought up to date
        // before the window places them. Doing it later could show up as a difference between two
        // dumps that no edit caused.
        for (int i : {variable, formula, fixed})
            object(i)->label().refresh_height();
        // The window places the new objects on its surface once.
        window->refresh();
        save_count = 0;
    }

    // The report's objects as mrvtool dumps the saved file.
    QJsonArray dumped_objects() {
        // Every dump gets its own file, r1.MRV, r2.MRV and so on, so a later save in the same test
        // does not overwrite an earlier one.
        const QString file = path(QStringLiteral("r%1.MRV").arg(++save_count));
        // Queued ahead of the save, which takes these two values for its form.
        script().push_form(QStringList{"ANNA", "prova"});
        g->set_file_name(file);
        EXPECT_TRUE(g->save_report(file));
        const tool_run dump = run_mrvtool({QStringLiteral("dump"), file});
        // Output that is not JSON would end as an empty array below, and two empty arrays compare
        // equal; the exit code is what reports a failed dump.
        EXPECT_EQ(dump.code, 0) << dump.err;
        // Only the first page is read, so objects placed on another page would go unnoticed by the
        // comparisons.
        const QJsonArray objects = QJsonDocument::fromJson(dump.out.toUtf8())
                                       .object()[QStringLiteral("pages")]
                                       .toArray()[0]
                                       .toObject()[QStringLiteral("objects")]
                                       .toArray();
        // Forgets what the save itself showed, so that messages() afterwards holds only what the
        // tested edit caused.
        script().clear_shown();
        return objects;
    }

    // The texts of the message boxes and questions shown.
    static QStringList messages() {
        QStringList texts;
        // Dialog entries are skipped so a test can compare the list with exactly the texts it
        // expects, in the order they appeared.
        for (const ShownMessage& m : script().shown())
            if (m.kind != ShownMessage::Kind::dialog)
                texts << m.text;
        return texts;
    }

    // Opens the dialog on an object through the edit command; the handler acts on it and
    // its result is what the dialog ended with.
    void edit(int position, const std::function<void(Tlabels&)>& act) {
        // The edit command works on the selection, so the object is selected alone first.
        objects_manager().select(position, true, false);
        // Has to be queued before the trigger, because the handler runs while the command is still
        // waiting for the dialog. The cast to a reference throws if some other dialog opens. An
        // ok() that is refused leaves result() at QDialog's initial Rejected, which is how the
        // tests tell a refusal from a confirmation.
        script().push_dialog([act](QDialog& d) {
            auto& dialog = dynamic_cast<Tlabels&>(d);
            act(dialog);
            return d.result();
        });
        trigger(QStringLiteral("btn_edit"));
        // Leftover answers mean that a dialog or question the test counted on never appeared.
        EXPECT_FALSE(script().answers_left());
    }

    // Finds a child by its Qt object name and by class W, derived classes included. The names in
    // the tests must therefore match those the dialog gives its widgets.
    template <class W> static W* field(Tlabels& d, const char* name) {
        W* w = d.findChild<W*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    static void type(Tlabels& d, const char* name, const QString& text) {
        field<QLineEdit>(d, name)->setText(text);
    }
    static void tick(Tlabels& d, const char* name, bool on) {
        // Looking for QAbstractButton lets the same helper serve check boxes and radio buttons.
        // setChecked emits toggled but not clicked, so only rules tied to the change of state run.
        field<QAbstractButton>(d, name)->setChecked(on);
    }
    static void choose(Tlabels& d, const char* name, const QString& text) {
        QComboBox* box = field<QComboBox>(d, name);
        const int i = box->findText(text);
        // findText gives -1 for an unknown text. The assertion leaves only this helper, so the
        // test goes on with the box unchanged and the failure recorded.
        ASSERT_GE(i, 0) << name << " " << text.toStdString();
        box->setCurrentIndex(i);
    }

    int variable = 0;
    int formula = 0;
    int fixed = 0;
    int save_count = 0;
};

TEST_F(LabelDialog, ConfirmedFieldsReachTheSavedReportAsOneUndoStep) {
    const QJsonArray before = dumped_objects();
    // Counted after the first dump, so only steps added by the dialog enter the comparison below.
    const int steps = window->undo_stack().count();
    edit(variable, [](Tlabels& d) {
        type(d, "txt_nome", "prezzo");
        choose(d, "cb_tipovar", "SQL syntax");
        type(d, "str_db_colonna", "SELECT PREZZO FROM ARTICOLI");
        tick(d, "cbx_log_SQL", true);
        tick(d, "rb_numero", true);
        type(d, "str_esempio", "12,5");
        type(d, "str_remarks", "il prezzo");
        type(d, "str_print_if", "");
        // The text is taken from the shared list of rules, so the test follows a change of
        // wording; the index 6 must still mean the same rule.
        choose(d, "cb_show", visibility_rule_texts()[6]);
        tick(d, "cb_nz", true);
        tick(d, "rb_formato_numero_2", true);
        choose(d, "cb_arrotondamento", "2 decimali");
        tick(d, "rb_round_difetto", true);
        type(d, "i_decimali_fissi", "2");
        tick(d, "cbx_valuta", true);
        tick(d, "cbx_progressivo", true);
        tick(d, "cbx_posizione_fissa", true);
        tick(d, "cbx_footer", true);
        tick(d, "cbx_switch_fontstyle", true);
        type(d, "i_size_cm", "5");
        type(d, "i_left_cm", "2,5");
        type(d, "i_top_cm", "1");
        tick(d, "rb_align_2", true);
        tick(d, "cbx_centrato", true);
        // Emptied first, so that the symbol checked later can only have come from the button.
        field<QLineEdit>(d, "str_simbolo_valuta")->setText(QString());
        field<QPushButton>(d, "btn_euro")->click();
        tick(d, "rb_simbolo_sinistra", true);
        d.ok();
        // On a refusal the messages are printed, which tells which of the many fields was not
        // accepted.
        EXPECT_EQ(d.result(), QDialog::Accepted) << messages().join(" | ");
    });
    EXPECT_EQ(messages(), QStringList());
    // All the fields changed above make a single step, so one undo is enough to take them back.
    EXPECT_EQ(window->undo_stack().count(), steps + 1);

    const label_obj& o = object(variable)->label();
    EXPECT_EQ(o.caption, "prezzo");
    EXPECT_EQ(o.variable_kind, variable_kinds::sql);
    EXPECT_EQ(o.value_type, value_types::number);
    // The choice "2 decimali" is stored as -2, the power of ten to round to, while the separate
    // field for fixed decimals keeps a plain 2.
    EXPECT_EQ(o.rounding_position, -2);
    EXPECT_EQ(o.rounding_mode, 1);
    EXPECT_EQ(o.fixed_decimals, 2);
    EXPECT_EQ(o.number_format, 2);
    EXPECT_EQ(o.currency_symbol, QString(QChar(0x20AC)));
    EXPECT_TRUE(o.currency_symbol_shown);
    EXPECT_TRUE(o.symbol_before);
    EXPECT_EQ(o.alignment, text_alignment::right);
    EXPECT_EQ(o.hint, "il prezzo");
    EXPECT_TRUE(o.anchored_bottom);

    const QJsonArray after = dumped_objects();
    ASSERT_EQ(after.size(), before.size());
    // Positions count from 1 and the array from 0. The edited object must differ somewhere, and
    // the loop below requires the other objects to be equal key by key.
    const QStringList changed =
        changed_keys(before[variable - 1].toObject(), after[variable - 1].toObject());
    EXPECT_FALSE(changed.isEmpty());
    for (int i = 0; i < after.size(); ++i)
        if (i != variable - 1)
            EXPECT_EQ(changed_keys(before[i].toObject(), after[i].toObject()), QStringList())
                << i
                << QJsonDocument(after[i].toObject()["geometry_cm"].toObject())
                       .toJson()
                       .toStdString()
                << QJsonDocument(before[i].toObject()["geometry_cm"].toObject())
                       .toJson()
                       .toStdString();
    const QJsonObject a = after[variable - 1].toObject();
    EXPECT_EQ(a[QStringLiteral("name")].toString(), "prezzo")
        << QJsonDocument(a).toJson().toStdString();

    // Undone, the report is back as it was.
    window->undo_stack().undo();
    // The report is saved and dumped anew, so the undo is proved on the file and not just on the
    // object in memory.
    expect_same(dumped_objects(), before);
}

TEST_F(LabelDialog, AnnullaAndEscLeaveTheObjectAsItWas) {
    const QJsonArray before = dumped_objects();
    const int steps = window->undo_stack().count();
    // Covers both ways out: the button here, and below reject(), which is what QDialog calls for
    // Esc. Fields are changed first in each case, so there is something to discard.
    edit(variable, [](Tlabels& d) {
        type(d, "txt_nome", "altro");
        tick(d, "rb_formula", true);
        type(d, "i_left_cm", "7");
        field<QPushButton>(d, "btn_cancel")->click();
    });
    edit(fixed, [](Tlabels& d) {
        type(d, "txt_nome", "Altro titolo");
        d.reject();
    });
    // Leaving the dialog without confirming must not add even an empty step to the stack.
    EXPECT_EQ(window->undo_stack().count(), steps);
    expect_same(dumped_objects(), before);
}

// One wrong input with the box it must produce. label becomes part of the test's name, so it has
// to be unique and made of ASCII letters, digits and underscores.
struct refused_case {
    const char* label;
    std::function<void(Tlabels&)> change;
    QString caption;
    QString message;
};

// The parameter is an index into refused_cases(), not the case itself, which keeps the functions
// and texts of a case out of the parameter.
class RefusedChecks : public LabelDialog, public ::testing::WithParamInterface<int> {};

const QString caption_edit = QStringLiteral("Modifica oggetto");

const std::vector<refused_case>& refused_cases() {
    // Name and text are captured by value because the returned function is called long after this
    // helper has ended. It hides the fixture's type(), which is out of reach in a free function.
    auto type = [](const char* name, QString text) {
        return [name, text](Tlabels& d) { d.findChild<QLineEdit*>(name)->setText(text); };
    };
    // Built once at the first call, so the references handed out stay valid for the whole run. The
    // inputs sit right at the edge of a rule: blanks and a tab count as an empty name, "TOTALE"
    // clashes with "totale" because case is ignored, and 41 is the first whole number above the
    // limit of 40.
    static const std::vector<refused_case> cases = {
        {"empty_name", type("txt_nome", " \t"), caption_edit,
         "E' necessario che ogni oggetto abbia un nome"},
        {"first_digit", type("txt_nome", "2tot"), caption_edit,
         "Il nome dell'oggetto non può iniziare con un numero"},
        {"dash", type("txt_nome", "tot-2"), caption_edit,
         "Il nome dell'oggetto può essere composto esclusivamente da lettere, numeri e _"},
        {"accent", type("txt_nome", "città"), caption_edit,
         "Il nome dell'oggetto può essere composto esclusivamente da lettere, numeri e _"},
        {"not_unique", type("txt_nome", "TOTALE"), caption_edit,
         "Il nome di questo oggetto non è univoco.\r\n\r\nEsiste già un oggetto con il nome "
         "<TOTALE>."},
        {"left_41", type("i_left_cm", "41"), "posizione orizzontale",
         "Il valore deve essere compreso tra 0 e 40"},
        {"left_text", type("i_left_cm", "abc"), "posizione orizzontale", "Valore non valido"},
        {"width_0",
         [](Tlabels& d) {
             // The width belongs to the fixed size, so that option is chosen along with it; 0 is
             // below the smallest width allowed, 0.1.
             d.findChild<QRadioButton*>("rb_size_fissa")->setChecked(true);
             d.findChild<QLineEdit*>("i_size_cm")->setText("0");
         },
         "dimensione orizzontale", "Il valore deve essere compreso tra 0.1 e 40"},
        {"decimals_2_5",
         [](Tlabels& d) {
             d.findChild<QRadioButton*>("rb_numero")->setChecked(true);
             // A numeric example keeps the question about a text example from appearing before the
             // message under test.
             d.findChild<QLineEdit*>("str_esempio")->setText("1");
             // 2.5 is readable as a number, so it is refused for having decimals and not as an
             // invalid value.
             d.findChild<QLineEdit*>("i_decimali_fissi")->setText("2.5");
         },
         "cifre decimali fisse", "Il valore non può avere cifre decimali"},
        {"digits_10",
         [](Tlabels& d) {
             d.findChild<QRadioButton*>("rb_numero")->setChecked(true);
             d.findChild<QLineEdit*>("str_esempio")->setText("1");
             // One more than the highest value accepted, 9.
             d.findChild<QLineEdit*>("i_zeri")->setText("10");
         },
         "cifre (alla sinistra della virgola)", "Il valore deve essere compreso tra 0 e 9"},
        {"answers_and_codes",
         [](Tlabels& d) {
             d.findChild<QComboBox*>("cb_tipovar")->setCurrentText("parametro");
             d.findChild<QCheckBox*>("cbx_runtime")->setChecked(true);
             // Each line is one entry: three answers against two codes. With no codes at all the
             // same answers are accepted, as a later test shows.
             d.findChild<QPlainTextEdit*>("str_runtime_answers")->setPlainText("uno\ndue\ntre");
             d.findChild<QPlainTextEdit*>("str_runtime_values")->setPlainText("1\n2");
         },
         caption_edit,
         "I codici di risposta devono essere di numerosità pari alle risposte suggerite"},
    };
    return cases;
}

TEST_P(RefusedChecks, ShowTheirMessageAndChangeNothing) {
    const refused_case& c = refused_cases()[GetParam()];
    const QJsonArray before = dumped_objects();
    script().clear_shown();
    edit(variable, [&](Tlabels& d) {
        c.change(d);
        d.ok();
        // The dialog was not accepted although ok() was called, so the wrong input did not close
        // it as confirmed.
        EXPECT_EQ(d.result(), QDialog::Rejected);
    });
    // Exactly one message is expected, so the checks end at the first that fails. It is an
    // assertion because the next line reads the first entry shown.
    ASSERT_EQ(messages(), QStringList({c.message}));
    EXPECT_EQ(script().shown()[0].caption, c.caption);
    expect_same(dumped_objects(), before);
}

// Range leaves out its upper end, so the indexes run from 0 to the last case, and a case added to
// the list is run without a change here.
INSTANTIATE_TEST_SUITE_P(Cases, RefusedChecks, ::testing::Range(0, int(refused_cases().size())),
                         [](const auto& info) {
                             // Names each test after its case, so a failure shows left_41 instead
                             // of a bare index.
                             return std::string(refused_cases()[info.param].label);
                         });

TEST_F(LabelDialog, FixedTextNamedLikeAFormulaIsNotUnique) {
    script().clear_shown();
    // Names are unique across kinds: the fixed text collides with the formula "totale", whatever
    // the case of the letters.
    edit(fixed, [](Tlabels& d) {
        type(d, "txt_nome", "TOTALE");
        d.ok();
    });
    EXPECT_EQ(messages(),
              QStringList({"Il nome di questo oggetto non è univoco.\r\n\r\nEsiste già un "
                           "oggetto con il nome <TOTALE>."}));
    EXPECT_EQ(object(fixed)->caption, "Intestazione");
}

TEST_F(LabelDialog, ThreeAnswersWithoutCodesAreAccepted) {
    // The codes are left empty, which is allowed; their number has to match the answers only once
    // some are given.
    edit(variable, [](Tlabels& d) {
        choose(d, "cb_tipovar", "parametro");
        tick(d, "cbx_runtime", true);
        field<QPlainTextEdit>(d, "str_runtime_answers")->setPlainText("uno\ndue\ntre");
        type(d, "str_runtime_question", "Quale?");
        d.ok();
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    EXPECT_TRUE(object(variable)->label().runtime_question);
    EXPECT_EQ(object(variable)->label().suggested_answers, "uno\ndue\ntre");
}

TEST_F(LabelDialog, ANumberWithATextExampleAsks) {
    script().clear_shown();
    // Yes means going back to correct the example, so the dialog is not accepted and the object
    // keeps its text type.
    script().push_answer(answer::yes);
    edit(variable, [](Tlabels& d) {
        tick(d, "rb_numero", true);
        type(d, "str_esempio", "abc");
        d.ok();
        EXPECT_EQ(d.result(), QDialog::Rejected);
    });
    EXPECT_EQ(
        messages(),
        QStringList({"Il valore di esempio dovrebbe essere un numero.\r\nVuoi modificarlo?"}));
    EXPECT_EQ(object(variable)->label().value_type, value_types::text);
}

TEST_F(LabelDialog, EnablingRules) {
    // A fixed text has no source to choose, so the kind of variable is disabled for it, and so is
    // multiline.
    edit(fixed, [](Tlabels& d) {
        EXPECT_FALSE(field<QCheckBox>(d, "cbx_multiline")->isEnabled());
        EXPECT_FALSE(field<QComboBox>(d, "cb_tipovar")->isEnabled());
        d.reject();
    });
    edit(variable, [](Tlabels& d) {
        QTabWidget* pages = d.pages();
        // The page at index 3 concerns parameters: it appears when that kind is chosen and goes
        // away with the return to a database column.
        EXPECT_FALSE(pages->isTabVisible(3));
        choose(d, "cb_tipovar", "parametro");
        EXPECT_TRUE(pages->isTabVisible(3));
        EXPECT_FALSE(field<QLineEdit>(d, "str_db_colonna")->isEnabled());
        tick(d, "cbx_runtime", true);
        // This option needs suggested answers, so it ticks that box and locks it, instead of
        // leaving the user to find out at confirmation.
        tick(d, "rb_RTQ_2", true);
        QCheckBox* suggested = field<QCheckBox>(d, "cbx_runtime_answer_in_valori_suggeriti");
        EXPECT_TRUE(suggested->isChecked());
        EXPECT_FALSE(suggested->isEnabled());
        EXPECT_TRUE(field<QCheckBox>(d, "cbx_RTQ_select_all_answers")->isEnabled());
        choose(d, "cb_tipovar", "colonna database");
        EXPECT_FALSE(pages->isTabVisible(3));
        // Multiline becomes available once the width is fixed.
        tick(d, "rb_size_fissa", true);
        EXPECT_TRUE(field<QCheckBox>(d, "cbx_multiline")->isEnabled());
        d.reject();
    });
}

TEST_F(LabelDialog, NoticesOfOptionsTakenAway) {
    script().clear_shown();
    edit(variable, [](Tlabels& d) {
        // The option must be on before the rule is chosen, since the notice is given for an option
        // actually taken away. The same order holds below for the reduction of the font, which is
        // lost on the return to automatic size.
        tick(d, "cb_suppress_blank", true);
        choose(d, "cb_show", visibility_rule_texts()[3]);
        EXPECT_FALSE(field<QCheckBox>(d, "cb_suppress_blank")->isChecked());
        tick(d, "rb_size_fissa", true);
        tick(d, "cbx_riduci_se_necessario", true);
        tick(d, "rb_size_auto", true);
        EXPECT_FALSE(field<QCheckBox>(d, "cbx_riduci_se_necessario")->isChecked());
        d.reject();
    });
    // Both notices come while the fields are being changed, so they are there even though the
    // dialog was then rejected.
    EXPECT_EQ(messages(),
              QStringList({"E' stata disabilitata l'opzione \r\n\r\n\"sposta &verso l'alto i "
                           "campi sottostanti se vuoto\"\r\n\r\nperchè incompatibile con la "
                           "modalità di visualizzazione scelta",
                           "E' stato necessario eliminare l'opzione di riduzione automatica del "
                           "font"}));
}

TEST_F(LabelDialog, FormulaIsCheckedBeforeItIsStored) {
    script().clear_shown();
    edit(formula, [](Tlabels& d) {
        // A text added to a name the report does not have: the formula is refused with one message
        // and the old one, "1+1", stays in the object.
        field<QPlainTextEdit>(d, "str_formula")->setPlainText("\"uno\"+ignoto");
        d.ok();
        EXPECT_EQ(d.result(), QDialog::Rejected);
    });
    ASSERT_EQ(messages().size(), 1) << messages().join(" | ");
    EXPECT_EQ(script().shown()[0].caption, "Modifica oggetto");
    EXPECT_EQ(object(formula)->label().formula, "1+1");

    edit(formula, [](Tlabels& d) {
        // Spaces, tabs and line breaks around the formula are removed before it is stored; the
        // formula itself is kept as typed.
        field<QPlainTextEdit>(d, "str_formula")->setPlainText("\r\n \"uno\"+\"due\" \t\r\n");
        d.ok();
        EXPECT_EQ(d.result(), QDialog::Accepted) << messages().join(" | ");
    });
    EXPECT_EQ(object(formula)->label().formula, "\"uno\"+\"due\"");
}

TEST_F(LabelDialog, TypingAFormulaChoosesTheFormulaKindAndF9Confirms) {
    edit(variable, [](Tlabels& d) {
        // Key shortcuts in Qt work only in the active window, so the dialog is shown and activated
        // before any key is sent.
        d.show();
        QApplication::setActiveWindow(&d);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&d));
        field<QPlainTextEdit>(d, "str_formula")->setPlainText("\"3\"");
        // Nobody clicked the radio button: filling in the formula was enough to switch the kind.
        EXPECT_TRUE(field<QRadioButton>(d, "rb_formula")->isChecked());
        QTest::keyClick(&d, Qt::Key_F3);
        EXPECT_EQ(d.pages()->currentIndex(), 1);
        QTest::keyClick(&d, Qt::Key_F9);
        EXPECT_EQ(d.result(), QDialog::Accepted) << messages().join(" | ");
    });
    // The object stays at its position but is now a formula, so a confirmed edit can change an
    // object's kind in place.
    EXPECT_EQ(object(variable)->kind_code(), kind::formula);
    EXPECT_EQ(object(variable)->label().formula, "\"3\"");
}

TEST_F(LabelDialog, LabelSheetCaptionOfCentred) {
    // Outside report mode the page is a label, and the caption of the centring option says so.
    g->report_mode = false;
    edit(fixed, [](Tlabels& d) {
        EXPECT_EQ(field<QCheckBox>(d, "cbx_centrato")->text(), "c&entrato nell'etichetta");
        // The fixed text is the third object created, and its position is shown padded to three
        // digits.
        EXPECT_EQ(field<QLabel>(d, "lbl_position")->text(), "003");
        EXPECT_EQ(d.windowTitle(), "Caratteristiche voce di testo");
        d.reject();
    });
}

TEST_F(LabelDialog, TheChosenFontReachesTheObjectOnOkOnly) {
    const QFont before = object(fixed)->label().font;
    QFont bigger = before;
    bigger.setPointSize(before.pointSize() + 6);
    bigger.setBold(true);
    // The cancelled pass comes first and must leave the font alone, so that the confirmed pass
    // starts from the same font.
    for (const bool confirm : {false, true}) {
        edit(fixed, [&](Tlabels& d) {
            // Queued from inside the running handler, so it answers the next dialog to open, the
            // font one. Capturing by reference is enough because the click below opens and closes
            // that dialog before this handler returns.
            script().push_dialog([&](QDialog& fonts) {
                dynamic_cast<QFontDialog&>(fonts).setCurrentFont(bigger);
                return int(QDialog::Accepted);
            });
            field<QPushButton>(d, "btn_font")->click();
            // The font accepted in the inner dialog is held by the editing dialog; the object
            // still has the old one until ok().
            EXPECT_EQ(object(fixed)->label().font, before);
            if (confirm) {
                d.ok();
                EXPECT_EQ(d.result(), QDialog::Accepted) << messages().join(" | ");
            } else
                d.reject();
        });
        // One check for both passes: the font must differ after ok() and be equal after reject().
        EXPECT_EQ(object(fixed)->label().font != before, confirm);
    }
    EXPECT_GT(object(fixed)->height(), 0);
}

} // namespace
} // namespace morv::test
