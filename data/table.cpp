/*
 * Gives one cursor and definition interface over two kinds of storage. The Table keeps the
 * settings and the definition lists; backend() makes a dBASE or SQL backend from them on first
 * need, and changing the database name, table name or type discards it. The index fields live in
 * the Table and are handed to the backend at each open or search, so they survive such a change.
 * close, is_open, eof and fields never create a backend.
 */
#include "table.h"

#include "data/engines/dbf_table.h"
#include "data/engines/sql_table.h"

#include "support/errors.h"
#include "support/path_lookup.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace morv {

namespace {

QStringList split_fields(const QString& fields) {
    QStringList result;
    // SkipEmptyParts drops empty pieces but not blank ones, hence the second test: "A; ;B " gives
    // A and B.
    for (const QString& part : fields.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (!part.trimmed().isEmpty())
            result.append(part.trimmed());
    return result;
}

// The file of a dBASE table: a Windows name converted, ".dbf" added without extension,
// and an existing file matched without regard to case as Windows would.
QString dbf_path(const QString& name) {
    QString path = from_windows_path(name.trimmed());
    // Any extension counts, so "clienti" becomes clienti.dbf but "clienti.old" stays.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".dbf");
    path = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QString existing = existing_file(path);
    // With no match the computed path is returned, so a file that does not exist yet can be
    // created there.
    return existing.isEmpty() ? path : existing;
}

} // namespace

Table::Table() = default;
Table::Table(const QString& database_name, const QString& table_name)
    : database_name_(database_name), table_name_(table_name) {
}
// Defined here because destroying the unique_ptr needs the complete table_backend type, which the
// header only declares.
Table::~Table() = default;

const QString& Table::database_name() const {
    return database_name_;
}
void Table::set_database_name(const QString& name) {
    backend_.reset();
    database_name_ = name;
}

const QString& Table::table_name() const {
    return table_name_;
}
void Table::set_table_name(const QString& name) {
    backend_.reset();
    table_name_ = name;
}

table_type Table::type() const {
    return type_;
}
void Table::set_table_type(table_type type) {
    backend_.reset();
    type_ = type;
}

bool Table::is_file() const {
    // An empty database name means a file here, not the session's local database.
    return type_ == table_type::dbase || database_name_.trimmed().isEmpty() ||
           table_name_.trimmed().endsWith(QLatin1String(".dbf"), Qt::CaseInsensitive);
}

detail::table_backend& Table::backend() {
    if (!backend_) {
        // A blank table name fails at first use, not when it is set.
        if (table_name_.trimmed().isEmpty())
            throw Error(QStringLiteral("Nome della tavola mancante"));
        if (is_file())
            backend_ = std::make_unique<detail::dbf_table>(dbf_path(table_name_));
        else
            backend_ = std::make_unique<detail::sql_table>(database_name_, table_name_);
    }
    return *backend_;
}

bool Table::exists() {
    return backend().exists();
}

void Table::create() {
    backend().create(field_defs_, index_defs_);
    // The engine may have adjusted names and sizes (dBASE names are short).
    field_defs_ = backend().read_field_defs();
    index_defs_ = backend().read_index_defs();
}

void Table::drop() {
    backend().drop();
}

std::vector<field_def>& Table::field_defs() {
    return field_defs_;
}
void Table::refresh_field_defs() {
    field_defs_ = backend().read_field_defs();
}

std::vector<index_def>& Table::index_defs() {
    return index_defs_;
}
void Table::refresh_index_defs() {
    index_defs_ = backend().read_index_defs();
}

// Searches the list as last filled, without reading the table; the pointer is good until that list
// is next changed.
const index_def* Table::find_index(const QString& name) {
    const auto it =
        std::find_if(index_defs_.begin(), index_defs_.end(), [&name](const index_def& i) {
            return i.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0;
        });
    return it == index_defs_.end() ? nullptr : &*it;
}

void Table::add_index(const QString& name, const QStringList& fields, bool unique) {
    backend().add_index({name, fields, false, unique});
    refresh_index_defs();
}

void Table::delete_index(const QString& name) {
    backend().delete_index(name);
    refresh_index_defs();
}

QStringList Table::index_field_names() const {
    return index_fields_;
}

void Table::set_index_field_names(const QStringList& fields) {
    QStringList cleaned;
    for (const QString& f : fields)
        if (!f.trimmed().isEmpty())
            cleaned.append(f.trimmed());
    // Compared after cleaning, so the same fields with other spacing do not send an open cursor
    // back to the first row.
    if (cleaned == index_fields_)
        return;
    index_fields_ = cleaned;
    // An open cursor follows its new order from the first row.
    if (is_open())
        backend().open(index_fields_);
}

void Table::set_index_field_names(const QString& fields) {
    set_index_field_names(split_fields(fields));
}

void Table::open() {
    detail::table_backend& b = backend();
    // An open table keeps its current row; refresh() is the call that reads the rows again.
    if (b.is_open())
        return;
    b.open(index_fields_);
    field_defs_ = b.read_field_defs();
    index_defs_ = b.read_index_defs();
}

void Table::close() {
    if (backend_)
        backend_->close();
}

bool Table::is_open() const {
    return backend_ && backend_->is_open();
}

void Table::refresh() {
    // Definitions are not read again here, unlike in open().
    backend().close();
    backend().open(index_fields_);
}

void Table::first() {
    backend().first();
}
void Table::next() {
    backend().next();
}
void Table::last() {
    backend().last();
}
bool Table::eof() const {
    // Without a backend the table counts as ended, so a loop until eof() stops at once.
    return !backend_ || backend_->eof();
}

const FieldList& Table::fields() const {
    static const FieldList none;
    return backend_ ? backend_->fields() : none;
}
int Table::field_count() const {
    return fields().count();
}
Field& Table::field(int index) const {
    return fields().at(index);
}
Field* Table::find_field(const QString& name) const {
    return fields().find(name);
}
Field& Table::field_by_name(const QString& name) const {
    return fields().by_name(name);
}

bool Table::find_key(const QVariantList& values) {
    return backend().find_key(index_fields_, values);
}
void Table::find_nearest(const QVariantList& values) {
    backend().find_nearest(index_fields_, values);
}

void Table::insert(const row_values& values) {
    backend().insert(values);
}

void Table::delete_current() {
    QStringList key = index_fields_;
    // Without index fields the primary index supplies the key, and the index list is read if it is
    // still empty. With neither, the backend gets an empty key list.
    if (key.isEmpty()) {
        if (index_defs_.empty())
            refresh_index_defs();
        for (const index_def& index : index_defs_)
            if (index.primary)
                key = index.fields;
    }
    backend().delete_current(key);
}

} // namespace morv
