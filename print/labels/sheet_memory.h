#pragma once
// Where a label sheet was left between runs of a program: the labels already printed on
// the sheet in the printer, per report path and printer, in the settings store. A run
// that does not say where to start goes on from there, so a partly used sheet is filled
// first.

#include <QString>

namespace morv {

// The labels on the sheet left by the last run of this report on this printer (0 = a
// new sheet).
int remembered_sheet_position(const QString& report_path, const QString& printer);
// Raises morv::Error when the store cannot be written.
void remember_sheet_position(const QString& report_path, const QString& printer, int queued);

} // namespace morv
