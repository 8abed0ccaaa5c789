#pragma once
// Copy, cut, paste and duplicate of objects through the clipboard record: the line
// "*MORVANE*" followed by the objects' records exactly as the report file holds them.
// Plain text on the system clipboard, so that another running designer can paste it.

#include <QByteArray>
#include <QString>

namespace morv {

inline const QString clipboard_record_mark = QStringLiteral("*MORVANE*");

// The record text of the object at a list position of the current page, or of the
// selected objects in list order (position 0); empty when there is nothing to copy.
QByteArray clipboard_record(int position);

// Puts the record on the clipboard; with nothing to copy it only beeps. A failure shows
// "Errore durante la copia degli oggetti". False when nothing was copied.
bool copy_objects(int position);
// Copies the object at a list position, then deletes it.
bool cut_object(int position);
// Adds the clipboard's objects to the current section of the current page, renamed where
// their names are taken, and selects them. Beeps (and changes nothing) when the clipboard
// holds no record or the record cannot be read. Returns the number of objects pasted.
int paste_objects();
// The same from a record text of our own.
int paste_record(const QByteArray& record);
// Copies of the selected objects, a few pixels right and down, made through the record
// without touching the clipboard; the copies are selected.
int duplicate_selection();

} // namespace morv
