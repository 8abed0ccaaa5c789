/*
 * Turns what a destination offers, together with a device-mode record, into page measures and job
 * options. A record comes from driver_defaults, or from driver_complete, which lays a partial
 * request over a base record. device_geometry then settles the sheet, margins and pixels, and
 * driver_job_options calls it again so that the job names the same media the page is drawn for.
 * Records hold paper sizes in tenths of a millimetre, while media and geometry use hundredths,
 * hence the factors of ten.
 */
#include "printer_driver.h"

#include "paper_sizes.h"

#include "model/misure.h"
#include "support/units.h"

#include <cstdlib>

namespace morv {

namespace {

constexpr double hmm_per_inch = cm_per_inch * 1000; // hundredths of a millimetre
constexpr int fallback_dpi = 300;
constexpr int bin_name_length = 24;

// A width of 21000 at 300 dpi gives 21000 / 2540 * 300 = 2480.3, so 2480 pixels.
int to_px(int hmm, int dpi) {
    return int(misure_round(double(hmm) / hmm_per_inch * dpi));
}

// A destination's media for a portrait sheet of width x length (hundredths of a
// millimetre): the same size within a millimetre, else the same size turned; -1 when none.
int find_media(const DestinationInfo& info, int width, int length, bool& turned) {
    constexpr int tolerance = 100;
    // The whole list is tried upright before any entry is tried turned, so an upright match wins
    // even when it stands later. Within a pass the first entry inside the tolerance is taken, not
    // the closest.
    for (int pass = 0; pass < 2; ++pass) {
        turned = pass == 1;
        const int w = turned ? length : width;
        const int l = turned ? width : length;
        for (int i = 0; i < info.media.size(); ++i)
            if (std::abs(info.media[i].width - w) <= tolerance &&
                std::abs(info.media[i].length - l) <= tolerance)
                return i;
    }
    turned = false;
    return -1;
}

SpoolerMedia default_media(const DestinationInfo& info) {
    // An index outside the list, such as -1, falls through to the A4 sheet with no margins.
    if (info.default_media >= 0 && info.default_media < info.media.size())
        return info.media[info.default_media];
    // A destination that lists no media: A4.
    return SpoolerMedia{QString(), 21000, 29700, 0, 0, 0, 0};
}

// The sheet a record asks for, in hundredths of a millimetre.
std::pair<int, int> requested_sheet(const DestinationInfo& info, const DeviceMode& mode) {
    // Starts from the default sheet, lets a known paper code replace both sides, then lets each
    // stated positive side replace its own. A record with just a length of 1500 on an A4 default
    // gives 21000 by 15000.
    const SpoolerMedia fallback = default_media(info);
    int width = fallback.width;
    int length = fallback.length;
    if (mode.has(dm::paper_size))
        if (const auto size = paper_code_size(mode.paper_size)) {
            width = size->width * 10;
            length = size->height * 10;
        }
    if (mode.has(dm::paper_width) && mode.paper_width > 0)
        width = mode.paper_width * 10;
    if (mode.has(dm::paper_length) && mode.paper_length > 0)
        length = mode.paper_length * 10;
    return {width, length};
}

// The media a record prints on, with the sheet size the page is drawn at.
SpoolerMedia resolve_media(const DestinationInfo& info, const DeviceMode& mode, bool& custom) {
    const auto [width, length] = requested_sheet(info, mode);
    custom = false;
    bool turned = false;
    const int found = find_media(info, width, length, turned);
    if (found >= 0) {
        // An upright match keeps the destination's listed size, which may differ from the request
        // by up to a millimetre.
        SpoolerMedia media = info.media[found];
        if (turned) {
            // A sheet fed turned: drawn at the size asked for, on the media that holds it.
            media.width = width;
            media.length = length;
        }
        return media;
    }
    // A size of the report's own (no paper code names it) is printed as it is: a named
    // paper the destination lacks comes from its default paper, as drivers do.
    const bool own_size = !(mode.has(dm::paper_size) && paper_code_size(mode.paper_size));
    // Without one of these three conditions the default paper is used: a request for A3 by its
    // code, on a printer that lists A4 alone and takes no custom media, prints on A4.
    if (info.custom_media || info.media.isEmpty() || own_size) {
        SpoolerMedia media = default_media(info);
        // The default media lends its margins but not its name; the empty name makes
        // driver_job_options send the measures instead.
        media.name.clear();
        media.width = width;
        media.length = length;
        custom = true;
        return media;
    }
    return default_media(info);
}

SpoolerResolution nearest_resolution(const DestinationInfo& info, SpoolerResolution wanted) {
    // With no list to choose from, the wanted density stands as it is.
    if (info.resolutions.isEmpty())
        return wanted;
    SpoolerResolution best = info.resolutions.first();
    int best_distance = -1;
    for (const SpoolerResolution& r : info.resolutions) {
        // The distance adds both directions: for 400 by 400, an entry of 300 by 300 is 200 away
        // and one of 600 by 600 is 400 away, so the first wins. On a tie the earlier entry stays.
        const int distance = std::abs(r.x - wanted.x) + std::abs(r.y - wanted.y);
        if (best_distance < 0 || distance < best_distance) {
            best = r;
            best_distance = distance;
        }
    }
    return best;
}

QString sides_of(int duplex) {
    switch (duplex) {
    case dm::duplex_long_edge:
        return QStringLiteral("two-sided-long-edge");
    case dm::duplex_short_edge:
        return QStringLiteral("two-sided-short-edge");
    // Any other value prints on one side.
    default:
        return QStringLiteral("one-sided");
    }
}

bool has_duplex(const DestinationInfo& info) {
    // A single listed entry leaves no choice, so it does not count as duplex.
    return info.sides.size() > 1;
}

} // namespace

int duplex_of(const QString& sides) {
    if (sides == QLatin1String("two-sided-long-edge"))
        return dm::duplex_long_edge;
    if (sides == QLatin1String("two-sided-short-edge"))
        return dm::duplex_short_edge;
    return dm::simplex;
}

DeviceMode driver_defaults(const DestinationInfo& info) {
    DeviceMode mode;
    mode.fields = dm::orientation | dm::paper_size;
    mode.orientation = info.default_landscape ? dm::landscape : dm::portrait;
    const SpoolerMedia media = default_media(info);
    const int width = int(misure_round(media.width / 10.0));
    const int length = int(misure_round(media.length / 10.0));
    mode.paper_size = paper_code_for_size(width, length);
    // No paper code fits the default sheet, so the record carries its measures as well; without
    // their field bits requested_sheet would ignore them.
    if (mode.paper_size == 0) {
        mode.paper_size = dm::paper_user;
        mode.fields |= dm::paper_length | dm::paper_width;
        mode.paper_width = width;
        mode.paper_length = length;
    }
    if (info.copies)
        mode.fields |= dm::copies;
    if (info.collate)
        mode.fields |= dm::collate;
    if (!info.trays.isEmpty()) {
        mode.fields |= dm::default_source;
        // Bins are numbered from 1 in tray order, and 0 means that no default tray is known.
        mode.default_source = info.default_tray >= 0 ? info.default_tray + 1 : 0;
    }
    if (!info.resolutions.isEmpty()) {
        mode.fields |= dm::print_quality | dm::y_resolution;
        // A negative default index takes the first resolution.
        const SpoolerResolution r = info.resolutions.value(qMax(0, info.default_resolution));
        mode.print_quality = r.x;
        mode.y_resolution = r.y;
    }
    if (has_duplex(info)) {
        mode.fields |= dm::duplex;
        mode.duplex = duplex_of(info.default_sides);
    }
    return mode;
}

// Merges the settings stated in the request over the base record, or over the defaults when the
// base is null. An unknown orientation or a copy count below 1 refuses the whole request; other
// unusable values are passed over and the base value stays.
std::optional<DeviceMode> driver_complete(const DestinationInfo& info, const DeviceMode& given,
                                          const DeviceMode* base) {
    if (given.has(dm::orientation) && given.orientation != dm::portrait &&
        given.orientation != dm::landscape)
        return std::nullopt;
    if (given.has(dm::copies) && given.copies < 1)
        return std::nullopt;

    DeviceMode mode = base ? *base : driver_defaults(info);
    if (given.has(dm::orientation))
        mode.orientation = given.orientation;

    const bool sized = (given.has(dm::paper_length) && given.paper_length > 0) ||
                       (given.has(dm::paper_width) && given.paper_width > 0);
    if (given.has(dm::paper_size) || sized) {
        // Measures left from the base must go when new paper is chosen, because requested_sheet
        // lets them override the paper code: an old length of 1500 would otherwise cut a newly
        // chosen A4.
        mode.fields &= ~(dm::paper_length | dm::paper_width);
        mode.paper_length = 0;
        mode.paper_width = 0;
        if (given.has(dm::paper_size))
            mode.paper_size = given.paper_size;
    }
    if (sized) {
        // Works from the request, not the merged record, so a side left unstated comes from the
        // request's own paper code or the default sheet and never from the base's paper.
        const auto [width, length] = requested_sheet(info, given);
        mode.fields |= dm::paper_size | dm::paper_length | dm::paper_width;
        mode.paper_width = width / 10;
        mode.paper_length = length / 10;
        // Measures that match a known paper get its code too, and the measures stay in the record
        // beside it.
        const int code = paper_code_for_size(mode.paper_width, mode.paper_length);
        mode.paper_size = code ? code : dm::paper_user;
    }

    if (given.has(dm::copies)) {
        // The count is kept even when the destination makes no copies, but the field bit is not
        // added, and driver_job_options then sends 1.
        mode.copies = given.copies;
        if (info.copies)
            mode.fields |= dm::copies;
    }
    if (given.has(dm::collate))
        mode.collate = given.collate;
    // An unknown bin keeps the destination's own default, as drivers do.
    if (given.has(dm::default_source) && given.default_source >= 0 &&
        given.default_source <= info.trays.size())
        mode.default_source = given.default_source;
    if (given.has(dm::y_resolution) || given.print_quality > 0) {
        // A direction the request leaves at zero or below is taken from the merged record. If that
        // has no vertical value either, the horizontal one serves for both, so 600 alone becomes
        // 600 by 600 before the nearest offered pair is chosen.
        SpoolerResolution wanted{given.print_quality > 0 ? given.print_quality : mode.print_quality,
                                 given.y_resolution > 0 ? given.y_resolution : mode.y_resolution};
        if (wanted.y <= 0)
            wanted.y = wanted.x;
        const SpoolerResolution r = nearest_resolution(info, wanted);
        mode.fields |= dm::print_quality | dm::y_resolution;
        mode.print_quality = r.x;
        mode.y_resolution = r.y;
    }
    // The range test relies on the duplex constants running from simplex up to the short-edge
    // value.
    if (given.has(dm::duplex) && has_duplex(info) && given.duplex >= dm::simplex &&
        given.duplex <= dm::duplex_short_edge)
        mode.duplex = given.duplex;
    return mode;
}

DeviceGeometry device_geometry(const DestinationInfo& info,
                               const std::optional<DeviceMode>& given) {
    const DeviceMode mode = given ? *given : driver_defaults(info);
    DeviceGeometry g;
    SpoolerResolution dpi{mode.print_quality, mode.y_resolution};
    // One missing direction discards both, so a stated value is not paired with one from another
    // source; the destination's default pair is used, or 300 by 300 when it lists none.
    if (dpi.x <= 0 || dpi.y <= 0)
        dpi = info.resolutions.isEmpty() ? SpoolerResolution{fallback_dpi, fallback_dpi}
                                         : info.resolutions.value(qMax(0, info.default_resolution));
    g.dpi_x = dpi.x;
    g.dpi_y = dpi.y;
    g.landscape = mode.orientation == dm::landscape;

    bool custom = false;
    const SpoolerMedia media = resolve_media(info, mode, custom);
    g.media = custom ? QString() : media.name;
    // These stay the portrait measures even in landscape: the PDF page layout receives the
    // orientation separately and turns the sheet itself.
    g.sheet_width = media.width;
    g.sheet_length = media.length;
    // The margins turn with the sheet: what was the portrait left edge is at the bottom.
    if (g.landscape) {
        g.margin_left = media.top;
        g.margin_top = media.left;
        g.margin_right = media.bottom;
        g.margin_bottom = media.right;
    } else {
        g.margin_left = media.left;
        g.margin_top = media.top;
        g.margin_right = media.right;
        g.margin_bottom = media.bottom;
    }
    // Pixel measures follow the page as it is read: A4 in landscape at 300 dpi is 3508 across and
    // 2480 down.
    const int across = g.landscape ? media.length : media.width;
    const int down = g.landscape ? media.width : media.length;
    g.physical_width = to_px(across, g.dpi_x);
    g.physical_height = to_px(down, g.dpi_y);
    g.offset_x = to_px(g.margin_left, g.dpi_x);
    g.offset_y = to_px(g.margin_top, g.dpi_y);
    // Margins are subtracted before the conversion, so the result is rounded once: 21000 less 423
    // on both sides is 20154, or 2380 pixels at 300 dpi.
    g.printable_width = to_px(across - g.margin_left - g.margin_right, g.dpi_x);
    g.printable_height = to_px(down - g.margin_top - g.margin_bottom, g.dpi_y);
    return g;
}

JobOptions driver_job_options(const DestinationInfo& info, const std::optional<DeviceMode>& given) {
    const DeviceMode mode = given ? *given : driver_defaults(info);
    // BeginDoc derives its geometry from the same destination and record, which keeps the job's
    // media and the drawn page in step.
    const DeviceGeometry g = device_geometry(info, mode);
    JobOptions options;
    options.media = g.media;
    if (g.media.isEmpty()) {
        options.custom_width = g.sheet_width;
        options.custom_length = g.sheet_length;
    }
    // Bin 2 picks trays[1]; 0 or a number past the list leaves the tray options unset.
    if (mode.default_source >= 1 && mode.default_source <= info.trays.size()) {
        const SpoolerTray& tray = info.trays[mode.default_source - 1];
        options.tray_option = tray.option;
        options.tray_value = tray.value;
    }
    options.landscape = g.landscape;
    options.copies = info.copies ? qMax(1, mode.copies) : 1;
    options.collate = info.copies && mode.collate;
    // A destination that lists no resolutions gets no resolution option, though the page is still
    // drawn at the density in the geometry.
    if (!info.resolutions.isEmpty())
        options.resolution = {g.dpi_x, g.dpi_y};
    if (has_duplex(info))
        options.sides = sides_of(mode.duplex);
    return options;
}

QStringList driver_bin_names(const DestinationInfo& info) {
    QStringList names;
    // Tray order is kept, so the name at index i belongs to bin number i + 1 in a record; skipping
    // or sorting entries would select the wrong tray.
    for (const SpoolerTray& tray : info.trays)
        names << tray.name.left(bin_name_length);
    return names;
}

} // namespace morv
