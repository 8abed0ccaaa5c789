// mrvtool printers [--json]: the printer list as the printer layer sees it.

#include "verbs.h"

#include "print/printer_inventory.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>

namespace morv::tool {

namespace {

double mm(int hundredths) {
    return std::round(hundredths / 10.0) / 10.0;
}

QString resolution_text(const SpoolerResolution& r) {
    return QStringLiteral("%1x%2dpi").arg(r.x).arg(r.y);
}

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
    out << (d.is_default ? "* " : "  ") << d.name;
    if (d.device != d.name)
        out << " (" << d.device << ")";
    if (d.is_default)
        out << "  [predefinita]";
    out << '\n';
    if (!d.available) {
        out << "      non disponibile\n";
        return;
    }
    QStringList media;
    for (const SpoolerMedia& m : d.media)
        media << QStringLiteral("%1 (%2 x %3 mm)").arg(m.name).arg(mm(m.width)).arg(mm(m.length));
    QStringList resolutions;
    for (const SpoolerResolution& r : d.resolutions)
        resolutions << resolution_text(r);
    out << "      carta: " << media.join(QStringLiteral(", ")) << '\n';
    out << "      risoluzioni: " << resolutions.join(QStringLiteral(", ")) << '\n';
    out << "      cassetti: " << d.trays.join(QStringLiteral(", ")) << '\n';
}

} // namespace

int printers_verb(const QStringList& arguments, QTextStream& out, QTextStream& err) {
    bool json = false;
    for (const QString& a : arguments) {
        if (a == QLatin1String("--json")) {
            json = true;
        } else {
            err << "mrvtool printers: argomento sconosciuto: " << a << '\n';
            return 2;
        }
    }
    const QList<PrinterDescription> printers = describe_printers();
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
