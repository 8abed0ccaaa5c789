#pragma once
// What a print destination offers and what a job asks of it, in the spooler's own terms
// (sizes in hundredths of a millimetre, as CUPS reports them).

#include <QList>
#include <QString>
#include <QStringList>

namespace morv {

struct SpoolerMedia {
    QString name;   // PWG keyword, e.g. "iso_a4_210x297mm"
    int width = 0;  // portrait width, hundredths of a millimetre
    int length = 0; // portrait length
    // Unprintable margins of the portrait sheet.
    int left = 0;
    int bottom = 0;
    int right = 0;
    int top = 0;
};

struct SpoolerTray {
    QString name;   // as the driver names it, e.g. "Cassetto superiore"
    QString option; // the job option that selects it: "InputSlot" or "media-source"
    QString value;  // its value for that option, e.g. "Tray1"
};

struct SpoolerResolution {
    int x = 0; // dots per inch
    int y = 0;
    friend bool operator==(const SpoolerResolution&, const SpoolerResolution&) = default;
};

struct DestinationInfo {
    QString name;
    QList<SpoolerMedia> media;
    int default_media = -1; // index into media
    bool custom_media = false;
    QList<SpoolerResolution> resolutions;
    int default_resolution = -1;
    QList<SpoolerTray> trays; // in the order the destination lists them
    int default_tray = -1;
    bool orientation = true;
    bool default_landscape = false;
    bool copies = false;
    bool collate = false;
    QStringList sides; // "one-sided", "two-sided-long-edge", "two-sided-short-edge"
    QString default_sides;
};

struct JobOptions {
    QString media;        // a keyword of DestinationInfo::media, or empty
    int custom_width = 0; // hundredths of a millimetre, used when media is empty
    int custom_length = 0;
    QString tray_option; // empty: the destination's own default tray
    QString tray_value;
    bool landscape = false;
    int copies = 1;
    bool collate = false;
    SpoolerResolution resolution; // 0 x 0: the destination's default
    QString sides;
    // Where a destination that writes files puts the document (empty: its own default).
    QString output_folder;
};

} // namespace morv
