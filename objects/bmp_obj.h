#pragma once
// The image object: a picture stretched into its rectangle, or a file whose name a
// formula computes for each record (a dynamic image).

#include "objs_type.h"

#include <QImage>
#include <QStringList>

#include <optional>

namespace morv {

class bmp_obj : public objs_type {
public:
    explicit bmp_obj(int section);

    int kind_code() const override { return kind::bitmap; }

    // The picture printed, stretched to the object's size.
    QImage picture;
    // The control takes the picture's size when a picture is loaded.
    bool auto_size = false;

    // Attributes, in the order the object declares them.
    // A text formula whose value names the file to print; empty prints the picture.
    QString dynamic_image;
    bool autosize_to_dynamic_image = false;
    bool may_not_exceed_loaded_size = false;
    bool dynamic_image_must_exist = false;
    // The design picture kept during a print run.
    std::optional<QImage> saved_picture;
    // Its geometry, which loading dynamic pictures may change; restored with it.
    std::optional<QRect> saved_geometry;
    // Files this object already reported as too large.
    QStringList warned_files;
    // The size after the report was read, and the height stored in the report.
    int loaded_width = 0;
    int loaded_height = 0;
    int design_height = 0;

    // Loads a picture file with the resizing rules; false when it cannot be read.
    bool load_dynamic_picture(const QString& file);
    // The picture as the designer shows it (inverted while selected).
    QImage shown_picture() const;

protected:
    bool print_object(print_request& request) override;
};

// Loads the dynamic pictures of a section of the current page for the current record
// (section 0 means section 1); a failure is shown and abandons the print.
void load_dynamic_pictures(int section);

// Around a print run: every image object with a dynamic image on every logical page in
// use keeps its design picture, and gets it back afterwards.
void save_design_pictures();
void restore_design_pictures();

} // namespace morv
