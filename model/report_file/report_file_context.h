#pragma once
// What the parts of the report reader share while one file is read.

#include <QString>

namespace morv {

class Tglobale;

struct report_read_context {
    explicit report_read_context(Tglobale& global) : g(global) {}
    Tglobale& g;
    // The version of the file being read (of the logical-page file inside one).
    int version = 571;
    QString substitutions;
    // The report file, for finding logical-page files beside it.
    QString report_path;
    // The four leading numbers of header line 15: page width, height, left and top margin
    // of files older than version 525.
    double legacy_width = 0;
    double legacy_height = 0;
    double legacy_left = 0;
    double legacy_top = 0;
    // The logical page current when the report was saved (header line 22).
    int stored_page = 1;
};

// The newest layout this reader knows; every version above it reads as this one.
inline constexpr int current_file_version = 571;

// Shift held without Ctrl: read newer files as far as possible, skip unknown letters.
bool shift_forces_reading();

} // namespace morv
