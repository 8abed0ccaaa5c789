// libFuzzer target: object records one after the other. The first two bytes choose the
// file version (256..575), the third the section; the rest is the records' lines.

#include "fuzz_setup.h"

#include "model/jobs.h"
#include "model/report_file/report_file_lines.h"
#include "objects/object_records.h"
#include "objects/objs_type.h"

#include <QBuffer>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 3)
        return 0;
    morv::Tglobale& g = morv::fuzz::fuzz_globale();
    const int version = 256 + (data[0] | data[1] << 8) % 320;
    const int section = 1 + data[2] % 4;
    QByteArray bytes(reinterpret_cast<const char*>(data + 3), qsizetype(size - 3));
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    morv::report_line_reader in(buffer);
    g.loading = true;
    try {
        // Records are read until the input ends; each one is written again.
        for (int i = 0; i < 300 && !in.at_end(); ++i) {
            std::unique_ptr<morv::objs_type> o = morv::read_object_record(in, version, section);
            morv::report_line_writer out;
            morv::write_object_record(out, *o);
        }
    } catch (...) {
    }
    g.loading = false;
    return 0;
}
