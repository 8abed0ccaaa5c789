/*
 * Turns paper codes into widths and heights in tenths of a millimetre and back again, from one
 * constant table whose entries stay in the unit they are given in. Both directions go through
 * find_code, which maps a quarter-turned code onto its upright entry and reports the turn, so that
 * the table needs no entries for turned sheets. The reverse search has no table of its own: it
 * asks the forward one for code after code and compares the sizes. get_paper_size serves a
 * device-mode record and adds the trace lines.
 */
#include "paper_sizes.h"

#include "model/misure.h"
#include "support/debug_log.h"
#include "support/units.h"

#include <array>
#include <cstdlib>

namespace morv {

namespace {

enum class Unit { inch, mm };

// Width and height are in the entry's own unit until to_tenth_mm converts them; the unit also
// chooses the caption of the trace in get_paper_size.
struct PaperCode {
    int code;
    Unit unit;
    double width;
    double height;
};

// clang-format off
constexpr std::array paper_codes{
    PaperCode{1, Unit::inch, 8.5, 11},      PaperCode{2, Unit::inch, 8.5, 11},
    PaperCode{3, Unit::inch, 11, 17},       PaperCode{4, Unit::inch, 17, 11},
    PaperCode{5, Unit::inch, 8.5, 14},      PaperCode{6, Unit::inch, 5.5, 8.5},
    PaperCode{7, Unit::inch, 7.25, 10.5},   PaperCode{8, Unit::mm, 297, 420},
    PaperCode{9, Unit::mm, 210, 297},       PaperCode{10, Unit::mm, 210, 297},
    PaperCode{11, Unit::mm, 148, 210},      PaperCode{12, Unit::mm, 250, 354},
    PaperCode{13, Unit::mm, 182, 257},      PaperCode{14, Unit::inch, 8.5, 13},
    PaperCode{15, Unit::mm, 215, 275},      PaperCode{16, Unit::inch, 10, 14},
    PaperCode{17, Unit::inch, 11, 17},      PaperCode{18, Unit::inch, 8.5, 11},
    PaperCode{19, Unit::inch, 3.875, 8.875}, PaperCode{20, Unit::inch, 4.125, 9.5},
    PaperCode{21, Unit::inch, 4.5, 10.375}, PaperCode{22, Unit::inch, 4.75, 11},
    PaperCode{23, Unit::inch, 5, 11.5},     PaperCode{24, Unit::inch, 17, 22},
    PaperCode{25, Unit::inch, 22, 34},      PaperCode{26, Unit::inch, 34, 44},
    PaperCode{27, Unit::mm, 110, 220},      PaperCode{28, Unit::mm, 162, 229},
    PaperCode{29, Unit::mm, 324, 458},      PaperCode{30, Unit::mm, 229, 324},
    PaperCode{31, Unit::mm, 114, 162},      PaperCode{32, Unit::mm, 114, 229},
    PaperCode{33, Unit::mm, 250, 353},      PaperCode{34, Unit::mm, 176, 250},
    PaperCode{35, Unit::mm, 176, 125},      PaperCode{36, Unit::mm, 110, 230},
    PaperCode{37, Unit::inch, 3.875, 7.5},  PaperCode{38, Unit::inch, 3.625, 6.5},
    PaperCode{39, Unit::inch, 14.875, 11},  PaperCode{40, Unit::inch, 8.5, 12},
    PaperCode{41, Unit::inch, 8, 13},       PaperCode{69, Unit::mm, 200, 148},
    PaperCode{70, Unit::mm, 105, 148},      PaperCode{75, Unit::inch, 11, 8.5},
    PaperCode{76, Unit::mm, 420, 297},      PaperCode{77, Unit::mm, 297, 210},
    PaperCode{78, Unit::mm, 210, 148},      PaperCode{79, Unit::mm, 364, 257},
    PaperCode{80, Unit::mm, 257, 182},      PaperCode{81, Unit::mm, 148, 100},
    PaperCode{82, Unit::mm, 148, 200},      PaperCode{83, Unit::mm, 148, 105},
    PaperCode{88, Unit::mm, 128, 182},      PaperCode{89, Unit::mm, 182, 128},
    PaperCode{90, Unit::inch, 12, 11},      PaperCode{93, Unit::mm, 146, 215},
    PaperCode{94, Unit::mm, 97, 151},       PaperCode{95, Unit::mm, 97, 151},
    PaperCode{96, Unit::mm, 102, 165},      PaperCode{97, Unit::mm, 102, 176},
    PaperCode{98, Unit::mm, 125, 176},      PaperCode{99, Unit::mm, 110, 208},
    PaperCode{100, Unit::mm, 110, 220},     PaperCode{101, Unit::mm, 120, 230},
    PaperCode{102, Unit::mm, 160, 230},     PaperCode{103, Unit::mm, 120, 309},
    PaperCode{104, Unit::mm, 229, 324},     PaperCode{105, Unit::mm, 324, 458},
};
// clang-format on

// Codes 106 to 118 are 93 to 105 turned by a quarter.
constexpr int first_rotated = 106;
constexpr int last_rotated = 118;
// The difference is 13, so code 106 looks up entry 93 and code 118 entry 105.
constexpr int rotation_offset = first_rotated - 93;

// A linear search that writes rotated in every case, found or not. For a turned code the entry
// returned is still the upright one, so the caller has to swap the sides. A code in a gap of the
// table, such as 42, gives null.
const PaperCode* find_code(int code, bool& rotated) {
    rotated = code >= first_rotated && code <= last_rotated;
    const int wanted = rotated ? code - rotation_offset : code;
    for (const PaperCode& entry : paper_codes)
        if (entry.code == wanted)
            return &entry;
    return nullptr;
}

// Inches go through centimetres and are rounded: 8.5 inches are 21.59 cm, which gives 2159.
int to_tenth_mm(const PaperCode& entry, double value) {
    if (entry.unit == Unit::inch)
        return int(misure_round(value * cm_per_inch * 100));
    // No rounding is needed here, because the millimetre entries are whole numbers.
    return int(value * 10);
}

} // namespace

std::optional<PaperSize> paper_code_size(int code) {
    bool rotated = false;
    const PaperCode* entry = find_code(code, rotated);
    if (!entry)
        return std::nullopt;
    PaperSize size{to_tenth_mm(*entry, entry->width), to_tenth_mm(*entry, entry->height)};
    // Code 106 takes entry 93, 1460 x 2150, and becomes 2150 x 1460.
    if (rotated)
        std::swap(size.width, size.height);
    return size;
}

// 2100 x 2970 fits codes 9 and 10 equally well and gives 9.
int paper_code_for_size(int width, int height) {
    constexpr int tolerance = 10; // one millimetre
    int best = 0;
    // One more than the largest sum two sides within the tolerance can reach, so the first size
    // that fits is taken.
    int best_distance = tolerance * 2 + 1;
    for (int code = 1; code <= last_rotated; ++code) {
        const auto size = paper_code_size(code);
        if (!size)
            continue;
        const int dw = std::abs(size->width - width);
        const int dh = std::abs(size->height - height);
        // Each side has to fit by itself: a side that is 11 off is refused even when the other one
        // is exact.
        if (dw > tolerance || dh > tolerance)
            continue;
        // The strict comparison keeps the earlier code when a later one is just as near.
        if (dw + dh < best_distance) {
            best = code;
            best_distance = dw + dh;
        }
    }
    return best;
}

bool get_paper_size(const DeviceMode& mode, int& width, int& height) {
    if (!mode.has(dm::paper_size))
        return false;
    bool rotated = false;
    const PaperCode* entry = find_code(mode.paper_size, rotated);
    if (!entry) {
        trace(QStringLiteral("unknown paperSize (%1)").arg(mode.paper_size),
              QStringLiteral("print_functions.get_paper_size()"));
        return false;
    }
    // The dereference holds because find_code has just found this code, and an unknown code is the
    // one case without a size.
    const PaperSize size = *paper_code_size(mode.paper_size);
    width = size.width;
    height = size.height;
    trace(QStringLiteral("width/height = %1/%2 mm").arg(width).arg(height),
          entry->unit == Unit::inch ? QStringLiteral("print_functions.SetInches()")
                                    : QStringLiteral("print_functions.SetMM()"));
    return true;
}

} // namespace morv
