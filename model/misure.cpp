/*
 * Holds the printer and screen densities in one process-wide object and uses them to convert
 * between centimetres, pixels and text columns. reset or set_screen_density fills the screen side,
 * and read_printer copies the printer side from the printer port. The text-mode helpers derive
 * character widths and column counts from the same densities and give 0 when the pitch is not
 * positive. Whether printers exist is counted once and then remembered.
 */
#include "misure.h"

#include "device_scale.h"

#include "platform/printer_port.h"
#include "support/error_messages.h"
#include "support/interaction.h"
#include "support/units.h"

#include <QPaintDevice>

#include <cfenv>
#include <cmath>

namespace morv {

namespace {
bool g_printers_installed = false;
// Tells a count that found no printer apart from no count yet.
bool g_printers_counted = false;
} // namespace

// A value near a half is first pushed away from zero by a fifth of its fraction, which settles
// halves blurred by floating-point error. 2.49995 becomes 2.59994 and gives 3; -2.5 becomes -2.6,
// whose floor is -3 with rest 0.4, and gives -3.
long long misure_round(double x) {
    double whole = 0;
    const double frac = std::modf(x, &whole);
    if (std::fabs(std::fabs(frac) - 0.5) < 0.0001)
        x += frac / 5;
    // Ties to even, whatever rounding mode the process runs with; x - floor(x) is exact,
    // so this is what nearbyint gives to nearest, without switching the mode per call.
    const double below = std::floor(x);
    const double rest = x - below;
    double r = below;
    if (rest > 0.5 || (rest == 0.5 && std::fmod(below, 2.0) != 0))
        r = below + 1;
    return static_cast<long long>(r);
}

// With a null device the screen densities stay 0 and zoom keeps its value. The printer check is
// silent here, so without printers the old printer densities remain and no message appears.
void Tmisure::reset(const QPaintDevice* device, const QString& printer_name) {
    lab_per_row = 1;
    lab_per_page = 1;
    labels_gap_x = 0;
    labels_gap_y = 0;
    screen_ppi_x = 0;
    screen_ppi_y = 0;
    show_griglia = true;
    print_bordo = false;
    pagina_intera = true;
    if (printers_installed(false)) {
        try {
            read_printer(printer_name);
        } catch (const Error&) {
            // A printer that cannot be read leaves the densities as they were; the print
            // that needs it reports the printer's failure when it selects it.
        }
    }
    if (device)
        set_screen(*device, 1);
}

void Tmisure::set_screen(const QPaintDevice& device, double new_zoom) {
    set_screen_density(device.logicalDpiX(), device.logicalDpiY(), new_zoom);
}

// The densities are stored with the zoom included: 96 ppi at zoom 2 is kept as 192.
void Tmisure::set_screen_density(double ppi_x, double ppi_y, double new_zoom) {
    zoom = new_zoom;
    screen_ppi_x = new_zoom * ppi_x;
    screen_ppi_y = new_zoom * ppi_y;
}

void Tmisure::read_printer(const QString& printer_name) {
    PrinterPort& port = printer_port();
    // An empty name means whichever printer the port has selected. The name is compared with both
    // names the port reports, so a selected printer is not selected again.
    if (!printer_name.isEmpty() && printer_name != port.device_name() &&
        printer_name != port.printer_name())
        port.select_printer(printer_name);
    read_printer(port);
}

void Tmisure::read_printer(PrinterPort& port) {
    printer_dpi_x = port.dpi_x();
    printer_dpi_y = port.dpi_y();
    const QSize page = port.physical_page_px();
    // Without positive densities the paper keeps its earlier measures. The result is in
    // hundredths: 29.7 cm is stored as 2970.
    if (printer_dpi_x > 0 && printer_dpi_y > 0) {
        const device_scale printer{double(printer_dpi_x), double(printer_dpi_y)};
        printer_paper_width = int(misure_round(printer.x_to_cm(page.width()) * 100));
        printer_paper_height = int(misure_round(printer.y_to_cm(page.height()) * 100));
    }
}

void Tmisure::assign(const Tmisure& other) {
    printer_dpi_x = other.printer_dpi_x;
    printer_dpi_y = other.printer_dpi_y;
    screen_ppi_x = other.screen_ppi_x;
    screen_ppi_y = other.screen_ppi_y;
    lab_per_row = other.lab_per_row;
    lab_per_page = other.lab_per_page;
    labels_gap_x = other.labels_gap_x;
    labels_gap_y = other.labels_gap_y;
    show_griglia = other.show_griglia;
    print_bordo = other.print_bordo;
    pagina_intera = other.pagina_intera;
}

// With false nothing changes; earlier label counts are not brought back.
void Tmisure::single_label(bool flag) {
    if (flag) {
        lab_per_row = 1;
        lab_per_page = 1;
    }
}

int Tmisure::screen_to_printer_x(double pixels) const {
    // screen_ppi_x contains the zoom, so multiplying by the global zoom cancels it, provided both
    // come from the same zoom. With 96 ppi, zoom 2 and 600 dpi, 192 pixels give 192 / 192 * 600 *
    // 2 = 1200 dots. The screen density is the divisor and must be set first.
    return int(misure_round(pixels / screen_ppi_x * printer_dpi_x * misure().zoom));
}
int Tmisure::screen_to_printer_y(double pixels) const {
    return int(misure_round(pixels / screen_ppi_y * printer_dpi_y * misure().zoom));
}
int Tmisure::printer_to_screen_x(double pixels) const {
    // The way back: 1200 / 600 * 192 / 2 = 192 pixels. Here the printer density is the divisor.
    return int(misure_round(pixels / printer_dpi_x * screen_ppi_x / misure().zoom));
}
int Tmisure::printer_to_screen_y(double pixels) const {
    return int(misure_round(pixels / printer_dpi_y * screen_ppi_y / misure().zoom));
}

Tmisure& misure() {
    static Tmisure instance;
    return instance;
}

// clang-format off
int cm_to_screen_x(double cm) { return screen_scale().x(cm); }
int cm_to_screen_y(double cm) { return screen_scale().y(cm); }
int cm_to_printer_x(double cm) { return printer_scale().x(cm); }
int cm_to_printer_y(double cm) { return printer_scale().y(cm); }
double screen_x_to_cm(double pixels) { return screen_scale().x_to_cm(pixels); }
double screen_y_to_cm(double pixels) { return screen_scale().y_to_cm(pixels); }
double printer_y_to_cm(double pixels) { return printer_scale().y_to_cm(pixels); }
// clang-format on

void count_installed_printers() {
    g_printers_installed = !printer_port().printers().isEmpty();
    g_printers_counted = true;
}

bool printers_installed(bool show) {
    // Counted on first need and then kept, so a printer added later is not seen until
    // count_installed_printers runs again.
    if (!g_printers_counted)
        count_installed_printers();
    if (!g_printers_installed && show)
        show_message(QStringLiteral("Nessuna stampante installata nel sistema"), QString(),
                     mb::icon_error);
    return g_printers_installed;
}

double textmode_line_height_cm(int lpi) {
    return lpi > 0 ? cm_per_inch / lpi : 0;
}

double textmode_screen_char_width(int cpi) {
    // Left unrounded, with the zoom included: 10 characters per inch at 96 ppi are 9.6 pixels.
    return cpi > 0 ? misure().screen_ppi_x / cpi : 0;
}

int textmode_screen_char_width_rounded(int cpi) {
    return int(misure_round(textmode_screen_char_width(cpi)));
}

int textmode_printer_char_width(int cpi) {
    if (cpi <= 0 || misure().printer_dpi_x <= 0)
        return 0;
    // Character width over dot width, both in centimetres: 10 characters per inch at 600 dpi give
    // 60 dots.
    return int(misure_round((cm_per_inch / cpi) / (cm_per_inch / misure().printer_dpi_x)));
}

int videopixel2colonne(double pixels, int cpi) {
    const double w = textmode_screen_char_width(cpi);
    // Dividing by the unrounded width keeps long lines from drifting: 97 pixels at 9.6 are 10
    // columns, where a width rounded to 10 would give 9. A partly filled column is dropped.
    return w > 0 ? int(std::trunc(pixels / w)) : 0;
}

int printpixel2colonne(int pixels, int cpi) {
    const int w = textmode_printer_char_width(cpi);
    return w > 0 ? pixels / w : 0;
}

int text_only_video_font_ppi(double value) {
    return int(misure_round(value));
}

} // namespace morv
