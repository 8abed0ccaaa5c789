#pragma once
// The device-mode record: the printer settings a document is printed with. A value of
// ours with the fields the engine reads; the field mask says which fields the record
// states. Filled from the destination's defaults and written back as job options.

namespace morv {

namespace dm {
// Field-mask bits, numerically those of the classic record.
inline constexpr unsigned orientation = 0x0001;
inline constexpr unsigned paper_size = 0x0002;
inline constexpr unsigned paper_length = 0x0004;
inline constexpr unsigned paper_width = 0x0008;
inline constexpr unsigned copies = 0x0100;
inline constexpr unsigned default_source = 0x0200;
inline constexpr unsigned print_quality = 0x0400;
inline constexpr unsigned duplex = 0x1000;
inline constexpr unsigned y_resolution = 0x2000;
inline constexpr unsigned collate = 0x8000;

inline constexpr int portrait = 1;
inline constexpr int landscape = 2;

inline constexpr int simplex = 1;
inline constexpr int duplex_long_edge = 2;
inline constexpr int duplex_short_edge = 3;

// The paper code of a size that has no code of its own.
inline constexpr int paper_user = 256;
} // namespace dm

struct DeviceMode {
    unsigned fields = 0;
    int orientation = dm::portrait;
    int paper_size = 0;   // paper code
    int paper_length = 0; // tenths of a millimetre
    int paper_width = 0;
    int copies = 1;
    int default_source = 0; // bin number: 1.. in the destination's order, 0 = its own default
    int print_quality = 0;  // horizontal dots per inch
    int y_resolution = 0;   // vertical dots per inch
    int duplex = dm::simplex;
    bool collate = false;

    bool has(unsigned field) const { return (fields & field) != 0; }
    friend bool operator==(const DeviceMode&, const DeviceMode&) = default;
};

} // namespace morv
