#pragma once
// The header of a report file: settings, label geometry, connection, scripts, save
// history and remarks, with the version rules for every line.

#include "model/report_file/report_file_context.h"

#include <QString>
#include <QStringList>

namespace morv {

class Tglobale;
struct report_settings;
class report_line_reader;
class report_line_writer;

// Header lines 1 to 38; history is the save history block's text lines, newest first.
void write_report_header(report_line_writer& out, const Tglobale& g, const QStringList& history);
// Header lines 3 to 38 of a file whose first two lines were read (ctx.version set).
void read_report_header(report_line_reader& in, report_read_context& ctx);

// The flags line (header line 23).
QString write_flags_line(const report_settings& s);
void read_flags_line(const QString& line, report_settings& s);

// The save history's character substitution; its own inverse.
QString scramble_history(const QString& text);
// The history as one text, scrambled, followed by three check digits.
QString write_history_block(const QStringList& history);
// The lines of a history block; the check digits are not compared.
QStringList read_history_block(const QString& block);

} // namespace morv
