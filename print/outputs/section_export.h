#pragma once
// The print window's export ("F2 Salva la stampa su file"): the data of the main or the
// detail section of the logical page shown, to a dBASE table, or to CSV or XLSX beside it.

#include "table_writers.h"

#include <QString>

#include <vector>

namespace morv {

class Tglobale;
class cl_logical_page;
class cl_sezione;

// One answer of the export question: a section and the format its data goes to.
struct section_export_choice {
    int section = 1;
    export_format format = export_format::dbf;
    QString caption;
};

// The answers for a logical page: its main and detail section when marked exportable and
// given an export SQL or a query, as their names plus " (principale)" or " (dettaglio)"
// (a dBASE table), then the same sections to CSV and to XLSX.
std::vector<section_export_choice> section_export_choices(const cl_logical_page& page);

// The file a section's export writes: its export file name with the variables expanded,
// or the report's data folder and "export.dbf"; CSV and XLSX take their own extension.
QString section_export_file(const Tglobale& g, cl_sezione& section, export_format format);

struct section_export_args {
    int section = 1;
    export_format format = export_format::dbf;
    QString file; // empty: section_export_file
    bool ask_overwrite = true;
    bool show_completion = true;
    table_writer_options options;
    QString written; // out: the file written
    qint64 rows = 0; // out
};

// Exports the expanded SQL of a section of the current logical page (its export SQL, else
// its query) on the report's database without a transaction; true when the file was
// written (failures are shown).
bool export_section(const Tglobale& g, section_export_args& args);

// F2 of the print window on logical page n: "Non vi sono dati exportabili", or the
// question "Vuoi esportare i dati su file .DBF ?" titled "Esportazione dati" and the export
// of the answer chosen; false when nothing was exported.
bool export_from_print_window(const Tglobale& g, int logical_page);

} // namespace morv
