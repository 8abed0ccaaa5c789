#pragma once
// The rows of a free statement for a grid, read a page at a time: the statement runs as
// a forward-only query and the model reads the next page only when the view asks for it
// (fetchMore, as the view scrolls), so a huge result shows its first page at once.

#include <QAbstractTableModel>
#include <QString>

#include <memory>

namespace morv {

// Compiles the statement on the database without running it; an error with the engine's
// text when it does not compile (a syntax error, an unknown table).
void check_statement(const QString& database_name, const QString& sql);

class result_pages final : public QAbstractTableModel {
public:
    static constexpr int page_rows = 256;

    // Runs the statement and reads its first page; an error with the engine's text when it
    // fails or gives no rows to show.
    result_pages(const QString& database_name, const QString& sql, QObject* parent = nullptr);
    ~result_pages() override;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent = {}) const override;
    void fetchMore(const QModelIndex& parent = {}) override;

    // Rows read from the engine so far.
    qint64 rows_fetched() const;

private:
    struct impl;
    std::unique_ptr<impl> d_;
};

} // namespace morv
