/*
 * Writes rows of values as a dBASE table, a CSV text or an XLSX workbook behind the common
 * table_writer interface. A caller first passes the columns through export_column_names, then gets
 * a writer from make_table_writer, appends the rows in order and calls finish once. The writers
 * take their columns at construction and match values to them by index, so each row must follow
 * the same order. Write errors detected by the CSV and XLSX writers are thrown as Error, and
 * finish can still throw after every append has succeeded.
 */
#include "table_writers.h"

#include "data/engines/dbf_file.h"
#include "data/engines/dbf_writer.h"
#include "data/field.h"
#include "support/errors.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <xlsxwriter.h>

namespace morv {

namespace {

// The characters an Excel cell holds at most.
constexpr qsizetype max_cell_text = 32767;

// dBASE III+ has texts of at most 254 characters, numbers of at most 20 digits and dates;
// a time is kept as its text and a date-time as its date.
dbf_field dbf_field_of(const export_column& c) {
    dbf_field f;
    f.name = c.name;
    switch (c.type) {
    case field_type::smallint:
    case field_type::word:
        // Widths count the sign: -32768 takes 6 characters, and -2147483648 takes the 11 given to
        // integers below.
        f.type = 'N', f.length = 6;
        break;
    case field_type::integer:
    case field_type::auto_inc:
        f.type = 'N', f.length = 11;
        break;
    case field_type::floating:
        // A precision of 0 or less gives 6 decimals, 3 gives 3 and 18 is cut to 15.
        f.type = 'N', f.length = 20, f.decimals = c.precision > 0 ? std::min(c.precision, 15) : 6;
        break;
    case field_type::currency:
        f.type = 'N', f.length = 20, f.decimals = 4;
        break;
    case field_type::date:
    case field_type::date_time:
        f.type = 'D', f.length = 8;
        break;
    case field_type::time:
        f.type = 'C', f.length = 8;
        break;
    default:
        // A size of 40 is kept, 300 is cut to 254, and an unknown size of 0 takes the full 254.
        f.type = 'C', f.length = c.size > 0 ? std::min(c.size, 254) : 254;
        break;
    }
    return f;
}

// Passes rows on to dbf_writer and changes only the times, whose fields are texts of 8 characters.
class dbf_table_writer final : public table_writer {
public:
    dbf_table_writer(const QString& file, const std::vector<export_column>& columns)
        : writer_(file, fields_of(columns)), columns_(columns) {}

    void append(const QVariantList& values) override {
        QVariantList row = values;
        // Works on a copy of the row. Nulls stay null instead of becoming the text of an invalid
        // time, and "hh:mm:ss" fills exactly the 8 characters declared in dbf_field_of.
        for (qsizetype i = 0; i < row.size() && i < qsizetype(columns_.size()); ++i)
            if (columns_[size_t(i)].type == field_type::time && !row[i].isNull())
                row[i] = row[i].toTime().toString(QStringLiteral("hh:mm:ss"));
        writer_.append(row);
    }
    void finish() override { writer_.finish(); }

private:
    static std::vector<dbf_field> fields_of(const std::vector<export_column>& columns) {
        std::vector<dbf_field> fields;
        for (const export_column& c : columns)
            fields.push_back(dbf_field_of(c));
        return fields;
    }

    // Declared before columns_ and so initialised before it; that is why the constructor builds
    // the fields from its parameter and not from the member.
    dbf_writer writer_;
    std::vector<export_column> columns_;
};

// RFC 4180: a field holding the separator, a quote or a line break is quoted, its quotes
// doubled; records end with CR LF.
class csv_table_writer final : public table_writer {
public:
    csv_table_writer(const QString& file, const std::vector<export_column>& columns,
                     QChar separator)
        : file_(file), columns_(columns), separator_(separator) {
        // The file is opened and the line of names written at construction, so a path that cannot
        // be written fails before any row is read.
        if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
            failed();
        QStringList names;
        for (const export_column& c : columns)
            names << c.name;
        write_line(names);
    }

    void append(const QVariantList& values) override {
        QStringList fields;
        // Walks the columns and not the values: a short row is filled up with empty fields and
        // surplus values are dropped, so each record has as many fields as the heading.
        for (size_t i = 0; i < columns_.size(); ++i) {
            const auto at = qsizetype(i);
            fields << (at < values.size() ? value_text(values[at], columns_[i].type) : QString());
        }
        write_line(fields);
    }
    void finish() override {
        // Flushing here brings out a full disk as an Error; left to the destructor it would pass
        // unnoticed. close returns nothing, so its own failure is read from error() afterwards.
        if (!file_.flush())
            failed();
        file_.close();
        if (file_.error() != QFileDevice::NoError)
            failed();
    }

private:
    QByteArray quoted(const QString& field) const {
        const QByteArray bytes = field.toUtf8();
        if (!field.contains(separator_) && !field.contains(QLatin1Char('"')) &&
            !field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r')))
            return bytes;
        QByteArray out = "\"";
        // With ";" as separator, the text 12" x; y is written as "12"" x; y". Doubling the quotes
        // in the encoded bytes is correct because in UTF-8 the byte of a quote never occurs inside
        // another character.
        out += QByteArray(bytes).replace('"', "\"\"");
        out += '"';
        return out;
    }
    void write_line(const QStringList& fields) {
        line_.clear();
        const QByteArray separator = QString(separator_).toUtf8();
        for (qsizetype i = 0; i < fields.size(); ++i) {
            if (i)
                line_ += separator;
            line_ += quoted(fields[i]);
        }
        line_ += "\r\n";
        // The record is built whole and written at once, so a single comparison catches both a
        // short write and the -1 of a failure.
        if (file_.write(line_) != line_.size())
            failed();
    }
    [[noreturn]] void failed() {
        throw Error(QStringLiteral("Scrittura fallita nel file ") + file_.fileName() +
                    QStringLiteral(": ") + file_.errorString());
    }

    QFile file_;
    std::vector<export_column> columns_;
    QChar separator_;
    QByteArray line_;
};

// A workbook of one sheet: the names in bold, numbers as numbers, dates and times as
// dates with their format, texts as texts; each column as wide as its longest value.
// The sheet is written row by row (constant memory), its temporary files beside the file.
class xlsx_table_writer final : public table_writer {
public:
    xlsx_table_writer(const QString& file, const std::vector<export_column>& columns)
        : path_(QFile::encodeName(file)), columns_(columns), widths_(columns.size(), 0) {
        tmpdir_ = QFile::encodeName(QFileInfo(file).absolutePath());
        lxw_workbook_options options{};
        // In this mode the library keeps only the current row in memory, so rows must be written
        // from top to bottom and a finished one cannot be revisited. append respects this because
        // row_ only grows.
        options.constant_memory = LXW_TRUE;
        options.tmpdir = tmpdir_.data();
        book_ = workbook_new_opt(path_.constData(), &options);
        if (!book_)
            throw Error(QStringLiteral("Impossibile creare la cartella di lavoro ") + file);
        sheet_ = workbook_add_worksheet(book_, "Dati");
        bold_ = workbook_add_format(book_);
        format_set_bold(bold_);
        date_ = workbook_add_format(book_);
        format_set_num_format(date_, "dd/mm/yyyy");
        date_time_ = workbook_add_format(book_);
        format_set_num_format(date_time_, "dd/mm/yyyy hh:mm:ss");
        time_ = workbook_add_format(book_);
        format_set_num_format(time_, "hh:mm:ss");
        if (!sheet_ || !bold_ || !date_ || !date_time_ || !time_)
            fail(QStringLiteral("memoria insufficiente"));
        // The names take row 0 and give each column its starting width, so a heading longer than
        // its values still counts.
        for (size_t c = 0; c < columns_.size(); ++c) {
            const QByteArray name = columns_[c].name.toUtf8();
            check(worksheet_write_string(sheet_, 0, lxw_col_t(c), name.constData(), bold_));
            widths_[c] = columns_[c].name.size();
        }
    }
    ~xlsx_table_writer() override {
        if (book_) // not finished: the workbook's memory and temporary files go
            workbook_close(book_);
    }

    void append(const QVariantList& values) override {
        // Incremented before use, so the first record lands on row 1, below the names. LXW_ROW_MAX
        // is 1048576 and rows count from 0, which leaves room for 1048575 records; one more fails
        // the export instead of being dropped.
        if (++row_ >= LXW_ROW_MAX)
            fail(QStringLiteral("troppe righe per un foglio di lavoro"));
        for (size_t c = 0; c < columns_.size(); ++c) {
            const auto at = qsizetype(c);
            // A null or a missing value leaves its cell blank and does not affect the column's
            // width.
            if (at >= values.size() || values[at].isNull())
                continue;
            write(lxw_col_t(c), columns_[c].type, values[at]);
        }
    }

    void finish() override {
        // Widths are set last because the longest value is known only after the final row. A
        // longest value of 19 characters gives 21, and one of 200 is held at 80.
        for (size_t c = 0; c < columns_.size(); ++c)
            check(worksheet_set_column(sheet_, lxw_col_t(c), lxw_col_t(c),
                                       std::min(widths_[c] + 2.0, 80.0), nullptr));
        // The pointer is given up before closing because workbook_close frees the workbook even
        // when it reports an error; the destructor would otherwise close it a second time.
        lxw_workbook* book = std::exchange(book_, nullptr);
        const lxw_error result = workbook_close(book);
        if (result != LXW_NO_ERROR)
            fail(QString::fromUtf8(lxw_strerror(result)));
    }

private:
    // Chooses the kind of cell by the column's type, not by the value's, and records the width the
    // value needs when shown.
    void write(lxw_col_t c, field_type type, const QVariant& v) {
        const lxw_row_t r = lxw_row_t(row_);
        qsizetype width = 0;
        if (is_numeric_type(type)) {
            check(worksheet_write_number(sheet_, r, c, v.toDouble(), nullptr));
            width = value_text(v, type).size();
        } else if (type == field_type::date || type == field_type::date_time ||
                   type == field_type::time) {
            // A QTime does not convert to a QDateTime, so it is joined to a day first. For a time
            // column that day is not used, since only the time parts are copied below.
            const QDateTime when = v.typeId() == QMetaType::QTime
                                       ? QDateTime(QDate(1899, 12, 31), v.toTime())
                                       : v.toDateTime();
            lxw_datetime dt{};
            // For a time the date parts stay zero, and the library then stores just the fraction
            // of the day: 06:00:00 becomes 0.25.
            if (type != field_type::time) {
                dt.year = when.date().year();
                dt.month = when.date().month();
                dt.day = when.date().day();
            }
            if (type != field_type::date) {
                dt.hour = when.time().hour();
                dt.min = when.time().minute();
                // Seconds carry the milliseconds as a fraction: 5 seconds and 250 milliseconds
                // give 5.25.
                dt.sec = when.time().second() + when.time().msec() / 1000.0;
            }
            lxw_format* f = type == field_type::date   ? date_
                            : type == field_type::time ? time_
                                                       : date_time_;
            check(worksheet_write_datetime(sheet_, r, c, &dt, f));
            // The lengths of the three formats as displayed: dd/mm/yyyy is 10, hh:mm:ss is 8, and
            // both with a space are 19.
            width = type == field_type::date ? 10 : type == field_type::time ? 8 : 19;
        } else {
            const QString text = v.toString();
            // A longer text ends the export with an error; it is not cut silently. The length is
            // counted in UTF-16 units, before the conversion to UTF-8.
            if (text.size() > max_cell_text)
                fail(QStringLiteral("testo troppo lungo per una cella"));
            const QByteArray utf8 = text.toUtf8();
            check(worksheet_write_string(sheet_, r, c, utf8.constData(), nullptr));
            width = text.size();
        }
        widths_[c] = std::max(widths_[c], width);
    }
    void check(lxw_error result) {
        if (result != LXW_NO_ERROR)
            fail(QString::fromUtf8(lxw_strerror(result)));
    }
    [[noreturn]] void fail(const QString& why) {
        throw Error(QStringLiteral("Scrittura fallita nel file ") + QFile::decodeName(path_) +
                    QStringLiteral(": ") + why);
    }

    QByteArray path_;
    QByteArray tmpdir_;
    std::vector<export_column> columns_;
    std::vector<qsizetype> widths_;
    lxw_workbook* book_ = nullptr;
    lxw_worksheet* sheet_ = nullptr;
    lxw_format* bold_ = nullptr;
    lxw_format* date_ = nullptr;
    lxw_format* date_time_ = nullptr;
    lxw_format* time_ = nullptr;
    qint64 row_ = 0;
};

} // namespace

// Case is ignored, so "DATI.XLSX" is a workbook. Another extension, or none, means a dBASE table.
export_format export_format_of(const QString& file) {
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix == QLatin1String("csv"))
        return export_format::csv;
    if (suffix == QLatin1String("xlsx"))
        return export_format::xlsx;
    return export_format::dbf;
}

// Changes the names in place and must run before the writer is made, since writers copy the
// columns. CSV and XLSX keep the full names. For dBASE each name is formed with the list of those
// already taken, so the result depends on the order of the columns.
void export_column_names(export_format format, std::vector<export_column>& columns) {
    if (format != export_format::dbf)
        return;
    QStringList taken;
    for (export_column& c : columns) {
        c.name = dbf_field_name(c.name, taken);
        taken << c.name;
    }
}

// The CSV and XLSX writers start their output in the constructor, so this call can already throw.
// The options matter to CSV alone, for its separator.
std::unique_ptr<table_writer> make_table_writer(export_format format, const QString& file,
                                                const std::vector<export_column>& columns,
                                                const table_writer_options& options) {
    switch (format) {
    case export_format::csv:
        return std::make_unique<csv_table_writer>(file, columns, options.csv_separator);
    case export_format::xlsx:
        return std::make_unique<xlsx_table_writer>(file, columns);
    case export_format::dbf:
        break;
    }
    return std::make_unique<dbf_table_writer>(file, columns);
}

} // namespace morv
