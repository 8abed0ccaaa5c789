/*
 * Holds the one shared set of dialog callbacks, created empty on first use.
 */
#include "designer_dialogs.h"

namespace morv {

designer_dialogs& installed_designer_dialogs() {
    static designer_dialogs dialogs;
    return dialogs;
}

} // namespace morv
