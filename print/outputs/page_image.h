#pragma once
// Physical pages as image files: the logical page drawn by the page renderer onto an
// image at the zoom of the image percentage, in preview mode, saved as BMP or JPEG.

#include <QImage>
#include <QString>

namespace morv {

class report_print_run;

// The measures' zoom for images at a percentage: 100 % draws 72 pixels per inch (whatever
// the screen's density), 0 draws at the screen's size (zoom 1).
double image_zoom(int percent);

// Physical page n as a 32-bit image of its logical page's size at the percentage's zoom,
// drawn as the preview draws it; the measures' zoom is 1 again afterwards.
QImage page_image(report_print_run& run, int physical, int percent);

// The image bytes: BMP when the upper-cased file name contains ".BMP", else JPEG at the
// quality (1..100). An error when the image cannot be encoded.
QByteArray encode_page_image(const QImage& image, const QString& file, int quality);

// Writes physical page n to file through the one save routine (an old file is replaced
// whole or kept as it was). A failure shows "Errore durante il salvataggio di" and the
// file name on the next line, with the reason, and gives false.
bool save_page_image(report_print_run& run, int physical, const QString& file, int percent,
                     int quality);

} // namespace morv
