#pragma once
// A stored procedure of a database: on PostgreSQL a function or a procedure, found by name
// (case ignored, "schema.name" allowed) and by its number of input parameters. SQLite has
// none, and says so. Input parameters go in by position; afterwards the output,
// input-output and result parameters hold the values the call returned.

#include "data/field_type.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace morv {

enum class param_direction { unknown = 0, input = 1, output = 2, input_output = 3, result = 4 };

class Param {
public:
    Param(QString name, field_type type, param_direction direction);

    const QString& name() const { return name_; }
    field_type data_type() const { return type_; }
    void set_data_type(field_type type) { type_ = type; }
    param_direction direction() const { return direction_; }
    bool is_input() const;
    bool is_output() const;

    void clear() { value_ = QVariant(); }
    bool is_null() const { return value_.isNull(); }
    void set_as_text(const QString& text) { value_ = text; }
    void set_as_integer(qint64 value) { value_ = value; }
    void set_as_float(double value) { value_ = value; }
    void set_as_date_time(const QDateTime& value) { value_ = value; }
    void set_value(QVariant value) { value_ = std::move(value); }
    const QVariant& value() const { return value_; }
    // As a field of the same type shows it (empty when null).
    QString as_text() const;

private:
    QString name_;
    field_type type_;
    param_direction direction_;
    QVariant value_;
};

class StoredProcedure {
public:
    StoredProcedure();
    StoredProcedure(QString database_name, QString procedure_name);
    ~StoredProcedure();
    StoredProcedure(const StoredProcedure&) = delete;
    StoredProcedure& operator=(const StoredProcedure&) = delete;

    const QString& database_name() const { return database_name_; }
    void set_database_name(const QString& name);
    const QString& procedure_name() const { return procedure_name_; }
    void set_procedure_name(const QString& name);

    Param& create_param(field_type type, const QString& name, param_direction direction);
    int param_count() const { return static_cast<int>(params_.size()); }
    Param& param(int index) const;
    Param* find_param(const QString& name) const;
    Param& param_by_name(const QString& name) const;
    void remove_param(const QString& name);
    void clear_params();

    // Finds the procedure in the database; an error when it has none of that name with as
    // many input parameters, or when the engine has no stored procedures.
    void prepare();
    bool prepared() const { return prepared_ != nullptr; }
    // Prepares when needed, then calls.
    void execute();

    struct resolved; // what prepare found (engine specific)

private:
    QString database_name_;
    QString procedure_name_;
    std::vector<std::unique_ptr<Param>> params_;
    std::unique_ptr<resolved> prepared_;
};

} // namespace morv
