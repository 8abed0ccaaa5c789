#pragma once
// What every fuzz input runs in: Qt offscreen, job 1, the built-in printer, a global
// context with the object records installed, and an interaction that answers every
// question with its default and keeps nothing.

#include "model/globale.h"

#include <QByteArray>

namespace morv::fuzz {

// Once per process.
Tglobale& fuzz_globale();
// Reads one report file's bytes as the designer would, failures swallowed.
void read_report_bytes(const QByteArray& bytes);

} // namespace morv::fuzz
