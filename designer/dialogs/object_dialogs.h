#pragma once
// The editing dialogs of objects, installed for the main window's commands.

namespace morv {

// Opens the editing dialog of the object at a list position of the current logical page;
// true when it was confirmed.
bool edit_object_at(int position);

// Installs the editing dialogs of text, image, frame and line objects for the main window.
void install_object_dialogs();

} // namespace morv
