#include "report_connection.h"

#include "data/report_database.h"
#include "data/query/sql_scripts.h"
#include "model/globale.h"
#include "support/errors.h"

namespace morv {

report_connection::report_connection(Tglobale& g) {
    apply_connection(g.login_prompt, g.db_alias_or_driver, g.db_use_alias, g.db_params);
    if (!open_report_database()) {
        // A report that names a database stops here: the data layer has shown why.
        // One without a database prints from the local one.
        if (!g.db_alias_or_driver.trimmed().isEmpty())
            abandon();
        return;
    }
    open_ = true;
}

report_connection::~report_connection() {
    try {
        close(false);
    } catch (...) {
        // A destructor must not throw while a failure unwinds; the transaction's own
        // failure has been shown by close.
    }
}

void report_connection::close(bool commit) {
    if (!open_)
        return;
    open_ = false;
    end_report_transaction(commit);
    close_report_database();
}

} // namespace morv
