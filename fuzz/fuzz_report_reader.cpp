// libFuzzer target: a whole report file, header to the last object record.

#include "fuzz_setup.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    morv::fuzz::read_report_bytes(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    return 0;
}
