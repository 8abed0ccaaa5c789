/*
 * Turns the column description of each engine into one common column type with size and precision.
 * PostgreSQL and ODBC columns are mapped by the driver's numeric type code, SQLite ones by the
 * words of their declared type; what these leave open falls back on the Qt value type. The choice
 * between exact and floating decimals is made last, for the three engines alike.
 */
#include "data/engines/type_mapping.h"

#include <QRegularExpression>

namespace morv::detail {

namespace {

// The last resort, when an engine gives no declared type or an unlisted code. 64-bit values become
// plain integers here, unlike in the code tables below.
column_type from_meta(const QSqlField& field) {
    switch (field.metaType().id()) {
    case QMetaType::Bool:
        return {field_type::boolean};
    case QMetaType::Short:
    case QMetaType::UShort:
        return {field_type::smallint};
    case QMetaType::Int:
    case QMetaType::UInt:
        return {field_type::integer};
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return {field_type::integer};
    case QMetaType::Double:
    case QMetaType::Float:
        return {field_type::floating};
    case QMetaType::QDate:
        return {field_type::date};
    case QMetaType::QTime:
        return {field_type::time};
    case QMetaType::QDateTime:
        return {field_type::date_time};
    case QMetaType::QByteArray:
        return {field_type::blob};
    default:
        // Unlisted value types are read as text. Size 0 means the length is not known.
        return {field_type::string, field.length() > 0 ? static_cast<int>(field.length()) : 0};
    }
}

// PostgreSQL type oids.
column_type from_postgresql(const QSqlField& field) {
    // Qt gives a negative length when the driver does not know it; this becomes 0.
    const int length = field.length() > 0 ? static_cast<int>(field.length()) : 0;
    switch (field.typeID()) {
    case 16:
        return {field_type::boolean};
    case 17:
        return {field_type::blob};
    case 18:
    case 19:
    case 25:
    case 1042:
    case 1043:
        return {field_type::string, length};
    case 20:
        return {field_type::largeint};
    case 21:
        return {field_type::smallint};
    case 23:
    case 26:
        return {field_type::integer};
    case 700:
    case 701:
        return {field_type::floating};
    case 790:
        return {field_type::currency};
    case 1700:
        // Size carries the total digits and precision the decimals: a length of 10 and a precision
        // of 2 give bcd 10, 2. A precision the driver does not know becomes 0.
        return {field_type::bcd, length,
                field.precision() > 0 ? static_cast<int>(field.precision()) : 0};
    case 1082:
        return {field_type::date};
    case 1083:
    case 1266:
        return {field_type::time};
    case 1114:
    case 1184:
        return {field_type::date_time};
    default:
        return from_meta(field);
    }
}

// ODBC SQL type codes (both the ODBC 2 and 3 numbers of dates and times).
column_type from_odbc(const QSqlField& field) {
    const int length = field.length() > 0 ? static_cast<int>(field.length()) : 0;
    switch (field.typeID()) {
    case 1:   // SQL_CHAR
    case 12:  // SQL_VARCHAR
    case -8:  // SQL_WCHAR
    case -9:  // SQL_WVARCHAR
    case -11: // SQL_GUID
        return {field_type::string, length};
    case -1:  // SQL_LONGVARCHAR
    case -10: // SQL_WLONGVARCHAR
        return {field_type::memo};
    case -7: // SQL_BIT
        return {field_type::boolean};
    case -6: // SQL_TINYINT
    case 5:  // SQL_SMALLINT
        return {field_type::smallint};
    case 4: // SQL_INTEGER
        return {field_type::integer};
    case -5: // SQL_BIGINT
        return {field_type::largeint};
    case 2: // SQL_NUMERIC
    case 3: // SQL_DECIMAL
        return {field_type::bcd, length,
                field.precision() > 0 ? static_cast<int>(field.precision()) : 0};
    case 6: // SQL_FLOAT
    case 7: // SQL_REAL
    case 8: // SQL_DOUBLE
        return {field_type::floating};
    case 9:
    case 91:
        return {field_type::date};
    case 10:
    case 92:
        return {field_type::time};
    case 11:
    case 93:
        return {field_type::date_time};
    case -2: // SQL_BINARY
        // Binary types of bounded length keep their size, while the long one below has none.
        return {field_type::bytes, length};
    case -3: // SQL_VARBINARY
        return {field_type::var_bytes, length};
    case -4: // SQL_LONGVARBINARY
        return {field_type::blob};
    default:
        return from_meta(field);
    }
}

} // namespace

column_type map_declared_type(const QString& declared) {
    const QString t = declared.trimmed().toUpper();
    // Takes one or two numbers in brackets: VARCHAR(20) gives size 20 and precision 0, NUMERIC(10,
    // 2) gives 10 and 2, and DATE gives 0 and 0. The expression is static, so it is compiled once
    // and not for every column.
    static const QRegularExpression args(
        QStringLiteral("\\(\\s*(\\d+)\\s*(?:,\\s*(\\d+)\\s*)?\\)"));
    const auto m = args.match(t);
    const int size = m.hasMatch() ? m.captured(1).toInt() : 0;
    const int precision = m.hasMatch() && !m.captured(2).isEmpty() ? m.captured(2).toInt() : 0;
    // Words are looked for anywhere in the declaration, so VARCHAR and NCHAR both match CHAR. The
    // first test that matches wins, which makes the order below part of the rule.
    const auto has = [&t](const char* word) { return t.contains(QLatin1String(word)); };

    // The longer integer names come before plain INT, which they contain; otherwise BIGINT would
    // end as an ordinary integer.
    if (has("BIGINT") || has("INT8"))
        return {field_type::largeint};
    if (has("SMALLINT") || has("TINYINT") || has("INT2"))
        return {field_type::smallint};
    if (has("INT"))
        return {field_type::integer};
    if (has("CLOB") || has("MEMO"))
        return {field_type::memo};
    if (has("CHAR") || has("TEXT") || has("STRING"))
        return {field_type::string, size};
    if (has("BLOB") || has("BYTEA") || has("BINARY"))
        return {field_type::blob};
    if (has("BOOL"))
        return {field_type::boolean};
    // DATETIME contains both DATE and TIME, and TIMESTAMP contains TIME, so these two must be
    // tried before the shorter words.
    if (has("DATETIME") || has("TIMESTAMP"))
        return {field_type::date_time};
    if (has("DATE"))
        return {field_type::date};
    if (has("TIME"))
        return {field_type::time};
    if (has("MONEY") || has("CURRENCY"))
        return {field_type::currency};
    if (has("NUMERIC") || has("DECIMAL"))
        return {field_type::bcd, size, precision};
    if (has("REAL") || has("FLOA") || has("DOUB"))
        return {field_type::floating};
    // A declaration with no known word is read as text, keeping a size if it gave one.
    return {field_type::string, size};
}

column_type map_column(const QSqlField& field, engine_kind kind, const QString& declared,
                       bool enable_bcd) {
    column_type result;
    switch (kind) {
    case engine_kind::sqlite:
        // Expressions have no declared type, so their type comes from what Qt reports for the
        // value.
        result = declared.trimmed().isEmpty() ? from_meta(field) : map_declared_type(declared);
        break;
    case engine_kind::postgresql:
        result = from_postgresql(field);
        break;
    case engine_kind::odbc:
        result = from_odbc(field);
        break;
    }
    // Only the type changes: NUMERIC(10,2) with BCD off becomes floating but still carries size 10
    // and precision 2. Done after the switch, it covers every engine.
    if (result.type == field_type::bcd && !enable_bcd)
        result.type = field_type::floating;
    return result;
}

} // namespace morv::detail
