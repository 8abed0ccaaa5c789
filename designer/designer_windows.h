#pragma once
// The windows the designer installs for the report file operations: the open and save
// file dialogs (the question about logical-page files keeps its own default).

namespace morv {

void install_designer_windows();

} // namespace morv
