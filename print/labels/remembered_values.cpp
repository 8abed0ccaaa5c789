/*
 * Keeps one report's variable values in the settings file, tagged with that report's path. Recall
 * compares the tag first, so values saved for one report do not fill the fields of another with
 * the same variable names.
 */
#include "remembered_values.h"

#include "model/jobs.h"
#include "platform/ini_file.h"
#include "support/error_messages.h"
#include "support/errors.h"

namespace morv {

namespace {

const QString section = QStringLiteral("last values");
const QString filename_key = QStringLiteral("filename");

} // namespace

void recall_label_values(const QString& report_path, std::vector<label_field>& fields) {
    // Declared outside the try block so that the handler can still name the file.
    IniFile ini = morvane_ini();
    // The paths are compared as plain text, so the same report opened through a differently
    // written path counts as another one.
    if (report_path.isEmpty() || ini.read_string(section, filename_key) != report_path) {
        try {
            ini.erase_section(section);
        } catch (const Error&) {
            show_error(QStringLiteral("Errore durante la scrittura di ") + ini.path(),
                       job_caption());
        }
        return;
    }
    // Formula fields are skipped because their text is computed when the values are taken.
    for (label_field& field : fields)
        if (!field.formula)
            field.text = ini.read_string(section, field.name);
}

void remember_label_values(const QString& report_path, const std::vector<label_field>& fields) {
    IniFile ini = morvane_ini();
    try {
        ini.write_string(section, filename_key, report_path);
        for (const label_field& field : fields)
            if (!field.formula)
                ini.write_string(section, field.name, field.text);
    } catch (const Error&) {
        show_error(QStringLiteral("Errore durante la scrittura di ") + ini.path(), job_caption());
    }
}

} // namespace morv
