#pragma once
// What a printer driver does for the printer layer, done over what the spooler says of a
// destination: the record of its current settings, the completion of a record a caller
// hands in, the page the device prints on, and the job options that carry a record.

#include "device_mode.h"

#include "platform/spooler_types.h"

#include <optional>

namespace morv {

// The page of a device for one record, in the orientation the record asks for.
struct DeviceGeometry {
    int dpi_x = 300;
    int dpi_y = 300;
    bool landscape = false;
    // Physical sheet and printable area in device pixels.
    int physical_width = 0;
    int physical_height = 0;
    int printable_width = 0;
    int printable_height = 0;
    int offset_x = 0; // printable area's top-left corner on the sheet
    int offset_y = 0;
    // The portrait sheet and its unprintable margins, hundredths of a millimetre.
    int sheet_width = 0;
    int sheet_length = 0;
    int margin_left = 0;
    int margin_top = 0;
    int margin_right = 0;
    int margin_bottom = 0;
    // The destination's media for the sheet; empty for a custom size.
    QString media;
};

// The record's duplex value of a CUPS "sides" choice.
int duplex_of(const QString& sides);

// The destination's current settings as a record that states every field it supports.
DeviceMode driver_defaults(const DestinationInfo& info);

// The printer's current settings (base, a record this driver completed before; else the
// destination's defaults) with the fields the given record states; nothing when the record
// asks for what no printer can do (an orientation other than portrait or landscape, fewer
// than one copy). A size given as paper length and width wins over the paper code, which
// then becomes the code of that size (or the user-size code).
std::optional<DeviceMode> driver_complete(const DestinationInfo& info, const DeviceMode& given,
                                          const DeviceMode* base = nullptr);

// The page a record prints on (the destination's defaults without a record).
DeviceGeometry device_geometry(const DestinationInfo& info, const std::optional<DeviceMode>& mode);

// The job options for a record on its destination.
JobOptions driver_job_options(const DestinationInfo& info, const std::optional<DeviceMode>& mode);

// The bin names of a destination, 24 characters at most, in its order (bin n is entry n-1).
QStringList driver_bin_names(const DestinationInfo& info);

} // namespace morv
