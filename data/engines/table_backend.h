#pragma once
// What a table needs of the place its rows live: a database table or a dBASE file.

#include "data/table.h"

namespace morv::detail {

class table_backend {
public:
    virtual ~table_backend() = default;

    virtual bool exists() = 0;
    virtual void create(const std::vector<field_def>& fields,
                        const std::vector<index_def>& indexes) = 0;
    virtual void drop() = 0;
    virtual std::vector<field_def> read_field_defs() = 0;
    virtual std::vector<index_def> read_index_defs() = 0;
    virtual void add_index(const index_def& index) = 0;
    virtual void delete_index(const QString& name) = 0;

    // The cursor, ordered by the given fields (none = the table's own order).
    virtual void open(const QStringList& order) = 0;
    virtual void close() = 0;
    virtual bool is_open() const = 0;
    virtual void first() = 0;
    virtual void next() = 0;
    virtual void last() = 0;
    virtual bool eof() const = 0;
    virtual const FieldList& fields() const = 0;
    // values are at most as many as order; false leaves the cursor where it was.
    virtual bool find_key(const QStringList& order, const QVariantList& values) = 0;
    virtual void find_nearest(const QStringList& order, const QVariantList& values) = 0;

    virtual void insert(const row_values& values) = 0;
    virtual void delete_current(const QStringList& key_fields) = 0;
};

} // namespace morv::detail
