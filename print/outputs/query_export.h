#pragma once
// Exporting a query to a file: a dBASE table (the system's own export), or CSV or XLSX
// beside it. The file is written under a temporary name beside its place and renamed
// into place only when complete, so that a failed or cancelled export leaves no part of a
// file and the previous file as it was.

#include "table_writers.h"

#include <QString>

#include <functional>

namespace morv {

class Database;
class Query;

struct query_export_args {
    Query* query = nullptr; // opened here when closed; closed again at the end
    // The progress label: "record " and the count every 12 records, the count and
    // " exportati" at the end.
    std::function<void(const QString&)> progress;
    bool ask_overwrite = true;
    bool use_transaction = false;
    Database* database = nullptr; // none: the dBASE level is checked first
    // Applied to every text value when given.
    std::function<QString(const QString&)> converter;
    bool show_completion = true;
    QString file_name;
    // The format of the file; dbf unless a caller says otherwise.
    export_format format = export_format::dbf;
    table_writer_options options;
    // The file written (full path), after the export.
    QString written;
    qint64 rows = 0;
};

// The name of the file an export writes: the file's own name lower-cased (its folders
// are kept: they are case-sensitive here), ".dbf" added to a dBASE table's name that has
// no extension, as a full path.
QString export_file_path(const QString& file_name, export_format format);

// The steps of the export, each with its question and messages; true when the file was
// written. A failure shows "Errore durante l'esportazione dei dati" captioned
// "Esportazione dati" and rolls the transaction back.
bool export_query(query_export_args& args);

} // namespace morv
