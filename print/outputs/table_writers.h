#pragma once
// The files an export writes, one row at a time: a dBASE III+ table, CSV (RFC 4180,
// UTF-8, a header row) and an Excel workbook (XLSX). Each writes into a file it is given
// (the save routine's temporary file) and raises on any failure.

#include "data/field_type.h"

#include <QString>
#include <QVariantList>

#include <memory>
#include <vector>

namespace morv {

enum class export_format { dbf, csv, xlsx };

// By the file's extension (any case): ".csv", ".xlsx"; anything else is a dBASE table.
export_format export_format_of(const QString& file);

// One column of an export: its name in the file, its type and its size (characters for
// texts, 0 when unknown; digits after the point for numbers).
struct export_column {
    QString name;
    field_type type = field_type::string;
    int size = 0;
    int precision = 0;
};

class table_writer {
public:
    virtual ~table_writer() = default;
    // Values in column order: null, QString, integers, doubles, QDate, QTime, QDateTime.
    virtual void append(const QVariantList& values) = 0;
    // Ends the file; nothing of it may be trusted when this has not returned.
    virtual void finish() = 0;
};

struct table_writer_options {
    // The CSV field separator (one character).
    QChar csv_separator = QLatin1Char(',');
};

// A writer for the format into file, for these columns (names already as the format takes
// them: see export_column_names).
std::unique_ptr<table_writer> make_table_writer(export_format format, const QString& file,
                                                const std::vector<export_column>& columns,
                                                const table_writer_options& options = {});

// The columns' names as the format takes them: dBASE names (upper case, 10 characters,
// unique); CSV and XLSX keep the query's names.
void export_column_names(export_format format, std::vector<export_column>& columns);

} // namespace morv
