/*
 * Keeps one replaceable callback for each question the report file code puts to a user interface.
 * The setters store a callback in its slot; the asking functions call it when it is filled and
 * otherwise fall back to an empty path, a plain choice box or no action. The slots are shared by
 * the whole process and have no locking.
 */
#include "model/report_file/report_file_hooks.h"

#include "model/jobs.h"
#include "support/error_messages.h"
#include "support/interaction.h"

namespace morv {

namespace {

// A function-local static is built on first use, so a setter may run during static initialisation
// elsewhere. The other three slots work alike.
report_file_chooser& chooser() {
    static report_file_chooser f;
    return f;
}

page_save_question& question() {
    static page_save_question f;
    return f;
}

external_page_dialog_opener& opener() {
    static external_page_dialog_opener f;
    return f;
}

stored_procedures_parser& parser() {
    static stored_procedures_parser f;
    return f;
}

} // namespace

void set_report_file_chooser(report_file_chooser f) {
    chooser() = std::move(f);
}

QString choose_report_file(bool for_save) {
    return chooser() ? chooser()(for_save) : QString();
}

void set_page_save_question(page_save_question f) {
    question() = std::move(f);
}

page_save_choice ask_page_save(const QString& text) {
    if (question())
        return question()(text);
    ui().beep();
    switch (ui().choose(text, job_caption(),
                        {QStringLiteral("Salva"), QStringLiteral("Non salvare"), QStringLiteral("Salva tutte")},
                        0, Icon::question)) {
    case 0:
        return page_save_choice::save;
    case 1:
        return page_save_choice::skip;
    case 2:
        return page_save_choice::save_all;
    default:
        return page_save_choice::stop;
    }
}

// open_external_page_dialog does nothing without an opener and reports nothing, so a caller that
// needs to know asks here first.
bool external_page_dialog_installed() { return bool(opener()); }

void set_external_page_dialog(external_page_dialog_opener f) {
    opener() = std::move(f);
}

void open_external_page_dialog(bool with_external_option) {
    if (opener())
        opener()(with_external_option);
}

void set_stored_procedures_parser(stored_procedures_parser f) {
    parser() = std::move(f);
}

void parse_stored_procedures(const QStringList& declarations) {
    if (parser())
        parser()(declarations);
}

} // namespace morv
