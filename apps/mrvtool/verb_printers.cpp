// mrvtool printers [--json]: the printer list as the printer layer sees it.

#include "tool_text.h"
#include "verbs.h"

#include "print/printer_inventory.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace morv::tool {

namespace {

// Hundredths of a millimetre to millimetres with one decimal: the first division gives tenths,
// which are rounded, and the second gives millimetres. 21590 becomes 2159 and then 215.9; 8345
// becomes 834.5, rounds to 835 and gives 83.5.
double mm(int hundredths) {
    return std::round(hundredths / 10.0) / 10.0;
}

QString resolution_text(const SpoolerResolution& r) {
    return QStringLiteral("%1x%2dpi").arg(r.x).arg(r.y);
}

// An unavailable printer still gets every key here, with whatever lists its description holds, so
// a script finds the same shape in each entry. QJsonObject sorts its keys, so the order written
// below does not reach the output.
QJsonObject to_json(const PrinterDescription& d) {
    QJsonArray media;
    for (const SpoolerMedia& m : d.media)
        media.append(QJsonObject{{QStringLiteral("name"), m.name},
                                 {QStringLiteral("width_mm"), mm(m.width)},
                                 {QStringLiteral("length_mm"), mm(m.length)}});
    QJsonArray resolutions;
    for (const SpoolerResolution& r : d.resolutions)
        resolutions.append(resolution_text(r));
    return QJsonObject{{QStringLiteral("name"), d.name},
                       {QStringLiteral("device"), d.device},
                       {QStringLiteral("default"), d.is_default},
                       {QStringLiteral("available"), d.available},
                       {QStringLiteral("media"), media},
                       {QStringLiteral("resolutions"), resolutions},
                       {QStringLiteral("trays"), QJsonArray::fromStringList(d.trays)}};
}

void write_text(const PrinterDescription& d, QTextStream& out) {
    // Both prefixes are two columns wide, which keeps the names aligned.
    out << (d.is_default ? "* " : "  ") << d.name;
    // The device is shown only when it adds something to the name.
    if (d.device != d.name)
        out << " (" << d.device << ")";
    if (d.is_default)
        out << "  " << tool_text::tr("[predefinita]");
    out << '\n';
    // The text form stops here, without paper, resolution or tray lines; the JSON form has no such
    // cut.
    if (!d.available) {
        out << "      " << tool_text::tr("non disponibile") << '\n';
        return;
    }
    QStringList media;
    for (const SpoolerMedia& m : d.media)
        media << QStringLiteral("%1 (%2 x %3 mm)").arg(m.name).arg(mm(m.width)).arg(mm(m.length));
    QStringList resolutions;
    for (const SpoolerResolution& r : d.resolutions)
        resolutions << resolution_text(r);
    out << "      " << tool_text::tr("carta: %1").arg(media.join(QStringLiteral(", "))) << '\n';
    out << "      " << tool_text::tr("risoluzioni: %1").arg(resolutions.join(QStringLiteral(", ")))
        << '\n';
    out << "      " << tool_text::tr("cassetti: %1").arg(d.trays.join(QStringLiteral(", ")))
        << '\n';
}

} // namespace

int printers_verb(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    cli::command_line line = verb_command_line("printers");
    line.add_option({QStringLiteral("json")}, tool_text::tr("in JSON"));
    if (const auto status = line.parse(arguments, out, err))
        return *status;
    if (!line.positional().isEmpty())
        return line.wrong(err, tool_text::tr("argomento inatteso: %1").arg(line.positional()[0]));
    const bool json = line.is_set(QStringLiteral("json"));
    const QList<PrinterDescription> printers = describe_printers();
    // JSON goes out as one document, so the entries are gathered first. With no printers it is an
    // object with an empty list, not the sentence of the text form, and the status is 0 in both.
    if (json) {
        QJsonArray list;
        for (const PrinterDescription& d : printers)
            list.append(to_json(d));
        out << QJsonDocument(QJsonObject{{QStringLiteral("printers"), list}})
                   .toJson(QJsonDocument::Indented);
        return 0;
    }
    if (printers.isEmpty())
        out << "Nessuna stampante installata nel sistema\n";
    for (const PrinterDescription& d : printers)
        write_text(d, out);
    return 0;
}

} // namespace morv::tool
