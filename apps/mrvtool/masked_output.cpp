#include "masked_output.h"

#include "support/secrets.h"

namespace morv::tool {

masked_output::masked_output(std::FILE* file, bool masking) : file_(file), masking_(masking) {
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

masked_output::~masked_output() {
    write_lines(true);
}

qint64 masked_output::writeData(const char* data, qint64 size) {
    pending_.append(data, size);
    write_lines(false);
    return size;
}

// A secret never spans a line end, so whole lines are masked; the unfinished rest waits
// for its line end or for the end of the output.
void masked_output::write_lines(bool including_the_last) {
    const qsizetype end = including_the_last ? pending_.size() : pending_.lastIndexOf('\n') + 1;
    if (end <= 0)
        return;
    const QByteArray lines = pending_.left(end);
    pending_.remove(0, end);
    const QByteArray shown = masking_ ? masked_text(QString::fromUtf8(lines)).toUtf8() : lines;
    std::fwrite(shown.constData(), 1, std::size_t(shown.size()), file_);
    std::fflush(file_);
}

} // namespace morv::tool
