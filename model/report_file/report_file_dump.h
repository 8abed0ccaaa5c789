#pragma once
// The whole model as JSON, in a stable key order, so that two versions of a report can be
// compared line by line: settings, label geometry, save history, remarks, page
// descriptors, and each page in use with its profiles, sections and objects.

#include <QByteArray>
#include <QFont>
#include <QJsonObject>

namespace morv {

class Tglobale;

// Whether the dump shows the report's secrets (passwords of its connection) or "***".
enum class dump_secrets { masked, shown };

QJsonObject dump_report(const Tglobale& g, dump_secrets secrets = dump_secrets::masked);
// Indented JSON text.
QByteArray dump_report_json(const Tglobale& g, dump_secrets secrets = dump_secrets::masked);

// A logical-page file read into logical page 1: the file's version and the page with its
// description, profiles, sections and objects.
QJsonObject dump_page_file(const Tglobale& g, int version,
                           dump_secrets secrets = dump_secrets::masked);
QByteArray dump_page_file_json(const Tglobale& g, int version,
                               dump_secrets secrets = dump_secrets::masked);

// A font as the dump shows it.
QJsonObject dump_font(const QFont& font, int colour);

} // namespace morv
