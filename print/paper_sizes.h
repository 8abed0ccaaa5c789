#pragma once
// The fixed table of paper codes: each code's width and height, and the way a code is
// turned into a size for the printer cache (with its trace lines).

#include "device_mode.h"

#include <optional>

namespace morv {

struct PaperSize {
    int width = 0; // tenths of a millimetre
    int height = 0;
    friend bool operator==(const PaperSize&, const PaperSize&) = default;
};

// The size of a paper code, or nothing for a code the table does not know.
std::optional<PaperSize> paper_code_size(int code);

// The code whose size is nearest to width x height within a millimetre (the lowest code
// among equals), 0 when none is.
int paper_code_for_size(int width, int height);

// When the record states a paper code: its width and height, with the trace
// "width/height = W/H mm" (under "print_functions.SetInches()" for the sizes the table gives
// in inches, "print_functions.SetMM()" for millimetres), and true. An unknown code leaves
// width and height as they are, traces "unknown paperSize (N)" under
// "print_functions.get_paper_size()" and gives false; so does a record without the code.
bool get_paper_size(const DeviceMode& mode, int& width, int& height);

} // namespace morv
