/*
 * Keeps a table's names and at most one open cursor, and offers them through the general table
 * interface. An open cursor has both a reader and the link it is attached to; closing clears the
 * two together. State queries also work on a closed table, while moves and searches raise an
 * error.
 */
#pragma once
// A table of a database reached through Qt SQL.

#include "data/engines/engine_link.h"
#include "data/engines/result_reader.h"
#include "data/engines/table_backend.h"

namespace morv::detail {

// The link side is inherited privately: only the connection deals with the table as a dataset, not
// its users.
class sql_table final : public table_backend, private dataset_link {
public:
    sql_table(QString database_name, QString table_name);
    ~sql_table() override;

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
    bool is_open() const override { return reader_ != nullptr; }
    void first() override;
    void next() override;
    void last() override;
    // A closed table counts as being at its end, so a loop on eof() needs no separate test for an
    // open cursor.
    bool eof() const override { return !reader_ || reader_->eof(); }
    // The reference points into the reader, so it does not outlive the next open, search or close.
    const FieldList& fields() const override { return reader_ ? reader_->fields() : no_fields_; }
    bool find_key(const QStringList& order, const QVariantList& values) override;
    void find_nearest(const QStringList& order, const QVariantList& values) override;

    void insert(const row_values& values) override;
    void delete_current(const QStringList& key_fields) override;

private:
    void release() override;
    engine_link& link();
    QString table() const;
    // Replaces the cursor by a new result (attaching to the connection).
    void adopt(std::unique_ptr<result_reader> reader);
    std::unique_ptr<result_reader> positioned_at(const QStringList& order,
                                                 const QVariantList& values);
    void run(const QString& sql, const QVariantList& binds = {});

    QString database_name_;
    QString table_name_;
    // Not owned; null whenever there is no cursor.
    engine_link* attached_ = nullptr;
    std::unique_ptr<result_reader> reader_;
    FieldList no_fields_;
};

} // namespace morv::detail
