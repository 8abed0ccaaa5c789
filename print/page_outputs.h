#pragma once
// Where printed pages go besides the printer: image files and e-mail. The outputs
// module installs the writers; the names of the files follow one rule.

#include <QString>
#include <QStringList>

#include <functional>

namespace morv {

// The file of page n of a range first..last: the chosen name without its extension,
// "_P" and the page in two digits unless the range ends at page 1, the extension; the
// file's name and extension lower-cased, its folder kept ("Report.JPG" page 2 of 3:
// "report_P02.jpg").
QString page_image_file_name(const QString& chosen, int page, int last_page);

struct page_output_hooks {
    // Sends the written images by e-mail to a recipient.
    std::function<bool(const QStringList& files, const QString& recipient)> send_mail;
};
page_output_hooks& page_outputs();

} // namespace morv
