/*
 * Runs SQL text on a named database and gives access to the current record through a result
 * reader. Opening creates the reader and attaches the query to the engine link; closing detaches
 * it and drops the reader. Changing the text closes the query first, so an open reader matches the
 * current text. Moving needs an open query, while eof and the field list also answer on a closed
 * one.
 */
#include "data/query/query.h"

#include "data/engines/engine_link.h"
#include "data/engines/result_reader.h"
#include "data/session.h"

#include "support/errors.h"

namespace morv {

struct Query::impl final : detail::dataset_link {
    QString database_name;
    QStringList sql;
    detail::engine_link* link = nullptr; // borrowed while open
    std::unique_ptr<detail::result_reader> reader;
    FieldList empty_fields;
    qint64 rows_affected = -1;

    void release() override {
        // The reader was built on the link, so it goes before the pointer is cleared. Nothing is
        // detached here; close does that beforehand.
        reader.reset();
        link = nullptr;
    }

    // Detaches before the object is gone, since the link was given its address.
    ~impl() override { close(); }

    void close() {
        // Null when not open, so closing twice does nothing more.
        if (link)
            link->detach(this);
        release();
    }

    QString text() const { return sql.join(QStringLiteral("\r\n")); }

    detail::engine_link& connect() {
        const QString sql_text = text();
        if (sql_text.trimmed().isEmpty())
            throw Error(QStringLiteral("Nessun comando SQL"));
        return database_named(database_name).link();
    }
};

Query::Query() : d_(std::make_unique<impl>()) {
}
Query::Query(const QString& database_name) : Query() {
    d_->database_name = database_name;
}
Query::~Query() = default;

const QString& Query::database_name() const {
    return d_->database_name;
}
void Query::set_database_name(const QString& name) {
    // A name that differs only in case counts as the same database and leaves the query open.
    if (name.compare(d_->database_name, Qt::CaseInsensitive) != 0)
        close();
    d_->database_name = name;
}

const QStringList& Query::sql() const {
    return d_->sql;
}
void Query::set_sql(const QStringList& lines) {
    close();
    d_->sql = lines;
}
void Query::set_sql_text(const QString& text) {
    // Cut at CR LF only, so that the lines joined give the text back exactly: a lone line
    // feed or carriage return may be part of a value inside a literal.
    set_sql(text.split(QStringLiteral("\r\n")));
}
QString Query::sql_text() const {
    return d_->text();
}

void Query::open() {
    if (d_->reader)
        return;
    detail::engine_link& link = d_->connect();
    // If the reader throws, neither pointer is set and nothing is attached, so the query simply
    // stays closed.
    d_->reader = std::make_unique<detail::result_reader>(link, d_->text());
    d_->link = &link;
    link.attach(d_.get());
}

void Query::close() {
    d_->close();
}
bool Query::is_open() const {
    return d_->reader != nullptr;
}

void Query::execute() {
    close();
    // A command that throws leaves the count of the previous run in place.
    d_->rows_affected = d_->connect().execute(d_->text());
}

qint64 Query::rows_affected() const {
    return d_->rows_affected;
}

namespace {
[[noreturn]] void not_open() {
    throw Error(QStringLiteral("La query non è aperta"));
}
} // namespace

void Query::first() {
    if (!d_->reader)
        not_open();
    d_->reader->first();
}

void Query::next() {
    if (!d_->reader)
        not_open();
    d_->reader->next();
}

void Query::last() {
    if (!d_->reader)
        not_open();
    d_->reader->last();
}

bool Query::eof() const {
    // A closed query reports the end, so a loop over its rows does not run.
    return !d_->reader || d_->reader->eof();
}

const FieldList& Query::fields() const {
    // On a closed query the list is empty: field_count gives 0 and field(0) throws the range
    // error.
    return d_->reader ? d_->reader->fields() : d_->empty_fields;
}
int Query::field_count() const {
    return fields().count();
}
Field& Query::field(int index) const {
    return fields().at(index);
}
Field* Query::find_field(const QString& name) const {
    return fields().find(name);
}
Field& Query::field_by_name(const QString& name) const {
    return fields().by_name(name);
}

} // namespace morv
