/*
 * Runs a free SQL statement and serves its rows to a Qt view in pages, keeping every row of a
 * completed page in memory. The constructor executes the statement, stores the column titles and
 * reads the first page; later pages come through canFetchMore and fetchMore, which both go by
 * at_end. All state sits in impl, which is attached to the engine link so that a closing
 * connection can call release and drop the query. After that the model still shows the rows it
 * has. check_statement stands apart and only prepares the SQL.
 */
#include "data/catalogue/result_pages.h"

#include "data/engines/engine_link.h"
#include "data/session.h"
#include "support/error_messages.h"
#include "support/errors.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <vector>

namespace morv {

void check_statement(const QString& database_name, const QString& sql) {
    if (sql.trimmed().isEmpty())
        throw Error(QStringLiteral("Nessun comando SQL"));
    detail::engine_link& link = database_named(database_name).link();
    QSqlQuery q(link.db());
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        link.fail(q.lastError());
}

// Holds the query and the rows read from it. While link is set this object is attached to it and
// must detach before it dies; link and query are both given up when the connection goes first.
struct result_pages::impl final : detail::dataset_link {
    detail::engine_link* link = nullptr; // borrowed while the query lives
    std::unique_ptr<QSqlQuery> query;
    QStringList titles;
    // Indexed by row, then by column. Rows are only appended, so a row's number does not change.
    std::vector<QVariantList> rows;
    bool at_end = false;

    ~impl() override {
        if (link)
            link->detach(this);
    }
    // The connection closes: what was read stays, nothing more comes.
    void release() override {
        // The query is destroyed now, while the connection is closing, and the null link keeps the
        // destructor from detaching later.
        query.reset();
        link = nullptr;
        at_end = true;
    }

    // The next page, at most page_rows rows (fewer at the end).
    std::vector<QVariantList> read_page() {
        std::vector<QVariantList> page;
        if (!query || at_end)
            return page;
        const int columns = int(titles.size());
        while (int(page.size()) < page_rows) {
            if (!query->next()) {
                // Set before the error is reported, so that a failed read also ends the paging and
                // the view does not ask again.
                at_end = true;
                // The error is copied first because the next line destroys the query that holds
                // it.
                const QSqlError error = query->lastError();
                query.reset();
                if (error.isValid())
                    link->fail(error);
                break;
            }
            QVariantList row;
            row.reserve(columns);
            for (int c = 0; c < columns; ++c)
                row.append(query->value(c));
            page.push_back(std::move(row));
        }
        return page;
    }
};

result_pages::result_pages(const QString& database_name, const QString& sql, QObject* parent)
    : QAbstractTableModel(parent), d_(std::make_unique<impl>()) {
    if (sql.trimmed().isEmpty())
        throw Error(QStringLiteral("Nessun comando SQL"));
    detail::engine_link& link = database_named(database_name).link();
    d_->query = std::make_unique<QSqlQuery>(link.db());
    // Forward-only: PostgreSQL then hands the rows over one by one instead of the whole
    // result at once.
    d_->query->setForwardOnly(true);
    if (!d_->query->exec(sql))
        link.fail(d_->query->lastError());
    // A statement such as an UPDATE has already been executed by the time this refuses it; the
    // check concerns only whether there are rows to show.
    if (!d_->query->isSelect())
        throw Error(QStringLiteral("Il comando SQL non restituisce dati"));
    const QSqlRecord record = d_->query->record();
    for (int i = 0; i < record.count(); ++i)
        d_->titles.append(record.fieldName(i));
    // From here on impl's destructor will detach. It must precede read_page, which reports errors
    // through link; the failures above leave link null, so nothing is detached for them.
    d_->link = &link;
    link.attach(d_.get());
    // No insert signals are needed, since no view can be connected during construction.
    d_->rows = d_->read_page();
}

result_pages::~result_pages() = default;

// A valid parent means a cell, and cells of a flat table have no children.
int result_pages::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(d_->rows.size());
}
int result_pages::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(d_->titles.size());
}

QVariant result_pages::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || (role != Qt::DisplayRole && role != Qt::EditRole))
        return {};
    const QVariant& value = d_->rows.at(std::size_t(index.row())).at(index.column());
    // A typed SQL null becomes an invalid variant, so the cell is empty instead of showing a
    // default such as 0 for a number.
    return value.isNull() ? QVariant() : value;
}

QVariant result_pages::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Horizontal)
        return d_->titles.value(section);
    return section + 1;
}

bool result_pages::canFetchMore(const QModelIndex& parent) const {
    return !parent.isValid() && !d_->at_end;
}

void result_pages::fetchMore(const QModelIndex& parent) {
    if (parent.isValid() || d_->at_end)
        return;
    std::vector<QVariantList> page;
    try {
        page = d_->read_page();
    } catch (const Error&) {
        // Called by the view while it scrolls: the failure is shown here, and the rows
        // read so far stay.
        show_error(QStringLiteral("Errore durante l'esecuzione del comando SQL."),
                   QStringLiteral("Interrogazione libera"), error_flags);
        return;
    }
    // With exactly 256 rows the first page is full and at_end is still false. The next read finds
    // nothing, and without this return the insert range would run from 256 to 255.
    if (page.empty())
        return;
    const int first = int(d_->rows.size());
    // The range is inclusive: with 256 rows present and 44 new ones it is 256 to 299. The rows
    // must be added between the begin and end calls.
    beginInsertRows({}, first, first + int(page.size()) - 1);
    for (QVariantList& row : page)
        d_->rows.push_back(std::move(row));
    endInsertRows();
}

qint64 result_pages::rows_fetched() const {
    return qint64(d_->rows.size());
}

} // namespace morv
