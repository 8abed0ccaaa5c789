/*
 * Carries out table operations as SQL text on a named database: definitions, index lists, a
 * forward cursor, key searches and row changes. The link is looked up by name for each operation,
 * and statements go either through run(), when no rows are wanted, or through a result reader. The
 * cursor is such a reader; opening or searching builds a new one and adopt() puts it in place of
 * the old, keeping the table attached to the link it reads from. Moving, searching and deleting
 * need an open cursor, while inserting and the definition calls do not.
 */
#include "data/engines/sql_table.h"

#include "data/session.h"
#include "data/query/sql_names.h"

#include "support/errors.h"

#include <QSqlIndex>
#include <QSqlQuery>

#include <map>

namespace morv::detail {

namespace {

// Gives the column type for CREATE TABLE. Sizes of zero or less count as not given and take a
// default, so a string without a size becomes VARCHAR(255).
QString column_type_sql(const field_def& f, sql_dialect dialect) {
    const bool pg = dialect == sql_dialect::postgresql;
    switch (f.type) {
    case field_type::string:
    case field_type::fixed_char:
    case field_type::wide_string:
        return QStringLiteral("VARCHAR(%1)").arg(f.size > 0 ? f.size : 255);
    case field_type::smallint:
        return QStringLiteral("SMALLINT");
    case field_type::integer:
    case field_type::word:
        return QStringLiteral("INTEGER");
    case field_type::largeint:
        return QStringLiteral("BIGINT");
    case field_type::auto_inc:
        // SQLite accepts AUTOINCREMENT only right after INTEGER PRIMARY KEY, so there the key
        // clause is part of the type; SERIAL in PostgreSQL brings its own sequence but no key.
        return pg ? QStringLiteral("SERIAL")
               : dialect == sql_dialect::sqlite
                   ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                   : QStringLiteral("INTEGER");
    case field_type::boolean:
        return QStringLiteral("BOOLEAN");
    case field_type::floating:
    case field_type::currency:
        return QStringLiteral("DOUBLE PRECISION");
    case field_type::bcd:
        // The size is the total number of digits and the precision the decimals: 10 and 2 give
        // NUMERIC(10,2), and a missing size with precision 2 gives NUMERIC(18,2).
        return QStringLiteral("NUMERIC(%1,%2)").arg(f.size > 0 ? f.size : 18).arg(f.precision);
    case field_type::date:
        return QStringLiteral("DATE");
    case field_type::time:
        return QStringLiteral("TIME");
    case field_type::date_time:
        return QStringLiteral("TIMESTAMP");
    case field_type::memo:
        return QStringLiteral("TEXT");
    case field_type::bytes:
    case field_type::var_bytes:
    case field_type::blob:
    case field_type::graphic:
        return pg ? QStringLiteral("BYTEA") : QStringLiteral("BLOB");
    case field_type::unknown:
        break;
    }
    // create() builds its columns before it runs any SQL, so an unmapped type stops it with no
    // table made.
    throw Error(QStringLiteral("Tipo di campo non gestito per <") + f.name + QStringLiteral(">: ") +
                field_type_name(f.type));
}

// Column = ? for each value, NULL compared with IS NULL.
QString equal_conditions(const QStringList& fields, const QVariantList& values,
                         QVariantList& binds) {
    // Values pair with fields by position and may be fewer. Fields a, b, c with values 5 and NULL
    // give a = ? AND b IS NULL, with only 5 bound, so placeholders and binds stay equal in number.
    // A comparison with = would never be true for NULL.
    QStringList parts;
    for (qsizetype i = 0; i < values.size(); ++i) {
        if (values[i].isNull()) {
            parts.append(sql_identifier(fields[i]) + QStringLiteral(" IS NULL"));
        } else {
            parts.append(sql_identifier(fields[i]) + QStringLiteral(" = ?"));
            binds.append(values[i]);
        }
    }
    return parts.join(QStringLiteral(" AND "));
}

void check_key(const QStringList& order, const QVariantList& values) {
    if (order.isEmpty())
        throw Error(QStringLiteral("Nessun campo indice impostato per la ricerca"));
    // Fewer values than order fields is a search on the leading fields; more would have no field
    // to pair with.
    if (values.isEmpty() || values.size() > order.size())
        throw Error(QStringLiteral("Numero di valori di ricerca scorretto"));
}

} // namespace

sql_table::sql_table(QString database_name, QString table_name)
    : database_name_(std::move(database_name)), table_name_(std::move(table_name)) {
}

sql_table::~sql_table() {
    close();
}

engine_link& sql_table::link() {
    // Looked up anew at each call, so a name that comes to stand for another connection is
    // followed; attached_ remembers which one the cursor uses.
    return database_named(database_name_).link();
}
QString sql_table::table() const {
    return sql_table_name(table_name_);
}

void sql_table::run(const QString& sql, const QVariantList& binds) {
    engine_link& l = link();
    // PostgreSQL prepares only data statements: definitions run as they are.
    if (binds.isEmpty()) {
        l.execute(sql);
        return;
    }
    QSqlQuery q(l.db());
    bool ok = q.prepare(sql);
    for (const QVariant& v : binds)
        q.addBindValue(v);
    // A failed prepare skips the execution, and its error is the one reported below.
    ok = ok && q.exec();
    if (!ok)
        l.fail(q.lastError());
}

bool sql_table::exists() {
    engine_link& l = link();
    switch (l.dialect()) {
    case sql_dialect::postgresql: {
        // to_regclass reads its argument as an SQL identifier, so it is given the name in SQL
        // form. For an unknown name it returns NULL instead of raising an error.
        result_reader r(l, QStringLiteral("SELECT to_regclass(?) IS NOT NULL"), {table()});
        return !r.eof() && r.fields().at(0).as_boolean();
    }
    case sql_dialect::sqlite: {
        // Here the name is compared as plain data with the catalogue's text, so it is bound
        // trimmed but not in SQL form. Views count as existing too.
        result_reader r(l,
                        QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type IN "
                                       "('table', 'view') AND name = ? COLLATE NOCASE"),
                        {table_name_.trimmed()});
        return !r.eof() && r.fields().at(0).as_integer() > 0;
    }
    case sql_dialect::other:
        break;
    }
    const QStringList tables = l.db().tables(QSql::AllTables);
    return tables.contains(table_name_.trimmed(), Qt::CaseInsensitive);
}

void sql_table::create(const std::vector<field_def>& fields,
                       const std::vector<index_def>& indexes) {
    if (fields.empty())
        throw Error(QStringLiteral("Nessun campo definito per la tavola ") + table_name_);
    engine_link& l = link();
    QStringList columns;
    for (const field_def& f : fields) {
        QString column =
            sql_identifier(f.name) + QLatin1Char(' ') + column_type_sql(f, l.dialect());
        if (f.required)
            column += QStringLiteral(" NOT NULL");
        columns.append(column);
    }
    // The key is written as a clause of the table, not of a column, so it can span several fields.
    // It has to be in the CREATE TABLE text, while the other indexes can only be made once the
    // table exists.
    for (const index_def& index : indexes)
        if (index.primary)
            columns.append(QStringLiteral("PRIMARY KEY (") + sql_identifier_list(index.fields) +
                           QLatin1Char(')'));
    run(QStringLiteral("CREATE TABLE ") + table() + QStringLiteral(" (") +
        columns.join(QStringLiteral(", ")) + QLatin1Char(')'));
    for (const index_def& index : indexes)
        if (!index.primary)
            add_index(index);
}

void sql_table::drop() {
    // The cursor goes first, since a result still being read can hold the table and make the drop
    // fail.
    close();
    run(QStringLiteral("DROP TABLE ") + table());
}

std::vector<field_def> sql_table::read_field_defs() {
    // The condition is false for every row, so nothing is read, yet the result still describes its
    // columns, and the reader turns them into fields.
    result_reader r(link(),
                    QStringLiteral("SELECT * FROM ") + table() + QStringLiteral(" WHERE 1 = 0"));
    std::vector<field_def> defs;
    for (int i = 0; i < r.fields().count(); ++i) {
        const Field& f = r.fields().at(i);
        defs.push_back({f.name(), f.data_type(), f.size(), f.precision(), false});
    }
    return defs;
}

std::vector<index_def> sql_table::read_index_defs() {
    engine_link& l = link();
    std::vector<index_def> result;
    std::map<QString, size_t> at;
    // Catalogue queries return one row for each column of an index. The first row of an index
    // creates its entry and later ones add their column: rows (i1, a), (i1, b), (i2, c) give i1
    // with a and b, then i2 with c. The map holds positions, not pointers, because result may move
    // its elements as it grows. A primary index is marked unique whatever the row says.
    const auto add_column = [&](const QString& index, bool primary, bool unique,
                                const QString& column) {
        auto it = at.find(index);
        if (it == at.end()) {
            it = at.emplace(index, result.size()).first;
            result.push_back({index, {}, primary, unique || primary});
        }
        result[it->second].fields.append(column);
    };
    switch (l.dialect()) {
    case sql_dialect::postgresql: {
        // The ordinality n keeps the columns in index order, which the attribute numbers alone
        // would not. An expression in an index has attribute number 0 and no pg_attribute row, so
        // the join leaves it out. An unknown table gives a NULL regclass and an empty list.
        result_reader r(
            l,
            QStringLiteral(
                "SELECT ic.relname, ix.indisprimary, ix.indisunique, a.attname "
                "FROM pg_index ix JOIN pg_class ic ON ic.oid = ix.indexrelid "
                "CROSS JOIN LATERAL unnest(ix.indkey::int2[]) WITH ORDINALITY AS k(attnum, n) "
                "JOIN pg_attribute a ON a.attrelid = ix.indrelid AND a.attnum = k.attnum "
                "WHERE ix.indrelid = to_regclass(?) ORDER BY ic.relname, k.n"),
            {table()});
        for (; !r.eof(); r.next())
            add_column(r.fields().at(0).as_text(), r.fields().at(1).as_boolean(),
                       r.fields().at(2).as_boolean(), r.fields().at(3).as_text());
        break;
    }
    case sql_dialect::sqlite: {
        result_reader r(l,
                        QStringLiteral("SELECT il.name, il.origin = 'pk', il.\"unique\", ii.name "
                                       "FROM pragma_index_list(?) il "
                                       "JOIN pragma_index_info(il.name) ii "
                                       "ORDER BY il.seq DESC, ii.seqno"),
                        {table_name_.trimmed()});
        bool has_primary = false;
        for (; !r.eof(); r.next()) {
            // One row with origin pk is enough, and the flag must stay set through the rows of the
            // other indexes.
            has_primary = has_primary || r.fields().at(1).as_integer() != 0;
            add_column(r.fields().at(0).as_text(), r.fields().at(1).as_integer() != 0,
                       r.fields().at(2).as_integer() != 0, r.fields().at(3).as_text());
        }
        // An INTEGER PRIMARY KEY is the row id and has no index of its own.
        if (!has_primary) {
            result_reader pk(
                l, QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE pk > 0 ORDER BY pk"),
                {table_name_.trimmed()});
            for (; !pk.eof(); pk.next())
                add_column(QStringLiteral("primary"), true, true, pk.fields().at(0).as_text());
        }
        break;
    }
    case sql_dialect::other: {
        // Other engines behind ODBC: the primary key is what the driver tells generally.
        const QSqlIndex primary = l.db().primaryIndex(table_name_.trimmed());
        // Secondary indexes are not listed in this case. A key the driver leaves unnamed still
        // needs a name, under which its columns are gathered.
        for (int i = 0; i < primary.count(); ++i)
            add_column(primary.name().isEmpty() ? QStringLiteral("primary") : primary.name(), true,
                       true, primary.fieldName(i));
        break;
    }
    }
    return result;
}

void sql_table::add_index(const index_def& index) {
    if (index.fields.isEmpty())
        throw Error(QStringLiteral("L'indice <") + index.name + QStringLiteral("> non ha campi"));
    // The primary flag is not looked at here: create() writes primary keys itself and passes on
    // only the others.
    run(QLatin1String(index.unique ? "CREATE UNIQUE INDEX " : "CREATE INDEX ") +
        sql_identifier(index.name) + QStringLiteral(" ON ") + table() + QStringLiteral(" (") +
        sql_identifier_list(index.fields) + QLatin1Char(')'));
}

void sql_table::delete_index(const QString& name) {
    // An index lives in its table's schema.
    QString qualified = sql_identifier(name);
    const QString t = table_name_.trimmed();
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    // For table sales.orders and index i1 the name becomes sales.i1, apart from quoting. Without a
    // dot, or with one in first place, there is no schema to add.
    if (dot > 0)
        qualified = sql_identifier(t.left(dot)) + QLatin1Char('.') + qualified;
    run(QStringLiteral("DROP INDEX ") + qualified);
}

void sql_table::release() {
    // Does not detach, because close() has done so before calling it. Both members are cleared
    // together, so a closed table has neither reader nor link.
    reader_.reset();
    attached_ = nullptr;
}

void sql_table::adopt(std::unique_ptr<result_reader> reader) {
    engine_link& l = link();
    // The database name may lead to another link than at the last opening; the old one must then
    // stop knowing this table. Callers pass a reader that has already run its query, so a failing
    // query throws before the present cursor is touched.
    if (attached_ && attached_ != &l)
        attached_->detach(this);
    reader_ = std::move(reader);
    attached_ = &l;
    l.attach(this);
}

void sql_table::open(const QStringList& order) {
    QString sql = QStringLiteral("SELECT * FROM ") + table();
    if (!order.isEmpty())
        sql += QStringLiteral(" ORDER BY ") + sql_identifier_list(order);
    adopt(std::make_unique<result_reader>(link(), sql));
}

void sql_table::close() {
    // attached_ is null when the table was never opened or is already closed, so closing twice
    // does nothing more. The destructor and drop() rely on this.
    if (attached_)
        attached_->detach(this);
    release();
}

namespace {
[[noreturn]] void not_open() {
    throw Error(QStringLiteral("La tavola non è aperta"));
}
} // namespace

void sql_table::first() {
    if (!reader_)
        not_open();
    reader_->first();
}

void sql_table::next() {
    if (!reader_)
        not_open();
    reader_->next();
}

void sql_table::last() {
    if (!reader_)
        not_open();
    reader_->last();
}

std::unique_ptr<result_reader> sql_table::positioned_at(const QStringList& order,
                                                        const QVariantList& values) {
    // The comparison is on whole rows, field by field from the left. With order a, b, c and values
    // 5, 7 the condition is (a, b) >= (5, 7): it takes (5, 7), (5, 8) and (6, 1) but not (5, 6).
    // All order fields go into ORDER BY, so the first row is the nearest one and next() continues
    // in index order.
    const QStringList key = order.mid(0, values.size());
    QStringList marks;
    for (qsizetype i = 0; i < values.size(); ++i)
        marks.append(QStringLiteral("?"));
    const QString sql = QStringLiteral("SELECT * FROM ") + table() + QStringLiteral(" WHERE (") +
                        sql_identifier_list(key) + QStringLiteral(") >= (") +
                        marks.join(QStringLiteral(", ")) + QStringLiteral(") ORDER BY ") +
                        sql_identifier_list(order);
    return std::make_unique<result_reader>(link(), sql, values);
}

bool sql_table::find_key(const QStringList& order, const QVariantList& values) {
    if (!reader_)
        not_open();
    check_key(order, values);
    QVariantList binds;
    const QString where = equal_conditions(order, values, binds);
    {
        // Looks for an exact match before the cursor is replaced, so a miss leaves the table where
        // it was. The block ends the probe's query before the new cursor is opened.
        result_reader found(
            link(), QStringLiteral("SELECT 1 FROM ") + table() + QStringLiteral(" WHERE ") + where,
            binds);
        if (found.eof())
            return false;
    }
    adopt(positioned_at(order, values));
    // The row may have gone between the two queries, so the new cursor has the last word.
    return !reader_->eof();
}

void sql_table::find_nearest(const QStringList& order, const QVariantList& values) {
    if (!reader_)
        not_open();
    check_key(order, values);
    // No exact match is asked for: with keys 10 and 20, a search for 15 stops at 20 and one for 25
    // leaves the cursor at the end.
    adopt(positioned_at(order, values));
}

void sql_table::insert(const row_values& values) {
    if (values.empty())
        throw Error(QStringLiteral("Nessun valore da inserire"));
    QStringList names;
    QStringList marks;
    QVariantList binds;
    // Names, marks and binds grow in step, so the nth mark stands for the nth column. NULL values
    // are bound like the others.
    for (const auto& [name, value] : values) {
        names.append(name);
        marks.append(QStringLiteral("?"));
        binds.append(value);
    }
    run(QStringLiteral("INSERT INTO ") + table() + QStringLiteral(" (") +
            sql_identifier_list(names) + QStringLiteral(") VALUES (") +
            marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
        binds);
}

void sql_table::delete_current(const QStringList& key_fields) {
    if (!reader_)
        not_open();
    if (reader_->eof())
        throw Error(QStringLiteral("Nessun record corrente da eliminare"));
    // An empty key would leave the WHERE clause without a condition.
    if (key_fields.isEmpty())
        throw Error(QStringLiteral("La tavola ") + table_name_ +
                    QStringLiteral(" non ha una chiave con cui eliminare il record"));
    // The row is addressed by the key values the cursor last read, so the fields given must
    // identify a single row: each row sharing those values is deleted. The cursor does not move
    // and keeps showing the deleted row until the caller goes on.
    QVariantList values;
    for (const QString& name : key_fields)
        values.append(reader_->fields().by_name(name).value());
    QVariantList binds;
    const QString where = equal_conditions(key_fields, values, binds);
    run(QStringLiteral("DELETE FROM ") + table() + QStringLiteral(" WHERE ") + where, binds);
}

} // namespace morv::detail
