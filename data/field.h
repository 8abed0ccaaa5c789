#pragma once
// One column of a query's or table's current record.

#include "field_type.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace morv {

class Field {
public:
    Field(QString name, field_type type, int size = 0, int precision = 0);

    const QString& name() const { return name_; }
    field_type data_type() const { return type_; }
    // Declared length (characters for strings, digits for BCD); 0 when the engine gives none.
    int size() const { return size_; }
    int precision() const { return precision_; }

    bool is_null() const { return value_.isNull(); }
    const QVariant& value() const { return value_; }

    // The value as text, in a form that goes back into SQL unchanged: dates as yyyy-MM-dd,
    // times as hh:mm:ss, date-times as "yyyy-MM-dd hh:mm:ss", numbers with "." as decimal
    // point, booleans as True/False. Null gives an empty text.
    QString as_text() const;
    qint64 as_integer() const;
    double as_float() const;
    bool as_boolean() const;
    QDateTime as_date_time() const;

    QString display_label() const { return name_; }
    // Characters a grid needs for the column.
    int display_width() const;
    // The value as a person reads it: dates as dd/MM/yyyy, decimals with ",".
    QString display_text() const;

    void set_value(QVariant value) { value_ = std::move(value); }

private:
    QString name_;
    field_type type_;
    int size_;
    int precision_;
    QVariant value_;
};

// The text of a value of a given type, as Field::as_text gives it.
QString value_text(const QVariant& value, field_type type);

} // namespace morv
