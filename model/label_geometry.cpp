/*
 * Works out how large a full sheet of labels is and compares it with what the printer can print.
 * Both sizes come from the logical page, its current profile and the shared label measures. When
 * the sheet is too large the user decides whether to go on, and the answer becomes the result of
 * the check.
 */
#include "label_geometry.h"

#include "device_scale.h"
#include "jobs.h"
#include "misure.h"
#include "platform/printer_port.h"
#include "support/error_messages.h"
#include "support/interaction.h"

namespace morv {

// Rounding comes first, so 20.96 turns into "21.0" and then "21", while 20.94 stays "20.9".
QString one_decimal(double value) {
    QString s = QString::number(value, 'f', 1);
    if (s.endsWith(QLatin1String(".0")))
        s.chop(2);
    return s;
}

// Each label counts with one gap, the last included: 3 labels of 6 cm with gaps of 0.5 cm and a
// margin of 1 cm give 6.5 * 3 + 1 = 20.5.
double label_sheet_width_cm(int p) {
    const cl_logical_page& page = logical_page(p);
    return (misure().labels_gap_x + page.page_width) * misure().lab_per_row +
           page.current_profile().margin_left;
}

double label_sheet_height_cm(int p) {
    const cl_logical_page& page = logical_page(p);
    return (misure().labels_gap_y + page.page_height()) * misure().lab_per_page +
           page.current_profile().margin_top;
}

bool check_label_sheet(int p) {
    return check_label_sheet(p, printer_port());
}

bool check_label_sheet(int p, PrinterPort& port) {
    const cl_logical_page& page = logical_page(p);
    QSize printable = port.printable_page_px();
    int printable_w = printable.width(), printable_h = printable.height();
    int dpi_x = port.dpi_x(), dpi_y = port.dpi_y();
    swap_if_landscape(printable_w, printable_h, page);
    // The resolutions are exchanged along with the sizes, so that each length is still converted
    // with the dpi of its own axis in the message.
    swap_if_landscape(dpi_x, dpi_y, page);

    const double needed_w = label_sheet_width_cm(p);
    const double needed_h = label_sheet_height_cm(p);
    // A one per cent allowance: printers round their printable area.
    const bool too_wide = cm_to_printer_x(needed_w) > printable_w * 1.01;
    // With 1000 printable pixels, a sheet of up to 1010 passes without a question.
    const bool too_tall = cm_to_printer_y(needed_h) > printable_h * 1.01;
    if (!too_wide && !too_tall)
        return true;

    // A resolution of zero gives 0.0 cm in the text instead of a division by zero.
    auto printer_cm = [](int px, int dpi) {
        return dpi > 0 ? device_scale{double(dpi), double(dpi)}.x_to_cm(px) : 0.0;
    };
    QString text;
    if (too_wide)
        text += QStringLiteral("La pagina fisica di stampa (larga ") +
                one_decimal(printer_cm(printable_w, dpi_x)) +
                QStringLiteral(" cm) è più stretta della stampa che si vuole eseguire (") +
                one_decimal(needed_w) + QStringLiteral(" cm).") + QStringLiteral("\r\n\r\n");
    if (too_tall)
        text += QStringLiteral("La pagina fisica di stampa (alta ") +
                one_decimal(printer_cm(printable_h, dpi_y)) +
                QStringLiteral(" cm) è più corta della stampa che si vuole eseguire (") +
                one_decimal(needed_h) + QStringLiteral(" cm).") + QStringLiteral("\r\n\r\n");
    text += QStringLiteral("Vuoi proseguire ugualmente?");
    // "No" and "Cancel" have the same effect: the advice below is shown and the check fails.
    if (show_message(text, job_caption(), mb::yes_no_cancel | mb::icon_question) == answer::yes)
        return true;
    show_message(
        QStringLiteral("Correggi le caratteristiche dell'etichetta in stampa, oppure modifica le "
                       "caratteristiche della stampante (sul pannello di controllo)"),
        job_caption(), mb::icon_error);
    return false;
}

} // namespace morv
