#pragma once
// The names of the image files of printed pages (outputs/page_image.h writes them,
// outputs/page_mail.h sends them).

#include <QString>

namespace morv {

// The file of page n of a range first..last: the chosen name without its extension,
// "_P" and the page in two digits unless the range ends at page 1, the extension; the
// file's name and extension lower-cased, its folder kept ("Report.JPG" page 2 of 3:
// "report_P02.jpg").
QString page_image_file_name(const QString& chosen, int page, int last_page);


} // namespace morv
