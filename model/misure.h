#pragma once
// Measures: the model holds positions and sizes in centimetres; this is the one place that
// turns them into screen and printer pixels, with the one rounding rule.

#include <QString>

#include <memory>

class QPaintDevice;

namespace morv {

class PrinterPort;

// Rounds to the nearest integer; values at or within 0.0001 of one half go away from zero.
long long misure_round(double x);

class Tmisure {
public:
    Tmisure() = default;

    double labels_gap_x = 0;
    double labels_gap_y = 0;
    bool show_griglia = true;
    bool print_bordo = false;
    int lab_per_row = 1;
    int lab_per_page = 1;
    bool pagina_intera = true;
    int printer_paper_height = 0; // hundredths of a cm
    int printer_paper_width = 0;
    int printer_dpi_x = 0;
    int printer_dpi_y = 0;
    double screen_ppi_x = 0;
    double screen_ppi_y = 0;
    double zoom = 1;

    // Labels 1 x 1, no gaps, screen unknown, default flags; then the printer (errors
    // ignored) and, with a device, the screen at zoom 1.
    void reset(const QPaintDevice* device, const QString& printer_name);
    void set_screen(const QPaintDevice& device, double zoom);
    // The same from known logical densities (the screen's, or 96 offscreen).
    void set_screen_density(double ppi_x, double ppi_y, double zoom);
    // Selects the printer on the process-wide printer port first, unless it is selected.
    void read_printer(const QString& printer_name);
    // The densities and paper of the printer a port has selected.
    void read_printer(PrinterPort& port);
    // Copies densities, label counts, gaps and flags; zoom and paper sizes stay.
    void assign(const Tmisure& other);
    void single_label(bool flag);

    double get_labels_gap_x() const { return labels_gap_x; }
    double get_labels_gap_y() const { return labels_gap_y; }
    void set_labels_gap_x(double cm) { labels_gap_x = cm; }
    void set_labels_gap_y(double cm) { labels_gap_y = cm; }

    // Between this instance's screen and printer densities (global zoom applies).
    int screen_to_printer_x(double pixels) const;
    int screen_to_printer_y(double pixels) const;
    int printer_to_screen_x(double pixels) const;
    int printer_to_screen_y(double pixels) const;
};

// The process-wide measures; created on first use.
Tmisure& misure();

int cm_to_screen_x(double cm);
int cm_to_screen_y(double cm);
int cm_to_printer_x(double cm);
int cm_to_printer_y(double cm);
double screen_x_to_cm(double pixels);
double screen_y_to_cm(double pixels);
double printer_y_to_cm(double pixels);

// True when a printer was installed at start-up; with show_message set and none installed,
// says "Nessuna stampante installata nel sistema".
bool printers_installed(bool show_message);
// Counts the installed printers now (start-up calls it once; tests call it again).
void count_installed_printers();

// Character mode, with the report's characters and lines per inch.
double textmode_line_height_cm(int lpi);
double textmode_screen_char_width(int cpi);
int textmode_screen_char_width_rounded(int cpi);
int textmode_printer_char_width(int cpi);
int videopixel2colonne(double pixels, int cpi);
int printpixel2colonne(int pixels, int cpi);
int text_only_video_font_ppi(double value);

} // namespace morv
