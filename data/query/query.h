#pragma once
// An SQL query on a database named by its database name (empty = the embedded local
// database). Opened, it holds a current record: after open it is the first row; next
// moves on and, past the last row, sets end-of-data keeping the last row's values.

#include "data/field_list.h"

#include <QString>
#include <QStringList>

#include <memory>

namespace morv {

class Query {
public:
    Query();
    explicit Query(const QString& database_name);
    ~Query();
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;

    const QString& database_name() const;
    // Closes the query when it names another database.
    void set_database_name(const QString& name);

    // The SQL text as lines (cut at CR LF); changing it closes the query.
    const QStringList& sql() const;
    void set_sql(const QStringList& lines);
    void set_sql_text(const QString& text);
    // The lines joined with CR LF.
    QString sql_text() const;

    // Runs the text and reads its first row; nothing when already open. An error with the
    // engine's message on failure, and when the text gives no result set.
    void open();
    void close();
    bool is_open() const;
    // Runs the text as a command without result set (closes the query first).
    void execute();
    // Rows changed by the last execute; -1 when the engine does not tell.
    qint64 rows_affected() const;

    void first();
    void next();
    // Moves to the last row; end-of-data is then set (on that row).
    void last();
    // True when there is no current row: empty result, past the end, or not open.
    bool eof() const;

    int field_count() const;
    // 0-based.
    Field& field(int index) const;
    Field* find_field(const QString& name) const;
    Field& field_by_name(const QString& name) const;
    const FieldList& fields() const;

private:
    struct impl;
    std::unique_ptr<impl> d_;
};

} // namespace morv
