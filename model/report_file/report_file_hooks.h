#pragma once
// What the report file operations ask of the layers with windows: the open and save file
// dialogs, the three-answer question about logical-page files and the external-page
// dialog. The designer installs real ones; without them the plain defaults below serve
// (command-line tools and the runtime library have no dialogs).

#include <QString>
#include <QStringList>

#include <functional>

namespace morv {

// The open dialog (for_save false) or the save dialog; empty when cancelled. Without an
// installed chooser the dialog counts as cancelled.
using report_file_chooser = std::function<QString(bool for_save)>;
void set_report_file_chooser(report_file_chooser chooser);
QString choose_report_file(bool for_save);

// "Salva", "Non salvare", "Salva tutte", or the question closed.
enum class page_save_choice { save, skip, save_all, stop };
using page_save_question = std::function<page_save_choice(const QString& text)>;
void set_page_save_question(page_save_question question);
// Without an installed question, a Yes/No/Cancel message box stands in: Yes "Salva", No
// "Non salvare", Cancel "Salva tutte", closing the box stops.
page_save_choice ask_page_save(const QString& text);

// Opens the external-page dialog for the current page, with or without the external
// choice. Without an installed opener nothing opens.
using external_page_dialog_opener = std::function<void(bool with_external_option)>;
void set_external_page_dialog(external_page_dialog_opener opener);
void open_external_page_dialog(bool with_external_option);
bool external_page_dialog_installed();

// Parses the report's stored-procedure declarations once the header is read (the formula
// layer installs it; without it the declarations are only kept as text).
using stored_procedures_parser = std::function<void(const QStringList& declarations)>;
void set_stored_procedures_parser(stored_procedures_parser parser);
void parse_stored_procedures(const QStringList& declarations);

} // namespace morv
