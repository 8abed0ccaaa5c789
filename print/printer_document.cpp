#include "printer_document.h"

#include "printer_errors.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>

namespace morv {

namespace {

QPageLayout page_layout(const DeviceGeometry& g) {
    // Exactly the sheet's millimetres: a size near a named paper stays the size asked for.
    const QPageSize size(QSizeF(g.sheet_width / 100.0, g.sheet_length / 100.0),
                         QPageSize::Millimeter, QString(), QPageSize::ExactMatch);
    const QMarginsF margins(g.margin_left / 100.0, g.margin_top / 100.0, g.margin_right / 100.0,
                            g.margin_bottom / 100.0);
    QPageLayout layout(size, g.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(), QPageLayout::Millimeter);
    layout.setMargins(margins);
    return layout;
}

// Qt dates a PDF with the moment it was written. With SOURCE_DATE_EPOCH set (reproducible
// output: the same print gives the same bytes) the creation date of the document's
// information dictionary, which Qt writes at the head of the file, is set to that moment
// instead; the date keeps its length, so no offset of the file moves.
void apply_source_date(QFile& pdf) {
    bool ok = false;
    const qint64 epoch = qEnvironmentVariable("SOURCE_DATE_EPOCH").toLongLong(&ok);
    if (!ok || epoch < 0 || !pdf.open(QIODevice::ReadWrite))
        return;
    const QByteArray head = pdf.read(4096);
    static const QByteArray key("/CreationDate (D:");
    const qsizetype at = head.indexOf(key);
    const QByteArray date = QDateTime::fromSecsSinceEpoch(epoch, Qt::UTC)
                                .toString(QStringLiteral("yyyyMMddHHmmss"))
                                .toLatin1();
    const qsizetype digits = at + key.size();
    if (at >= 0 && date.size() == 14 && head.size() >= digits + 15 && head.at(digits + 14) == 'Z') {
        pdf.seek(digits);
        pdf.write(date);
    }
    pdf.close();
}

// The abort procedure: the interface stays alive (a cancel button can be pressed) while
// pages are produced.
void process_pending_messages() {
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

} // namespace

void TPrinter::BeginDoc() {
    CheckPrinting(false);
    GetPrinterIndex();
    if (!opened_)
        throw EPrinter(printer_text::not_valid());
    geometry_.reset();
    measure_ = QImage();
    state_ = State::no_handle;

    auto doc = std::make_unique<Document>();
    doc->geometry = device_geometry(*opened_, devmode_);
    JobOptions options = driver_job_options(*opened_, devmode_);
    options.output_folder = output_folder_;
    try {
        doc->job = spooler_->create_job(device_name_, Title, options);
    } catch (const Error& e) {
        throw EPrinter(e.text());
    }
    doc->file.setFileTemplate(QDir::tempPath() + QStringLiteral("/morvane-XXXXXX.pdf"));
    if (!doc->file.open())
        throw EPrinter(doc->file.errorString());
    doc->writer = std::make_unique<QPdfWriter>(&doc->file);
    doc->writer->setCreator(QStringLiteral("Morvane"));
    doc->writer->setTitle(Title);
    doc->writer->setResolution(doc->geometry.dpi_y);
    if (!doc->writer->setPageLayout(page_layout(doc->geometry)) ||
        !doc->painter.begin(doc->writer.get()))
        throw EPrinter(printer_text::not_valid());
    // Device pixels across keep the horizontal density.
    if (doc->geometry.dpi_x != doc->geometry.dpi_y)
        doc->painter.scale(double(doc->geometry.dpi_y) / doc->geometry.dpi_x, 1.0);

    geometry_ = doc->geometry;
    document_ = std::move(doc);
    state_ = State::device_context;
    GetCanvas().attach(&document_->painter);
    printing_ = true;
    aborted_ = false;
    page_number_ = 1;
}

int TPrinter::current_job_id() const {
    return document_ ? document_->job->id() : 0;
}

void TPrinter::NewPage() {
    CheckPrinting(true);
    process_pending_messages();
    document_->writer->newPage();
    ++page_number_;
}

void TPrinter::EndDoc() {
    CheckPrinting(true);
    end_document(!aborted_);
}

void TPrinter::Abort() {
    CheckPrinting(true);
    document_->job->cancel();
    aborted_ = true;
    EndDoc();
}

void TPrinter::end_document(bool submit) {
    std::unique_ptr<Document> doc = std::move(document_);
    const int pages = page_number_;
    GetCanvas().detach();
    printing_ = false;
    aborted_ = false;
    page_number_ = 0;
    state_ = State::no_handle;
    geometry_.reset();

    doc->painter.end();
    doc->writer.reset();
    doc->file.close();
    if (!submit)
        return;
    apply_source_date(doc->file);
    try {
        doc->job->submit(doc->file.fileName());
    } catch (const Error& e) {
        throw EPrinter(e.text());
    }
    last_document_ =
        PrintedDocument{device_name_, Title, doc->job->id(), doc->job->output_file(), pages};
    if (!last_document_->output_file.isEmpty())
        written_files_ << last_document_->output_file;
}

} // namespace morv
