#pragma once
// A running document of the printer: a PDF drawn at the device's density and paper size
// into a temporary file, and the spooler job it goes to when it ends.

#include "printer.h"

#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryFile>

#include <memory>

namespace morv {

struct TPrinter::Document {
    DeviceGeometry geometry;
    std::unique_ptr<SpoolerJob> job; // cancels itself when never handed a document
    QTemporaryFile file;
    std::unique_ptr<QPdfWriter> writer;
    QPainter painter; // declared last: ends before the writer and the file go
};

} // namespace morv
