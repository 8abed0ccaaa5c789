/*
 * Asks once whether report files should open with the designer, with one registry key as the mark
 * that the question was put, and turns a failed registration into a message and a false result.
 */
#include "file_association.h"

#include "platform/settings_store.h"
#include "platform/shell.h"
#include "support/error_messages.h"
#include "support/interaction.h"
#include "support/product.h"

namespace morv {

namespace {

const QString program_key = QStringLiteral("software/morvane");

} // namespace

bool register_file_association() {
    try {
        register_mrv_association();
        return true;
    } catch (const Error&) {
        show_error(QStringLiteral("Errore durante l'impostazione del collegamento con Explorer"),
                   product_name(), error_flags);
        return false;
    }
}

void ensure_file_association() {
    if (registry_key_exists(program_key))
        return;
    const int reply = show_message_no_beep(
        QStringLiteral("Vuoi che i documenti di MORVANE (file .MRV) si aprano con MORVANE "
                       "quando li apri dal desktop?"),
        product_name(), mb::yes_no | mb::icon_question);
    if (reply == answer::yes)
        register_file_association();
    try {
        // Created after either answer, so a No is remembered too and a failed registration is not
        // tried again at the next start.
        create_registry_key(program_key);
    } catch (const Error&) {
        // Without a writable settings store the question comes again next time.
    }
}

} // namespace morv
