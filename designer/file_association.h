#pragma once
// Report files (".MRV") and the desktop: the association is registered once per user, at
// the first start, after asking.

namespace morv {

// Registers the association; on failure says "Errore durante l'impostazione del
// collegamento con Explorer" and returns false.
bool register_file_association();

// At start-up: unless the settings store's key "software/morvane" exists, asks whether
// report files should open with the designer and registers them on Yes; then creates the
// key, so that the question comes once. A failure to register is ignored here.
void ensure_file_association();

} // namespace morv
