/*
 * Builds the line that records who saved the report, when, with which file version and on which
 * computer, followed by the change notes. Operator and notes are kept in the global context, and
 * the form appears only when one of them is empty or the caller forces it.
 */
#include "model/globale.h"

#include "platform/shell.h"
#include "support/data.h"
#include "support/errors.h"
#include "support/interaction.h"

#include <QDateTime>

namespace morv {

QString Tglobale::save_signature_line(bool force) {
    if (force || operator_name.isEmpty() || change_notes.isEmpty()) {
        std::vector<FormField> fields{{QStringLiteral("Operatore che firma il salvataggio"), operator_name, 12},
                                      {QStringLiteral("Modifiche effettuate"), change_notes, 0}};
        if (!ui().edit_form(QStringLiteral("Salvataggio"), fields))
            abandon();
        operator_name = fields[0].value.left(12);
        change_notes = fields[1].value;
    }
    // Still empty here only if the form was confirmed without a name.
    if (system_operator && operator_name.isEmpty())
        operator_name = QStringLiteral("system");

    QString line = write_datetime(datetime_to_double(QDateTime::currentDateTime()), true);
    line += QLatin1Char(' ');
    line += system_operator ? QLatin1Char('*') : QLatin1Char(' ');
    line += operator_name.leftJustified(12, QLatin1Char(' '));
    line += QStringLiteral(" ver ");
    // Padded with zeros to four digits: version 7 gives 0007.
    line += QStringLiteral("%1").arg(report_file_version, 4, 10, QLatin1Char('0'));
    line += QStringLiteral(" [");
    line += computer_name();
    line += QStringLiteral("]  ");
    line += change_notes;
    return line;
}

} // namespace morv
