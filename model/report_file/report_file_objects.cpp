/*
 * Holds the single object codec of the process in an owning slot. Installing another destroys the
 * previous one, so borrowed pointers and references must not be kept across
 * set_object_record_codec.
 */
#include "model/report_file/report_file_objects.h"

#include "support/errors.h"

namespace morv {

namespace {
std::unique_ptr<object_record_codec>& codec_slot() {
    static std::unique_ptr<object_record_codec> codec;
    return codec;
}
} // namespace

object_record_codec* installed_object_record_codec() {
    return codec_slot().get();
}

void set_object_record_codec(std::unique_ptr<object_record_codec> codec) {
    codec_slot() = std::move(codec);
}

object_record_codec& object_records() {
    if (!codec_slot())
        throw Error(QStringLiteral("Gli oggetti non sono disponibili in questo programma"));
    return *codec_slot();
}

} // namespace morv
