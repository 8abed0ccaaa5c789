#pragma once
// The whole model as JSON, in a stable key order, so that two versions of a report can be
// compared line by line: settings, label geometry, save history, remarks, page
// descriptors, and each page in use with its profiles, sections and objects.

#include <QByteArray>
#include <QFont>
#include <QJsonObject>

namespace morv {

class Tglobale;

QJsonObject dump_report(const Tglobale& g);
// Indented JSON text.
QByteArray dump_report_json(const Tglobale& g);

// A font as the dump shows it.
QJsonObject dump_font(const QFont& font, int colour);

} // namespace morv
