/*
 * Holds the process-wide services that formulas use but higher layers provide. Each sits in a
 * function-local static, created on first use and empty until something is installed. Installing a
 * port hands the previous one back to the caller, who can restore it later.
 */
#include "formula_context.h"

#include "model/globale.h"
#include "support/errors.h"

namespace morv {

namespace {

print_status_source& status_source() {
    static print_status_source source;
    return source;
}

std::unique_ptr<stored_procedure_port>& procedure_port() {
    static std::unique_ptr<stored_procedure_port> port;
    return port;
}

std::unique_ptr<formula_data_port>& data_port() {
    static std::unique_ptr<formula_data_port> port;
    return port;
}

} // namespace

QString report_file_name() {
    const Tglobale* g = globale_if_any();
    return g ? g->file_name : QString();
}

void set_print_status_source(print_status_source source) {
    status_source() = std::move(source);
}

print_status current_print_status() {
    // Calling an empty std::function throws, so it is tested first.
    return status_source() ? status_source()() : print_status::none;
}

std::unique_ptr<stored_procedure_port>
set_stored_procedure_port(std::unique_ptr<stored_procedure_port> port) {
    // After the swap the parameter holds the previous port, and returning it passes on its
    // ownership.
    std::swap(port, procedure_port());
    return port;
}

stored_procedure_port* installed_stored_procedure_port() {
    // Ownership stays here; the pointer is valid only while this port remains installed.
    return procedure_port().get();
}

std::unique_ptr<formula_data_port> set_formula_data_port(std::unique_ptr<formula_data_port> port) {
    std::swap(port, data_port());
    return port;
}

bool formula_data_available() {
    return data_port() != nullptr;
}

formula_data_port& formula_data() {
    if (!data_port())
        throw Error(QStringLiteral("Nessun accesso ai database disponibile per le formule"));
    return *data_port();
}

} // namespace morv
