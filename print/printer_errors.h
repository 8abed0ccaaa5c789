#pragma once
// The one exception kind of the printer layer and its texts.

#include "support/errors.h"

namespace morv {

class EPrinter : public Error {
public:
    using Error::Error;
};

namespace printer_text {
inline QString not_printing() {
    return QStringLiteral("Printer is not currently printing");
}
inline QString printing() {
    return QStringLiteral("Printing in progress");
}
inline QString index_out_of_range() {
    return QStringLiteral("Printer index out of range");
}
inline QString not_valid() {
    return QStringLiteral("Printer selected is not valid");
}
inline QString not_supported() {
    return QStringLiteral("Operation not supported on selected printer");
}
inline QString no_default() {
    return QStringLiteral("There is no default printer currently selected");
}
} // namespace printer_text

} // namespace morv
