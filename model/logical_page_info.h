#pragma once
#include <QString>

namespace morv {

// How a logical page is stored: in the report, or in a logical-page file of its own.
struct cl_logical_page_info {
    bool external = false;
    QString page_id;
    QString external_file;
    QString description;
    bool message_if_not_printed = true;
};

} // namespace morv
