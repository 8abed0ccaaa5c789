#pragma once
// A table that is a dBASE file. Its index definitions live in a small text file beside
// it (same name, extension ".mvx": one line per index, name TAB fields TAB flags), since
// dBASE III has no index of its own that other programs need; searches and orders are
// made in memory.

#include "data/engines/dbf_file.h"
#include "data/engines/table_backend.h"

#include <memory>

namespace morv::detail {

class dbf_table final : public table_backend {
public:
    explicit dbf_table(QString path);

    const QString& path() const { return path_; }
    QString index_list_path() const;

    bool exists() override;
    void create(const std::vector<field_def>& fields,
                const std::vector<index_def>& indexes) override;
    void drop() override;
    std::vector<field_def> read_field_defs() override;
    std::vector<index_def> read_index_defs() override;
    void add_index(const index_def& index) override;
    void delete_index(const QString& name) override;

    void open(const QStringList& order) override;
    void close() override;
    bool is_open() const override { return file_ != nullptr; }
    void first() override;
    void next() override;
    void last() override;
    bool eof() const override { return !file_ || position_ >= records_.size(); }
    const FieldList& fields() const override { return fields_; }
    bool find_key(const QStringList& order, const QVariantList& values) override;
    void find_nearest(const QStringList& order, const QVariantList& values) override;

    void insert(const row_values& values) override;
    void delete_current(const QStringList& key_fields) override;

private:
    std::unique_ptr<dbf_file> open_file(bool writable) const;
    dbf_file& writer();
    void load_current();
    std::vector<int> positions_of(const QStringList& names) const;
    void write_index_list(const std::vector<index_def>& indexes) const;
    void require_open() const;

    QString path_;
    std::unique_ptr<dbf_file> file_;
    std::unique_ptr<dbf_file> writer_; // kept between inserts, so an export opens the file once
    std::vector<qint64> records_;      // live record numbers in cursor order
    std::vector<QVariantList> keys_;   // the order fields of each, when ordered
    size_t position_ = 0;
    FieldList fields_;
};

// The field type a dBASE field reads as.
field_type dbf_field_type(const dbf_field& field);

} // namespace morv::detail
