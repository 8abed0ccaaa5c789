/*
 * Reads and writes dBASE tables byte by byte. Opening a dbf_file parses the header and descriptors
 * into fields_, offsets_ and the lengths, and later calls compute file positions from them.
 * Reading goes through read_record, which checks the number and fetches one whole record; decode
 * then turns the bytes of a field into a value, following memo block numbers into a second file.
 * Writing goes the other way: append joins the results of dbf_encode_value into a record, and
 * write_header_counts then refreshes the header. Records are numbered from 0, deleted ones
 * included.
 */
#include "data/engines/dbf_file.h"

#include "support/errors.h"
#include "support/file_save.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <cstring>

namespace morv {

namespace {

constexpr int file_header_size = 32;
constexpr int descriptor_size = 32;
constexpr char header_end = 0x0D;
constexpr char end_of_file = 0x1A;
constexpr char live_flag = ' ';
constexpr char deleted_flag = '*';

// The bytes are taken as unsigned, since a plain char of 0xFF may be -1 and would spoil the other
// bits. The top byte is widened before its shift because 0x80 shifted by 24 does not fit a signed
// int.
quint32 le32(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return u[0] | (u[1] << 8) | (u[2] << 16) | (static_cast<quint32>(u[3]) << 24);
}
quint16 le16(const char* p) {
    const auto* u = reinterpret_cast<const unsigned char*>(p);
    return static_cast<quint16>(u[0] | (u[1] << 8));
}
void put_le32(char* p, quint32 v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<char>((v >> (8 * i)) & 0xFF);
}
void put_le16(char* p, quint16 v) {
    p[0] = static_cast<char>(v & 0xFF);
    p[1] = static_cast<char>(v >> 8);
}

// The year is one byte counted from 1900, so 2024 is stored as 124; the dbf_file constructor adds
// the 1900 back.
void put_date(char* p, const QDate& d) {
    p[0] = static_cast<char>(d.year() - 1900);
    p[1] = static_cast<char>(d.month());
    p[2] = static_cast<char>(d.day());
}

[[noreturn]] void bad_file(const QString& path, const QString& why) {
    throw Error(QStringLiteral("Il file ") + path +
                QStringLiteral(" non è una tavola dBASE leggibile: ") + why);
}

// The name is measured in Latin-1 bytes because dbf_header copies those bytes into an 11-byte
// slot, and ten leave a zero to end it. Decimals must leave two places for a digit and the point,
// so N 5 takes at most 3. A C field must have 0 decimals, since the reader takes that byte as part
// of the length.
void check_field(const dbf_field& f) {
    bool ok = false;
    switch (f.type) {
    case 'C':
        ok = f.length >= 1 && f.length <= 254 && f.decimals == 0;
        break;
    case 'N':
        ok = f.length >= 1 && f.length <= 20 && f.decimals >= 0 &&
             (f.decimals == 0 || f.decimals <= f.length - 2);
        break;
    case 'D':
        ok = f.length == 8;
        break;
    case 'L':
        ok = f.length == 1;
        break;
    default:
        break;
    }
    const QByteArray name = f.name.toLatin1();
    if (!ok || name.isEmpty() || name.size() > 10)
        throw Error(QStringLiteral("Definizione di campo dBASE non valida: ") + f.name);
}

// ISO is tried on the first ten characters, which drops a time after the day: "2024-03-15T10:20"
// gives 15 March 2024. "20240315" and "15/03/2024" are then tried on the whole text. Text in none
// of these forms gives an invalid date, which dbf_encode_value turns into an error.
QDate date_of(const QVariant& value) {
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate();
    case QMetaType::QDateTime:
        return value.toDateTime().date();
    default: {
        const QString text = value.toString().trimmed();
        QDate d = QDate::fromString(text.left(10), Qt::ISODate);
        if (!d.isValid())
            d = QDate::fromString(text, QStringLiteral("yyyyMMdd"));
        if (!d.isValid())
            d = QDate::fromString(text, QStringLiteral("dd/MM/yyyy"));
        return d;
    }
    }
}

} // namespace

QString dbf_field_name(const QString& wanted, const QStringList& taken) {
    QString name = wanted.trimmed().toUpper();
    static const QRegularExpression other(QStringLiteral("[^A-Z0-9_]"));
    name.replace(other, QStringLiteral("_"));
    if (name.isEmpty())
        name = QStringLiteral("CAMPO");
    name = name.left(10);
    const auto used = [&taken](const QString& n) { return taken.contains(n, Qt::CaseInsensitive); };
    // The tail replaces the end of the name, so the result stays within ten characters: when
    // CUSTOMER_N is taken, it is cut to CUSTOMER and becomes CUSTOMER_1.
    for (int n = 1; used(name); ++n) {
        const QString tail = QLatin1Char('_') + QString::number(n);
        name = name.left(10 - tail.size()) + tail;
    }
    return name;
}

QByteArray dbf_header(const std::vector<dbf_field>& fields, quint32 record_count,
                      unsigned char language_driver) {
    if (fields.empty() || fields.size() > 255)
        throw Error(QStringLiteral("Numero di campi dBASE non valido"));
    // Starts at 1 for the deletion flag that stands before the fields of a record.
    int record_length = 1;
    for (const dbf_field& f : fields) {
        check_field(f);
        record_length += f.length;
    }
    if (record_length > 65535)
        throw Error(QStringLiteral("Record dBASE troppo lungo"));
    // Three fields give 32 + 3 * 32 + 1 = 129 bytes, the last one being the terminator.
    const int header_length =
        file_header_size + descriptor_size * static_cast<int>(fields.size()) + 1;

    // The zero filling is needed: it ends the field names, which are copied without a terminator,
    // and clears the bytes not set below.
    QByteArray bytes(header_length, '\0');
    char* h = bytes.data();
    h[0] = 0x03;
    put_date(h + 1, QDate::currentDate());
    put_le32(h + dbf_record_count_offset, record_count);
    put_le16(h + 8, static_cast<quint16>(header_length));
    put_le16(h + 10, static_cast<quint16>(record_length));
    h[29] = static_cast<char>(language_driver);
    for (size_t i = 0; i < fields.size(); ++i) {
        char* d = h + file_header_size + descriptor_size * static_cast<int>(i);
        const QByteArray name = fields[i].name.toLatin1();
        std::memcpy(d, name.constData(), static_cast<size_t>(name.size()));
        d[11] = fields[i].type;
        d[16] = static_cast<char>(fields[i].length);
        d[17] = static_cast<char>(fields[i].decimals);
    }
    h[header_length - 1] = header_end;
    return bytes;
}

void dbf_file::create(const QString& path, const std::vector<dbf_field>& fields,
                      unsigned char language_driver) {
    QByteArray bytes;
    // dbf_header does not know the path, so it is added to the message here. The fields are
    // checked before save_file runs, so a bad definition leaves an existing table untouched.
    try {
        bytes = dbf_header(fields, 0, language_driver);
    } catch (const Error& e) {
        throw Error(e.text() + QStringLiteral(" per ") + path);
    }
    bytes.append(end_of_file);
    // A new table replaces an old one whole, as every file the system writes.
    save_file(path, bytes);
}

dbf_file::dbf_file(const QString& path, mode m) : path_(path), file_(path) {
    if (!file_.open(m == mode::read ? QIODevice::ReadOnly : QIODevice::ReadWrite))
        throw Error(QStringLiteral("Impossibile aprire il file ") + path + QStringLiteral(": ") +
                    file_.errorString());
    const QByteArray head = file_.read(file_header_size);
    if (head.size() < file_header_size)
        bad_file(path, QStringLiteral("intestazione incompleta"));
    // The low three bits of 0x83 and 0x8B are 3, as in 0x03, so the mask below lets them through;
    // the other accepted versions are listed one by one.
    version_ = static_cast<unsigned char>(head[0]);
    // dBASE III and IV (with or without memo), FoxPro and Visual FoxPro share this layout.
    if ((version_ & 0x07) != 0x03 && version_ != 0x30 && version_ != 0x31 && version_ != 0x32 &&
        version_ != 0xF5)
        bad_file(path, QStringLiteral("versione sconosciuta"));
    last_update_ = QDate(1900 + static_cast<unsigned char>(head[1]),
                         static_cast<unsigned char>(head[2]), static_cast<unsigned char>(head[3]));
    record_count_ = le32(head.constData() + 4);
    header_length_ = le16(head.constData() + 8);
    record_length_ = le16(head.constData() + 10);
    codepage_ = dbf_codepage(static_cast<unsigned char>(head[29]));
    if (header_length_ < file_header_size + 1 || record_length_ < 1)
        bad_file(path, QStringLiteral("intestazione non valida"));

    const QByteArray descriptors = file_.read(header_length_ - file_header_size);
    int offset = 1;
    // The terminator ends the list, not the header length, because the header may hold further
    // bytes after it.
    for (int at = 0; at + descriptor_size <= descriptors.size(); at += descriptor_size) {
        const char* d = descriptors.constData() + at;
        if (d[0] == header_end)
            break;
        dbf_field f;
        f.name = QString::fromLatin1(d, static_cast<qsizetype>(strnlen(d, 11))).trimmed();
        f.type = static_cast<char>(QChar::fromLatin1(d[11]).toUpper().toLatin1());
        f.length = static_cast<unsigned char>(d[16]);
        f.decimals = static_cast<unsigned char>(d[17]);
        if (f.type == 'C') // the long-text convention: the decimals byte is the length's high byte
            f.length += f.decimals * 256, f.decimals = 0;
        // Fields of 10 and 8 bytes get offsets 1 and 11, and offset ends at 19, the shortest
        // record that can hold them. The check after the loop compares this with the record
        // length, so read can cut fields without running past the record.
        offsets_.push_back(offset);
        offset += f.length;
        fields_.push_back(f);
    }
    if (fields_.empty() || offset > record_length_)
        bad_file(path, QStringLiteral("descrizione dei campi non valida"));
    // With a header of 129 bytes and records of 50, a file of 630 bytes gives 501 / 50 = 10
    // records; the division drops the end-of-file byte or a partial record.
    const qint64 available = (file_.size() - header_length_) / record_length_;
    if (record_count_ > available)
        record_count_ = available; // a file cut short: only whole records count
}

// Returns exactly record_length_ bytes or throws, so callers can index the flag and the fields
// without checking the size. With a header of 129 and records of 50, record 2 starts at byte 229.
// The message counts from 1.
QByteArray dbf_file::read_record(qint64 record) {
    if (record < 0 || record >= record_count_)
        throw Error(QStringLiteral("Record dBASE inesistente: ") + QString::number(record + 1));
    if (!file_.seek(header_length_ + record * record_length_))
        throw Error(file_.errorString());
    QByteArray raw = file_.read(record_length_);
    if (raw.size() != record_length_)
        throw Error(QStringLiteral("Lettura fallita nel file ") + path_);
    return raw;
}

bool dbf_file::is_deleted(qint64 record) {
    return read_record(record).at(0) == deleted_flag;
}

QVariantList dbf_file::read(qint64 record) {
    const QByteArray raw = read_record(record);
    QVariantList values;
    values.reserve(static_cast<qsizetype>(fields_.size()));
    for (size_t i = 0; i < fields_.size(); ++i)
        values.append(decode(fields_[i], raw.mid(offsets_[i], fields_[i].length)));
    return values;
}

// Works on trimmed bytes except for C, whose leading spaces belong to the text, and I, which is
// binary and may contain bytes that look like spaces.
QVariant dbf_file::decode(const dbf_field& field, const QByteArray& raw) {
    const QByteArray trimmed = raw.trimmed();
    switch (field.type) {
    case 'C': {
        QByteArray text = raw;
        while (!text.isEmpty() && (text.endsWith(' ') || text.endsWith('\0')))
            text.chop(1);
        return codepage_.decode(text);
    }
    case 'N':
    case 'F': {
        // A field filled with asterisks stands for a number that did not fit, so like a blank one
        // it has no value to give.
        if (trimmed.isEmpty() || trimmed.count('*') == trimmed.size())
            return QVariant();
        bool ok = false;
        // Whole numbers stay exact as qint64, which a double cannot promise above 2^53. A point in
        // the text, or a number too large for 64 bits, falls through to the double below.
        if (field.decimals == 0 && !trimmed.contains('.')) {
            const qint64 n = trimmed.toLongLong(&ok);
            if (ok)
                return n;
        }
        const double d = trimmed.toDouble(&ok);
        return ok ? QVariant(d) : QVariant();
    }
    // Four binary bytes, low byte first. The cast to qint32 restores the sign, so FF FF FF FF
    // gives -1.
    case 'I':
        return raw.size() == 4
                   ? QVariant(static_cast<qint64>(static_cast<qint32>(le32(raw.constData()))))
                   : QVariant();
    case 'D': {
        const QDate d = QDate::fromString(QString::fromLatin1(trimmed), QStringLiteral("yyyyMMdd"));
        return d.isValid() ? QVariant(d) : QVariant();
    }
    case 'L':
        if (trimmed.isEmpty())
            return QVariant();
        switch (trimmed.at(0)) {
        case 'T':
        case 't':
        case 'Y':
        case 'y':
            return true;
        case 'F':
        case 'f':
        case 'N':
        case 'n':
            return false;
        default:
            return QVariant();
        }
    case 'M': {
        bool ok = false;
        // The field holds the number of a block in the memo file, as text. Blank, zero or
        // unreadable means there is no memo.
        const qint64 block = trimmed.toLongLong(&ok);
        if (!ok || block <= 0)
            return QVariant();
        return read_memo(block);
    }
    default:
        return codepage_.decode(trimmed);
    }
}

// The memo file is looked for once, at the first memo read, and the outcome is remembered in
// memo_tried_. The spellings of the extension matter where file names are case-sensitive. If none
// opens, memos read as empty text and the rest of the record stays readable.
QString dbf_file::read_memo(qint64 block) {
    if (!memo_tried_) {
        memo_tried_ = true;
        const QFileInfo info(path_);
        for (const char* ext : {".dbt", ".DBT", ".Dbt"}) {
            const QString memo_path =
                info.path() + QLatin1Char('/') + info.completeBaseName() + QLatin1String(ext);
            auto memo = std::make_unique<QFile>(memo_path);
            if (memo->open(QIODevice::ReadOnly)) {
                memo_ = std::move(memo);
                break;
            }
        }
    }
    if (!memo_)
        return {};
    // dBASE IV memo files give their block size in the header; dBASE III's are 512.
    int block_size = 512;
    if (version_ == 0x8B) {
        memo_->seek(20);
        const QByteArray size = memo_->read(2);
        if (size.size() == 2 && le16(size.constData()) > 0)
            block_size = le16(size.constData());
    }
    // Block numbers count from the start of the memo file, so block 3 of 512 bytes starts at byte
    // 1536.
    if (!memo_->seek(block * block_size))
        return {};
    QByteArray head = memo_->read(8);
    QByteArray text;
    // A memo with this mark carries its own length, which counts the 8 bytes already read: 20
    // means 12 bytes of text. The test against 8 keeps a smaller length from wrapping round in the
    // unsigned subtraction.
    if (head.size() == 8 && static_cast<unsigned char>(head[0]) == 0xFF &&
        static_cast<unsigned char>(head[1]) == 0xFF && head[2] == 0x08 && head[3] == 0x00) {
        const quint32 length = le32(head.constData() + 4);
        text = memo_->read(length > 8 ? length - 8 : 0);
    } else {
        // Without the mark the 8 bytes are already text. The text then runs over as many blocks as
        // needed, up to the end-of-file byte or the end of the file.
        text = head;
        while (!text.contains(end_of_file) && !memo_->atEnd())
            text += memo_->read(block_size);
        const qsizetype end = text.indexOf(end_of_file);
        if (end >= 0)
            text.truncate(end);
    }
    return codepage_.decode(text);
}

QByteArray dbf_encode_value(const dbf_field& field, const QVariant& value,
                            const dbf_codepage& codepage) {
    const int width = field.length;
    // A null logical is written as "?", which decode reads back as null.
    if (value.isNull())
        return QByteArray(width, field.type == 'L' ? '?' : ' ');
    switch (field.type) {
    case 'C': {
        // The cut comes after encoding, because the width counts bytes in the file and not
        // characters of the string.
        QByteArray bytes = codepage.encode(value.toString()).left(width);
        return bytes + QByteArray(width - bytes.size(), ' ');
    }
    case 'N':
    case 'F': {
        bool ok = false;
        QString text;
        if (field.decimals == 0) {
            qint64 n = value.toLongLong(&ok);
            // Text such as "2.5" is not a whole number, so it is read as a double and rounded half
            // away from zero: 2.5 gives 3 and -2.5 gives -3.
            if (!ok) {
                const double d = value.toDouble(&ok);
                n = static_cast<qint64>(d < 0 ? d - 0.5 : d + 0.5);
            }
            text = QString::number(n);
        } else {
            const double d = value.toDouble(&ok);
            text = QString::number(d, 'f', field.decimals);
        }
        if (!ok)
            throw Error(QStringLiteral("Valore non numerico per il campo ") + field.name +
                        QStringLiteral(": ") + value.toString());
        // The sign and the point count too: -12.50 takes six characters and is refused by a field
        // of width 5.
        if (text.size() > width)
            throw Error(QStringLiteral("Valore troppo grande per il campo ") + field.name +
                        QStringLiteral(": ") + text);
        return QByteArray(width - text.size(), ' ') + text.toLatin1();
    }
    case 'D': {
        const QDate d = date_of(value);
        if (!d.isValid())
            throw Error(QStringLiteral("Data non valida per il campo ") + field.name +
                        QStringLiteral(": ") + value.toString());
        return d.toString(QStringLiteral("yyyyMMdd")).toLatin1();
    }
    case 'L': {
        // Text is true as TRUE, T, 1 or Y in either case; other text is stored as false and raises
        // no error.
        const QString s = value.toString().trimmed().toUpper();
        const bool truth = value.typeId() == QMetaType::Bool
                               ? value.toBool()
                               : (s == QLatin1String("TRUE") || s == QLatin1String("T") ||
                                  s == QLatin1String("1") || s == QLatin1String("Y"));
        return QByteArray(1, truth ? 'T' : 'F');
    }
    default:
        throw Error(QStringLiteral("Tipo di campo dBASE non scrivibile: ") +
                    QChar::fromLatin1(field.type));
    }
}

// Values missing at the end of the list are written as null, and values beyond the last field are
// ignored. The whole record is encoded before the file is touched, so a bad value leaves the table
// unchanged.
void dbf_file::append(const QVariantList& values) {
    if (!(file_.openMode() & QIODevice::WriteOnly))
        throw Error(QStringLiteral("Il file ") + path_ +
                    QStringLiteral(" è aperto in sola lettura"));
    QByteArray record(1, live_flag);
    for (size_t i = 0; i < fields_.size(); ++i)
        record += dbf_encode_value(fields_[i], i < static_cast<size_t>(values.size())
                                         ? values[static_cast<qsizetype>(i)]
                                         : QVariant(),
                                   codepage_);
    // The end-of-file byte goes out with the record. The next append starts on that byte and
    // overwrites it, so one marker remains at the end.
    record.append(end_of_file);
    if (!file_.seek(header_length_ + record_count_ * record_length_) ||
        file_.write(record) != record.size())
        throw Error(QStringLiteral("Scrittura fallita nel file ") + path_ + QStringLiteral(": ") +
                    file_.errorString());
    // Counted after the write has succeeded, so a failed one does not add a record to the header.
    ++record_count_;
    write_header_counts();
}

// Overwrites the flag byte alone. The record keeps its place and data, and neither the count nor
// the numbers of other records change.
void dbf_file::mark_deleted(qint64 record) {
    read_record(record); // checks the number
    if (!file_.seek(header_length_ + record * record_length_) || file_.write(&deleted_flag, 1) != 1)
        throw Error(QStringLiteral("Scrittura fallita nel file ") + path_ + QStringLiteral(": ") +
                    file_.errorString());
    write_header_counts();
}

// Rewrites the first 8 bytes: the version as it was read, today's date and the count. The lengths
// and descriptors after them stay as they are. The flush hands the change to the system, so
// another handle on the same file can see it.
void dbf_file::write_header_counts() {
    char head[8];
    head[0] = static_cast<char>(version_);
    last_update_ = QDate::currentDate();
    put_date(head + 1, last_update_);
    put_le32(head + 4, static_cast<quint32>(record_count_));
    if (!file_.seek(0) || file_.write(head, 8) != 8 || !file_.flush())
        throw Error(QStringLiteral("Scrittura fallita nel file ") + path_ + QStringLiteral(": ") +
                    file_.errorString());
}

} // namespace morv
