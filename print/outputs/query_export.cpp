/*
 * Runs a query and writes its rows to a file through a table_writer. export_query opens the query,
 * picks the columns that can be exported, settles the overwrite question and then lets
 * save_file_from run a callback that creates the writer and feeds it row by row. The counters and
 * the path in query_export_args carry the outcome back to the caller. Ordinary failures after the
 * query is opened are shown and become false, while Abandon travels on to the caller after the
 * rollback.
 */
#include "query_export.h"

#include "print/progress/print_progress.h"

#include "data/database.h"
#include "data/engines/dbase_level.h"
#include "data/query/query.h"
#include "model/jobs.h"
#include "platform/shell.h"
#include "support/error_messages.h"
#include "support/errors.h"
#include "support/file_save.h"
#include "support/hourglass.h"
#include "support/interaction.h"

#include <QFileInfo>

namespace morv {

namespace {

const QString export_caption = QStringLiteral("Esportazione dati");
// Counts exported columns, not query columns: the ones describe_columns skips do not bring the
// question nearer.
constexpr int dbf_column_question_at = 132;
constexpr int progress_every = 12;

// False when the export must not run (the level was changed).
bool check_dbase_level() {
    try {
        const int level = dbase_table_level();
        if (level == dbase_level_written)
            return true;
        const QString text = QStringLiteral("La versione dei files DBF creati (ver. ") +
                             QString::number(level) + QStringLiteral(") ") +
                             QStringLiteral("è diversa da quella richiesta (ver. ") +
                             QString::number(dbase_level_written) + QStringLiteral(").") +
                             QStringLiteral("\r\n\r\nVuoi impostare il valore richiesto?");
        // Declining is no obstacle: the export goes on with the level as it is. Only a changed
        // level stops it, because the new value needs a restart to take effect.
        if (ui().message_box(text, QStringLiteral("Versione files DBF"),
                             mb::yes_no | mb::icon_question) != answer::yes)
            return true;
        set_dbase_table_level(dbase_level_written);
        show_message(QStringLiteral(
                         "Il programma dovrà essere riavviato per rendere effettive le modifiche"),
                     job_caption(), mb::icon_information);
        return false;
    } catch (const Error&) {
        // A level that cannot be read or set does not block the export either; the error is shown
        // and the answer is true.
        show_error(QStringLiteral("Errore durante la verifica/modifica delle impostazioni DBF"),
                   job_caption());
        return true;
    }
}

// Decides by the type's position: what stands before bytes is exported. The named cases are
// settled before that comparison, so auto_inc passes and unknown, boolean and bcd fail wherever
// they stand. A type added to the enumeration is in or out according to where it is placed.
bool exported_type(field_type t) {
    switch (t) {
    case field_type::unknown:
    case field_type::boolean:
    case field_type::bcd:
        return false;
    case field_type::auto_inc:
        return true;
    default:
        return position_of(t) < position_of(field_type::bytes);
    }
}

// Keeps the query position beside the column because skipped columns make the two numberings
// differ. With a text, a boolean and an integer column, the entries kept have positions 0 and 2.
struct described_column {
    export_column column;
    int position = 0; // in the query
};

// One column per exportable query column, in order; a dBASE table asks once whether to
// stop at the 132nd.
std::vector<described_column> describe_columns(const Query& query, export_format format) {
    std::vector<described_column> out;
    for (int i = 0; i < query.field_count(); ++i) {
        const Field& f = query.field(i);
        if (!exported_type(f.data_type()))
            continue;
        // True once at most, when 131 columns are kept and the next one is at hand. On yes that
        // column is added and the loop ends with 132; on no it is added below, and the following
        // test compares 133 with 132.
        if (format == export_format::dbf && int(out.size()) + 1 == dbf_column_question_at) {
            const QString text =
                QStringLiteral("La tabella che si vuole esportare comprende più di 132 campi.") +
                QStringLiteral("\r\n\r\nVuoi limitare l'esportazione ai primi 132 campi?");
            if (ui().message_box(text, job_caption(), mb::yes_no | mb::icon_question) ==
                answer::yes) {
                out.push_back({{f.display_label(), f.data_type(), f.size(), f.precision()}, i});
                break;
            }
        }
        out.push_back({{f.display_label(), f.data_type(), f.size(), f.precision()}, i});
    }
    // Thrown inside export_query's try block, so the user sees it as a failed export before any
    // file is touched.
    if (out.empty())
        throw Error(QStringLiteral("Nessuna colonna esportabile"));
    return out;
}

// The null test comes first, so the converter is never called for a null and the writers can tell
// a null from an empty text.
QVariant exported_value(const Field& f, const query_export_args& args) {
    if (f.is_null())
        return QVariant();
    if (is_text_type(f.data_type()) && args.converter)
        return args.converter(f.value().toString());
    return f.value();
}

void copy_rows(Query& query, const std::vector<described_column>& columns, table_writer& writer,
               query_export_args& args) {
    QVariantList row;
    row.reserve(qsizetype(columns.size()));
    for (; !query.eof(); query.next()) {
        // Looked at before each row, so cancelling takes effect between two rows and never in the
        // middle of one.
        if (print_cancel_requested())
            abandon();
        row.clear();
        for (const described_column& c : columns)
            row.append(exported_value(query.field(c.position), args));
        writer.append(row);
        ++args.rows;
        // With 30 records the label is set at 12 and at 24, and the closing message after the loop
        // gives 30.
        if (args.progress && args.rows % progress_every == 0)
            args.progress(QStringLiteral("record ") + QString::number(args.rows));
    }
    // Must follow the last row, and runs for an empty query too: writers report late write errors
    // here.
    writer.finish();
    if (args.progress)
        args.progress(QString::number(args.rows) + QStringLiteral(" exportati"));
}

void offer_to_open(const QString& file) {
    const QString text = QStringLiteral("ESPORTAZIONE FELICEMENTE COMPLETATA.") +
                         QStringLiteral("\r\n\r\nI dati sono sono stati esportati su\r\n") +
                         file.toUpper() + QStringLiteral("\r\n\r\nVuoi aprire il suddetto file?");
    if (ui().message_box(text, export_caption, mb::yes_no | mb::icon_question) == answer::yes)
        open_with_associated_program(file);
}

// The query goes back to its data source however the export ends.
struct closing_query {
    Query& query;
    ~closing_query() { query.close(); }
};

} // namespace

// As a dBASE table, "Archivio.Old\VENDITE" ends in "Archivio.Old/vendite.dbf". The extension is
// looked for in the last part only, so a dot in a folder name does not count. Without a slash the
// index is -1, the whole name is the file's own and the folder part is empty.
QString export_file_path(const QString& file_name, export_format format) {
    QString name = QString(file_name).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype slash = name.lastIndexOf(QLatin1Char('/'));
    QString own = name.mid(slash + 1).toLower();
    if (format == export_format::dbf && QFileInfo(own).suffix().isEmpty())
        own += QStringLiteral(".dbf");
    return QFileInfo(name.left(slash + 1) + own).absoluteFilePath();
}

bool export_query(query_export_args& args) {
    // Thrown outside the try block, so this one reaches the caller instead of being shown here.
    if (!args.query)
        throw Error(QStringLiteral("Nessuna query da esportare"));
    Query& query = *args.query;
    args.rows = 0;
    args.written.clear();
    if (!args.database && args.format == export_format::dbf && !check_dbase_level())
        return false;
    const WaitCursor hourglass;
    // Stands outside the try block, so the query is closed after the commit or the rollback, and
    // also when Abandon leaves the function. The early return above comes before it and leaves the
    // query alone.
    const closing_query closing{query};
    bool transaction = false;
    try {
        const QString file = export_file_path(args.file_name, args.format);
        query.open();
        std::vector<described_column> described = describe_columns(query, args.format);
        // Asked only after the query has opened and has columns to offer, so no one is asked about
        // a file that could not be written anyway. A refusal returns before the transaction starts
        // and leaves args.written empty.
        if (args.ask_overwrite && QFileInfo::exists(file) &&
            ui().message_box(file.toUpper() + QStringLiteral(" esiste già. Lo sovrascrivo?"),
                             job_caption(), mb::yes_no | mb::icon_question) != answer::yes)
            return false;
        std::vector<export_column> columns;
        for (const described_column& c : described)
            columns.push_back(c.column);
        // Renames only this copy of the columns; the rows are still read through the positions in
        // described.
        export_column_names(args.format, columns);
        if (args.use_transaction && args.database) {
            args.database->start_transaction();
            // Set after the start has succeeded, so a start that throws is not followed by a
            // rollback.
            transaction = true;
        }
        // The writer lives only inside the callback, so it is destroyed, and its file let go,
        // before save_file_from goes on with the temporary file.
        save_file_from(file, [&](const QString& temporary) {
            const std::unique_ptr<table_writer> writer =
                make_table_writer(args.format, temporary, columns, args.options);
            copy_rows(query, described, *writer, args);
        });
        args.written = file;
        if (args.show_completion)
            offer_to_open(file);
        if (transaction) {
            // Cleared before the commit, so a commit that throws reaches the handlers without a
            // rollback being tried after it.
            transaction = false;
            args.database->commit();
        }
        return true;
    } catch (const Abandon&) {
        // Has its own handler ahead of the general one: cancelling rolls back and is passed on
        // without an error message.
        if (transaction)
            args.database->rollback();
        throw;
    } catch (const std::exception&) {
        show_error(QStringLiteral("Errore durante l'esportazione dei dati"), export_caption);
        if (transaction) {
            try {
                args.database->rollback();
            } catch (const Error&) {
                // the export's own failure has been shown; the connection reports its own
            }
        }
        return false;
    }
}

} // namespace morv
