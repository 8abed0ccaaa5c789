#pragma once
// A table of a database, or a dBASE file: with an empty database name, a table name that
// ends in ".dbf" or a table type of dbase, the table name is the file's path (".dbf" is
// added when it has no extension; a Windows name is converted and an existing file is
// matched without regard to case).
//
// Open, it is a cursor over the rows in the order of its index fields (when set) with a
// current record like a query's. Rows are inserted and deleted by statements of their own:
// the cursor sees them after refresh().

#include "field_list.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

namespace morv {

enum class table_type { default_type, dbase };

struct field_def {
    QString name;
    field_type type = field_type::string;
    int size = 0;      // characters of a string, digits of a number (0 = the usual size)
    int precision = 0; // decimals
    bool required = false;
};

struct index_def {
    QString name;
    QStringList fields;
    bool primary = false;
    bool unique = false;
};

// Column values by name, for insert.
using row_values = std::vector<std::pair<QString, QVariant>>;

namespace detail {
class table_backend;
}

class Table {
public:
    Table();
    Table(const QString& database_name, const QString& table_name);
    ~Table();
    Table(const Table&) = delete;
    Table& operator=(const Table&) = delete;

    // Changing any of these closes the table.
    const QString& database_name() const;
    void set_database_name(const QString& name);
    const QString& table_name() const;
    void set_table_name(const QString& name);
    table_type type() const;
    void set_table_type(table_type type);
    // True when the table is a dBASE file.
    bool is_file() const;

    bool exists();
    // Creates the table from field_defs and index_defs; a dBASE file is replaced, a
    // database table must not exist yet.
    void create();
    // Drops the table (deletes the file and its index list).
    void drop();

    // Filled from the table by open() and refresh_field_defs(); set them before create().
    std::vector<field_def>& field_defs();
    void refresh_field_defs();

    // Filled by refresh_index_defs() (and open()); set them before create().
    std::vector<index_def>& index_defs();
    void refresh_index_defs();
    // Case ignored; nullptr when absent.
    const index_def* find_index(const QString& name);
    void add_index(const QString& name, const QStringList& fields, bool unique = false);
    void delete_index(const QString& name);

    // The fields the cursor is ordered by and that find_key searches ("A;B" or a list).
    QStringList index_field_names() const;
    void set_index_field_names(const QStringList& fields);
    void set_index_field_names(const QString& fields);

    void open();
    void close();
    bool is_open() const;
    // Reads the rows again and goes to the first.
    void refresh();

    void first();
    void next();
    void last();
    bool eof() const;
    int field_count() const;
    Field& field(int index) const;
    Field* find_field(const QString& name) const;
    Field& field_by_name(const QString& name) const;
    const FieldList& fields() const;

    // Goes to the first row whose index fields equal the values; false (and the cursor
    // unmoved) when there is none. The table must be open with index fields set.
    bool find_key(const QVariantList& values);
    // Goes to the first row whose index fields are at least the values (end-of-data when
    // none is).
    void find_nearest(const QVariantList& values);

    void insert(const row_values& values);
    // Deletes the current row, found again by its index fields (else its primary key): in a
    // database table every row with the same key values goes.
    void delete_current();

private:
    detail::table_backend& backend();

    QString database_name_;
    QString table_name_;
    table_type type_ = table_type::default_type;
    QStringList index_fields_;
    std::vector<field_def> field_defs_;
    std::vector<index_def> index_defs_;
    std::unique_ptr<detail::table_backend> backend_;
};

} // namespace morv
