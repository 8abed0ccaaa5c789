#pragma once
// The windows of a label run, asked through the interaction seam: the label run window
// "Stampa", the label preview "MORVANE - wysiwyg" and the print count dialog. print_ui
// installs them; a host without windows answers none.

#include "support/interaction.h"

namespace morv {

class Tglobale;

// The label run window for the loaded report.
struct label_run_request : window_request {
    explicit label_run_request(Tglobale& global) : g(global) {}
    Tglobale& g;
    // In/out: the installation's count of printed labels.
    int printed = 0;
};

// The label preview: logical page 1 as one label, with the objects' current values.
struct label_preview_request : window_request {};

// "n° di copie": a positive whole number.
struct print_count_request : window_request {
    int count = 0; // out
};

// Opens the label preview; false when no window answers.
bool show_label_preview();
// The number of labels asked with the print count dialog; 0 when cancelled (or no window).
int ask_print_count();

} // namespace morv
