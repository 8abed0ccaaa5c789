/*
 * Presents a dBASE file as a table with a current row, an order and key searches. open goes
 * through the file once and keeps the numbers of the live records in records_ and, when an order
 * is given, their keys in keys_, both in sorted order. Moves and searches change position_ and
 * call load_current to fill fields_. Writes use a second dbf_file, writer_, opened on first need,
 * while file_ stays read-only. The row list is built at open, so an inserted row appears after the
 * next open. Index definitions are kept in a text file beside the table, which holds no keys.
 */
#include "data/engines/dbf_table.h"

#include "support/errors.h"
#include "support/file_save.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <numeric>

namespace morv::detail {

namespace {

// Orders values of one field: nulls first, then numbers, dates and texts by their kind.
int compare_values(const QVariant& a, const QVariant& b) {
    // Two nulls count as equal, so a null can be searched for like a value. Below, the type of a
    // alone picks the comparison and b is converted to it, so both must be of one kind; key_value
    // prepares searched values for this.
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    switch (a.typeId()) {
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::Int: {
        // A number field can give a qint64 in one row and a double in another, so both sides are
        // compared as doubles.
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case QMetaType::QDate: {
        const QDate x = a.toDate();
        const QDate y = b.toDate();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case QMetaType::Bool:
        return static_cast<int>(a.toBool()) - static_cast<int>(b.toBool());
    default:
        // Case counts here: "Zeta" comes before "alfa", and "Rossi" does not match "ROSSI".
        return a.toString().compare(b.toString());
    }
}

// The first field that differs decides. count may be smaller than the keys, which lets a search
// give just the leading fields, but it must not exceed the length of either list.
int compare_keys(const QVariantList& a, const QVariantList& b, qsizetype count) {
    for (qsizetype i = 0; i < count; ++i)
        if (const int c = compare_values(a[i], b[i]))
            return c;
    return 0;
}

// A searched value in the form the field's values take.
QVariant key_value(const QVariant& value, const dbf_field& field) {
    if (value.isNull())
        return value;
    switch (field.type) {
    case 'N':
    case 'F':
    case 'I':
        return value.toDouble();
    case 'D': {
        if (value.typeId() == QMetaType::QDate)
            return value;
        if (value.typeId() == QMetaType::QDateTime)
            return value.toDateTime().date();
        const QString text = value.toString().trimmed();
        QDate d = QDate::fromString(text.left(10), Qt::ISODate);
        if (!d.isValid())
            d = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
        return d;
    }
    case 'L':
        return value.toBool();
    default: {
        QString text = value.toString();
        // Stored text loses its trailing spaces in decode, so the searched text must lose them
        // too, or "ROSSI  " would find nothing.
        while (text.endsWith(QLatin1Char(' ')))
            text.chop(1);
        return text;
    }
    }
}

// The N widths have room for the longest value with its sign: -32768 takes 6 characters,
// -2147483648 takes 11 and -9223372036854775808 takes 20. The name depends on those in taken, so
// fields must be converted in order.
dbf_field dbf_field_of(const field_def& def, const QStringList& taken) {
    dbf_field f;
    f.name = dbf_field_name(def.name, taken);
    switch (def.type) {
    case field_type::string:
    case field_type::fixed_char:
    case field_type::wide_string:
        f.type = 'C';
        // 254 is the widest C field check_field accepts. Longer sizes are cut to it, and a size
        // that is not set takes all of it.
        f.length = def.size > 0 ? std::min(def.size, 254) : 254;
        break;
    case field_type::smallint:
        f.type = 'N';
        f.length = 6;
        break;
    case field_type::integer:
    case field_type::word:
    case field_type::auto_inc:
        f.type = 'N';
        f.length = 11;
        break;
    case field_type::largeint:
        f.type = 'N';
        f.length = 20;
        break;
    case field_type::floating:
    case field_type::currency:
    case field_type::bcd:
        f.type = 'N';
        f.length = 20;
        // At most 15 decimals keeps the field within the 18 that check_field allows for a width of
        // 20. A precision of 0 or less gives 4.
        f.decimals = def.precision > 0 ? std::min(def.precision, 15) : 4;
        break;
    case field_type::date:
    case field_type::date_time: // dBASE III keeps the day only
        f.type = 'D';
        f.length = 8;
        break;
    case field_type::time:
        // Times are kept as text, and 8 characters hold one such as 12:30:45.
        f.type = 'C';
        f.length = 8;
        break;
    case field_type::boolean:
        f.type = 'L';
        f.length = 1;
        break;
    default:
        throw Error(QStringLiteral("Tipo di campo non gestito in una tavola dBASE: ") + def.name +
                    QStringLiteral(" (") + field_type_name(def.type) + QLatin1Char(')'));
    }
    return f;
}

} // namespace

// Not an exact reverse of dbf_field_of: a smallint is created as N 6 and reads back as integer.
// The limit for smallint is 4 digits because 9999 fits in 16 bits and 99999 does not.
field_type dbf_field_type(const dbf_field& field) {
    switch (field.type) {
    case 'C':
        return field_type::string;
    case 'N':
        if (field.decimals > 0)
            return field_type::floating;
        return field.length <= 4
                   ? field_type::smallint
                   : (field.length <= 11 ? field_type::integer : field_type::largeint);
    case 'F':
        return field_type::floating;
    case 'I':
        return field_type::integer;
    case 'D':
        return field_type::date;
    case 'L':
        return field_type::boolean;
    case 'M':
        return field_type::memo;
    default:
        return field_type::string;
    }
}

dbf_table::dbf_table(QString path) : path_(std::move(path)) {
}

// Replaces just the last extension, so "prices.old.dbf" has its list in "prices.old.mvx".
QString dbf_table::index_list_path() const {
    const QFileInfo info(path_);
    return info.path() + QLatin1Char('/') + info.completeBaseName() + QStringLiteral(".mvx");
}

bool dbf_table::exists() {
    return QFileInfo(path_).isFile();
}

std::unique_ptr<dbf_file> dbf_table::open_file(bool writable) const {
    // Must come before the file is opened, because Qt creates a missing file when it is opened for
    // reading and writing.
    if (!QFileInfo(path_).isFile())
        throw Error(QStringLiteral("La tavola ") + path_ + QStringLiteral(" non esiste"));
    if (writable && QFileInfo(path_).isWritable())
        return std::make_unique<dbf_file>(path_, dbf_file::mode::read_write);
    if (writable)
        throw Error(QStringLiteral("La tavola ") + path_ + QStringLiteral(" è in sola lettura"));
    return std::make_unique<dbf_file>(path_, dbf_file::mode::read);
}

// The writer has its own handle and record count and stays open between writes until close, create
// or drop releases it. It does not need file_, so insert also works on a table that was not
// opened.
dbf_file& dbf_table::writer() {
    if (!writer_)
        writer_ = open_file(true);
    return *writer_;
}

void dbf_table::create(const std::vector<field_def>& fields,
                       const std::vector<index_def>& indexes) {
    // The cursor and the writer describe the table that is about to be replaced, so both are
    // released first.
    close();
    writer_.reset();
    std::vector<dbf_field> dbf_fields;
    QStringList taken;
    for (const field_def& def : fields) {
        dbf_fields.push_back(dbf_field_of(def, taken));
        // Each name is recorded before the next field is converted. Otherwise two long names with
        // the same first ten characters would get the same field name.
        taken.append(dbf_fields.back().name);
    }
    dbf_file::create(path_, dbf_fields);
    // Index definitions name the fields as they were asked; they follow the renaming.
    std::vector<index_def> renamed = indexes;
    for (index_def& index : renamed)
        for (QString& name : index.fields)
            for (size_t i = 0; i < fields.size(); ++i)
                if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
                    name = dbf_fields[i].name;
    // Runs even without indexes, since an empty list removes the one a former table left behind.
    write_index_list(renamed);
}

void dbf_table::drop() {
    close();
    writer_.reset();
    if (!exists())
        throw Error(QStringLiteral("La tavola ") + path_ + QStringLiteral(" non esiste"));
    if (!QFile::remove(path_))
        throw Error(QStringLiteral("Impossibile eliminare il file ") + path_);
    // A table need not have an index list or a memo file, so the results of these removals are not
    // checked.
    QFile::remove(index_list_path());
    const QFileInfo info(path_);
    QFile::remove(info.path() + QLatin1Char('/') + info.completeBaseName() +
                  QStringLiteral(".dbt"));
}

std::vector<field_def> dbf_table::read_field_defs() {
    // Uses the open table if there is one, else a temporary file object that lives until the
    // function returns. f refers to one of the two, so file must outlive it.
    const auto file = file_ ? nullptr : open_file(false);
    const dbf_file& f = file_ ? *file_ : *file;
    std::vector<field_def> defs;
    for (const dbf_field& field : f.fields())
        defs.push_back({field.name, dbf_field_type(field), field.length, field.decimals, false});
    return defs;
}

std::vector<index_def> dbf_table::read_index_defs() {
    std::vector<index_def> result;
    QFile file(index_list_path());
    // A table without a list file has no indexes, which is not an error.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return result;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'))) {
        const QStringList parts = line.split(QLatin1Char('\t'));
        if (parts.size() < 2 || parts[0].trimmed().isEmpty())
            continue;
        index_def index;
        index.name = parts[0].trimmed();
        // The line "BYNAME", tab, "NAME;CITY", tab, "unique" gives a unique index on two fields.
        // The third part may be missing, and a primary index is unique even when the line does not
        // say so.
        index.fields = parts[1].split(QLatin1Char(';'), Qt::SkipEmptyParts);
        const QString flags = parts.value(2).toLower();
        index.primary = flags.contains(QLatin1String("primary"));
        index.unique = index.primary || flags.contains(QLatin1String("unique"));
        result.push_back(index);
    }
    return result;
}

// Rewrites the whole list, so callers pass the full set of indexes and not just the changed one.
// An empty set removes the file, which read_index_defs then reads as no indexes.
void dbf_table::write_index_list(const std::vector<index_def>& indexes) const {
    if (indexes.empty()) {
        QFile::remove(index_list_path());
        return;
    }
    QString text;
    for (const index_def& index : indexes) {
        QStringList flags;
        if (index.primary)
            flags << QStringLiteral("primary");
        if (index.unique)
            flags << QStringLiteral("unique");
        text += index.name + QLatin1Char('\t') + index.fields.join(QLatin1Char(';')) +
                QLatin1Char('\t') + flags.join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    save_file(index_list_path(), text.toUtf8());
}

void dbf_table::add_index(const index_def& index) {
    // Tabs and line breaks separate the entries of the list file, so a name holding one would be
    // read back as something else.
    if (index.name.trimmed().isEmpty() || index.name.contains(QLatin1Char('\t')) ||
        index.name.contains(QLatin1Char('\n')))
        throw Error(QStringLiteral("Nome di indice non valido: ") + index.name);
    if (index.fields.isEmpty())
        throw Error(QStringLiteral("L'indice <") + index.name + QStringLiteral("> non ha campi"));
    std::vector<index_def> indexes = read_index_defs();
    // Names differing just in case or in outer spaces count as the same index, as they do in
    // delete_index.
    for (const index_def& existing : indexes)
        if (existing.name.compare(index.name.trimmed(), Qt::CaseInsensitive) == 0)
            throw Error(QStringLiteral("L'indice <") + index.name + QStringLiteral("> esiste già"));
    index_def added = index;
    added.name = index.name.trimmed();
    const std::vector<field_def> defs = read_field_defs();
    for (QString& name : added.fields) {
        const auto it = std::find_if(defs.begin(), defs.end(), [&name](const field_def& d) {
            return d.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0;
        });
        if (it == defs.end())
            throw Error(QStringLiteral("Campo <") + name + QStringLiteral("> non trovato"));
        // The spelling of the table replaces the one asked for, so the list holds real field names
        // without stray spaces.
        name = it->name;
    }
    indexes.push_back(added);
    write_index_list(indexes);
}

void dbf_table::delete_index(const QString& name) {
    std::vector<index_def> indexes = read_index_defs();
    const auto it = std::find_if(indexes.begin(), indexes.end(), [&name](const index_def& i) {
        return i.name.compare(name.trimmed(), Qt::CaseInsensitive) == 0;
    });
    if (it == indexes.end())
        throw Error(QStringLiteral("L'indice <") + name + QStringLiteral("> non esiste"));
    indexes.erase(it);
    write_index_list(indexes);
}

// Needs file_ to be open. The positions index both the fields and the value lists of
// dbf_file::read, in the order of names; an unknown name throws.
std::vector<int> dbf_table::positions_of(const QStringList& names) const {
    std::vector<int> positions;
    const auto& fields = file_->fields();
    for (const QString& name : names) {
        int found = -1;
        for (size_t i = 0; i < fields.size() && found < 0; ++i)
            if (fields[i].name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                found = static_cast<int>(i);
        if (found < 0)
            throw Error(QStringLiteral("Campo <") + name + QStringLiteral("> non trovato"));
        positions.push_back(found);
    }
    return positions;
}

// Starts from a clean state, so a table that is already open can be opened again with another
// order. An empty order leaves the rows in file order and keys_ empty. Otherwise the keys are held
// in memory for all live rows.
void dbf_table::open(const QStringList& order) {
    close();
    file_ = open_file(false);
    for (const dbf_field& f : file_->fields())
        fields_.add(Field(f.name, dbf_field_type(f), f.length, f.decimals));

    const std::vector<int> key_positions = positions_of(order);
    std::vector<qint64> live;
    std::vector<QVariantList> keys;
    for (qint64 r = 0; r < file_->record_count(); ++r) {
        if (file_->is_deleted(r))
            continue;
        live.push_back(r);
        if (!key_positions.empty()) {
            const QVariantList values = file_->read(r);
            QVariantList key;
            for (int p : key_positions)
                key.append(values[p]);
            keys.push_back(key);
        }
    }
    // Indexes are sorted instead of the rows themselves, so that live and keys stay in step. If
    // the keys are C, A, B, the sequence becomes 1, 2, 0, and records_ and keys_ are both filled
    // from it.
    std::vector<size_t> sequence(live.size());
    std::iota(sequence.begin(), sequence.end(), 0);
    // A stable sort keeps rows with equal keys in file order.
    if (!key_positions.empty())
        std::stable_sort(sequence.begin(), sequence.end(), [&keys](size_t a, size_t b) {
            return compare_keys(keys[a], keys[b], keys[a].size()) < 0;
        });
    for (size_t i : sequence) {
        records_.push_back(live[i]);
        if (!keys.empty())
            keys_.push_back(keys[i]);
    }
    position_ = 0;
    load_current();
}

void dbf_table::close() {
    file_.reset();
    writer_.reset();
    records_.clear();
    keys_.clear();
    fields_.clear();
    position_ = 0;
}

void dbf_table::require_open() const {
    if (!file_)
        throw Error(QStringLiteral("La tavola non è aperta"));
}

// Expects position_ to be set already. The record is read from the file again at each move, as
// records_ holds just its number.
void dbf_table::load_current() {
    if (position_ >= records_.size())
        return; // end of data keeps the last values
    const QVariantList values = file_->read(records_[position_]);
    for (int i = 0; i < fields_.count(); ++i)
        fields_.at(i).set_value(values.value(i));
}

void dbf_table::first() {
    require_open();
    position_ = 0;
    load_current();
}

void dbf_table::next() {
    require_open();
    // A position equal to the number of rows means end of data, and next does not go beyond it.
    if (position_ >= records_.size())
        return;
    ++position_;
    load_current();
}

void dbf_table::last() {
    require_open();
    // With no rows, size() - 1 would wrap round to a huge position.
    if (records_.empty())
        return;
    position_ = records_.size() - 1;
    load_current();
    position_ = records_.size();
}

// order must start with the fields the table was opened with, because keys_ was built from those.
// Fewer values than fields search by the leading ones. Of several equal keys the first row is
// taken; when none matches, the position and the field values stay as they were.
bool dbf_table::find_key(const QStringList& order, const QVariantList& values) {
    require_open();
    if (order.isEmpty())
        throw Error(QStringLiteral("Nessun campo indice impostato per la ricerca"));
    if (values.isEmpty() || values.size() > order.size())
        throw Error(QStringLiteral("Numero di valori di ricerca scorretto"));
    const std::vector<int> positions = positions_of(order);
    QVariantList wanted;
    for (qsizetype i = 0; i < values.size(); ++i)
        wanted.append(key_value(
            values[i], file_->fields()[static_cast<size_t>(positions[static_cast<size_t>(i)])]));
    for (size_t i = 0; i < keys_.size(); ++i)
        if (compare_keys(keys_[i], wanted, wanted.size()) == 0) {
            position_ = i;
            load_current();
            return true;
        }
    return false;
}

void dbf_table::find_nearest(const QStringList& order, const QVariantList& values) {
    require_open();
    if (order.isEmpty())
        throw Error(QStringLiteral("Nessun campo indice impostato per la ricerca"));
    const std::vector<int> positions = positions_of(order);
    QVariantList wanted;
    for (qsizetype i = 0; i < values.size() && i < order.size(); ++i)
        wanted.append(key_value(
            values[i], file_->fields()[static_cast<size_t>(positions[static_cast<size_t>(i)])]));
    // Set beforehand to the end of data, which stands if no key is high enough. Since keys_ is
    // sorted, the first key not below the wanted one is the nearest: among 10, 20 and 30, a search
    // for 25 stops at 30. An empty list of values matches the first row.
    position_ = keys_.size();
    for (size_t i = 0; i < keys_.size(); ++i)
        if (compare_keys(keys_[i], wanted, wanted.size()) >= 0) {
            position_ = i;
            break;
        }
    load_current();
}

// Starts with a null for each field of the file and fills in the named ones, so the values may
// come in any order and fields not named are stored blank. An unknown name throws before anything
// is written.
void dbf_table::insert(const row_values& values) {
    dbf_file* file = &writer();
    QVariantList row;
    for (size_t i = 0; i < file->fields().size(); ++i)
        row.append(QVariant());
    for (const auto& [name, value] : values) {
        qsizetype at = -1;
        for (size_t i = 0; i < file->fields().size() && at < 0; ++i)
            if (file->fields()[i].name.compare(name.trimmed(), Qt::CaseInsensitive) == 0)
                at = static_cast<qsizetype>(i);
        if (at < 0)
            throw Error(QStringLiteral("Campo <") + name + QStringLiteral("> non trovato in ") +
                        path_);
        row[at] = value;
    }
    file->append(row);
}

// The record number in records_ identifies the row, so the list of names is not needed. The row is
// flagged through the writer and the position does not move; the next open leaves the row out.
void dbf_table::delete_current(const QStringList&) {
    require_open();
    if (position_ >= records_.size())
        throw Error(QStringLiteral("Nessun record corrente da eliminare"));
    writer().mark_deleted(records_[position_]);
}

} // namespace morv::detail
