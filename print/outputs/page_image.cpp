/*
 * Draws a physical page of a print run into an image, encodes it and saves it. The percentage acts
 * through the global zoom in the measures, which is set for the length of one drawing and then
 * returned to 1. Drawing and encoding raise errors, and save_page_image turns those into a message
 * and false.
 */
#include "page_image.h"

#include "print/print_context.h"
#include "print/print_run.h"

#include "model/device_scale.h"
#include "model/jobs.h"
#include "model/logical_page.h"
#include "model/misure.h"
#include "objects/print_units.h"
#include "support/error_messages.h"
#include "support/errors.h"
#include "support/file_save.h"
#include "support/interaction.h"

#include <QBuffer>
#include <QImageWriter>
#include <QPainter>

namespace morv {

namespace {

constexpr double points_per_inch = 72;

// The zoom goes back to 1 whatever the drawing does.
class image_zoom_scope {
public:
    // The destructor sets 1 and not the earlier zoom, so these scopes must not be nested.
    explicit image_zoom_scope(double zoom) { misure().zoom = zoom; }
    ~image_zoom_scope() { misure().zoom = 1; }
    image_zoom_scope(const image_zoom_scope&) = delete;
    image_zoom_scope& operator=(const image_zoom_scope&) = delete;
};

} // namespace

// On a 96 ppi design scale, 100 % gives 72 / 96 = 0.75 and 50 % gives 0.375.
double image_zoom(int percent) {
    if (percent == 0)
        return 1;
    return points_per_inch / design_ppi_x() * percent / 100.0;
}

QImage page_image(report_print_run& run, int physical, int percent) {
    const int logical = run.logical_page_of(physical);
    // Logical page 0 means the physical page does not exist; this is raised before the zoom is
    // touched.
    if (logical == 0)
        throw Error(QStringLiteral("Pagina inesistente: ") + QString::number(physical));
    // The percentage reaches the drawing only through this zoom, so the scope opens before
    // preview_scale() is read and lasts until the page is drawn.
    const image_zoom_scope scope(image_zoom(percent));
    const cl_logical_page& page = run.context().job.page(logical);
    const device_scale shown = preview_scale();
    // At least one pixel each way, because a QImage of zero size is null and cannot be painted on.
    QImage image(std::max(1, shown.x(page.page_width)), std::max(1, shown.y(page.page_height())),
                 QImage::Format_RGB32);
    image.setDotsPerMeterX(shown.dots_per_metre_x());
    image.setDotsPerMeterY(shown.dots_per_metre_y());
    // A new QImage holds undefined pixels, so the background has to be filled before drawing.
    image.fill(Qt::white);
    QPainter painter(&image);
    run.draw(physical, preview_sink(painter));
    return image;
}

QByteArray encode_page_image(const QImage& image, const QString& file, int quality) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    const bool bitmap = file.toUpper().contains(QLatin1String(".BMP"));
    QImageWriter writer(&buffer, bitmap ? "bmp" : "jpeg");
    // Out-of-range qualities are brought to the nearest limit: 0 becomes 1 and 150 becomes 100.
    // BMP output ignores the setting.
    if (!bitmap)
        writer.setQuality(std::clamp(quality, 1, 100));
    if (!writer.write(image))
        throw Error(QStringLiteral("Impossibile convertire l'immagine: ") + writer.errorString());
    return bytes;
}

bool save_page_image(report_print_run& run, int physical, const QString& file, int percent,
                     int quality) {
    try {
        // The image is fully encoded before save_file is called, so a failed drawing or encoding
        // leaves an existing file as it was.
        save_file(file, encode_page_image(page_image(run, physical, percent), file, quality));
        return true;
    } catch (const Error&) {
        show_message(
            compose_error_text(QStringLiteral("Errore durante il salvataggio di\r\n") + file),
            job_caption(), mb::icon_error);
        return false;
    }
}

} // namespace morv
