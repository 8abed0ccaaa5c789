/*
 * Streams a table to disk. The constructor writes a header with a count of zero, append adds one
 * encoded record per call, and finish ends the file and patches in the real count. It must be
 * called once, after the last append.
 */
#include "data/engines/dbf_writer.h"

#include "support/errors.h"

namespace morv {

namespace {
constexpr char end_of_file = 0x1A;
constexpr char live_flag = ' ';
} // namespace

dbf_writer::dbf_writer(const QString& path, std::vector<dbf_field> fields)
    : file_(path), fields_(std::move(fields)) {
    // Built before the truncating open, so an error raised here leaves an existing file as it was.
    const QByteArray header = dbf_header(fields_, 0);
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Truncate))
        write_failed();
    if (file_.write(header) != header.size())
        write_failed();
}

void dbf_writer::append(const QVariantList& values) {
    record_.clear();
    record_.append(live_flag);
    for (size_t i = 0; i < fields_.size(); ++i) {
        const auto at = static_cast<qsizetype>(i);
        record_ +=
            dbf_encode_value(fields_[i], at < values.size() ? values[at] : QVariant(), codepage_);
    }
    if (file_.write(record_) != record_.size())
        write_failed();
    ++count_;
}

void dbf_writer::finish() {
    if (file_.write(&end_of_file, 1) != 1)
        write_failed();
    // Least significant byte first, whatever the host's order: 300 becomes 2C 01 00 00.
    char count[4];
    for (int i = 0; i < 4; ++i)
        count[i] = static_cast<char>((quint32(count_) >> (8 * i)) & 0xFF);
    if (!file_.seek(dbf_record_count_offset) || file_.write(count, 4) != 4 || !file_.flush())
        write_failed();
    file_.close();
    if (file_.error() != QFileDevice::NoError)
        write_failed();
}

void dbf_writer::write_failed() {
    throw Error(QStringLiteral("Scrittura fallita nel file ") + file_.fileName() +
                QStringLiteral(": ") + file_.errorString());
}

} // namespace morv
