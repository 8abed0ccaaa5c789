/*
 * Gives a print profile its name and the Italian texts for its device modes; a mode other than 1
 * or 2 gets the caption "Nessuna" and an empty note.
 */
#include "print_profile.h"

namespace morv {

// Goes through set_name so that the name is stored in lower case.
cl_print_profile::cl_print_profile(const QString& name) { set_name(name); }

QString cl_print_profile::device_mode_caption(int mode) {
    switch (mode) {
    case 1: return QStringLiteral("Sulla stampante indicata");
    case 2: return QStringLiteral("Sempre (se possibile)");
    default: return QStringLiteral("Nessuna");
    }
}

QString cl_print_profile::device_mode_note(int mode) {
    switch (mode) {
    case 1:
        return QStringLiteral("NB: le impostazioni inserite troveranno applicazione solamente quando sarà "
                              "utilizzata la stampante indicata");
    case 2:
        return QStringLiteral("NB: le impostazioni inserite saranno applicate sempre (ove possibile) a "
                              "prescindere dalla stampante utilizzata");
    default: return QString();
    }
}

} // namespace morv
