#pragma once
// The object record: what the rest of the system handles of every object on a logical
// page. The kind-specific classes (text, image, frame and line) derive from it; asking a
// record for another kind's part abandons the operation.

#include "common_attributes.h"
#include "object_kinds.h"
#include "print_request.h"
#include "reference_obj.h"

#include "model/page_object.h"

#include <QString>

#include <cstdint>

namespace morv {

class label_obj;
class bmp_obj;
class graphic_obj;

class objs_type : public page_object {
public:
    ~objs_type() override;
    objs_type(const objs_type&) = delete;
    objs_type& operator=(const objs_type&) = delete;

    // 1..6, see object_kinds.h.
    virtual int kind_code() const = 0;
    obj_kind kind() const override { return static_cast<obj_kind>(kind_code()); }

    // The links to other objects.
    reference_obj reference;
    // Print time: the print operation reports the object complete without drawing it.
    bool hidden = false;
    // The geometry seen the last time the record noticed a change (design pixels).
    int last_left = 0;
    int last_top = 0;
    int last_width = 0;
    int last_height = 0;
    // Print time, centimetres: vertical displacement, and growth of a frame or line.
    double top_shift = 0;
    double stretch = 0;

    // The control's caption: the name, and for a fixed text also the text printed.
    QString caption;
    // Unique within the logical page; drawn at creation.
    std::int32_t tag = 0;
    // 0..9, see visibility.h.
    int visibility_rule = 0;
    cl_common_attributes common;
    QString hint;
    bool show_hint = true;
    // Shown in the designer.
    bool visible = true;

    QString name() const { return caption; }
    virtual void set_name(const QString& name) { caption = name; }

    // Design pixels, relative to the section. Setting one of them lets the objects that
    // follow this one move or resize with it.
    int left() const { return geometry.x(); }
    int top() const { return geometry.y(); }
    int width() const { return geometry.width(); }
    int height() const { return geometry.height(); }
    int bottom() const { return top() + height(); }
    void set_left(int left);
    void set_top(int top);
    void set_width(int width);
    void set_height(int height);
    void set_bounds(int left, int top, int width, int height);
    void move_to(int left, int top) override;

    // Bottom-anchoring only holds for objects of section 1.
    void set_anchored_bottom(bool anchored);

    virtual void set_visibility_rule(int rule);
    bool selected() const { return common.selected; }
    // The designer's display of the selection.
    virtual void show_selected(bool selected);

    // The left and top to use for a move (text objects snap; others keep them).
    virtual int snap_left(int left) const { return left; }
    virtual int snap_top(int top) const { return top; }

    bool is_text() const { return morv::is_text_kind(kind_code()); }
    bool is_image() const { return kind_code() == kind::bitmap; }
    bool is_graphic() const { return morv::is_graphic_kind(kind_code()); }

    // The kind's part; the wrong kind abandons the operation (a programming error).
    label_obj& label();
    const label_obj& label() const;
    bmp_obj& bitmap();
    const bmp_obj& bitmap() const;
    graphic_obj& graphic();
    const graphic_obj& graphic() const;
    label_obj* as_label();
    bmp_obj* as_bitmap();
    graphic_obj* as_graphic();

    // Prints the object (see print_request). True when complete, false when a text did not
    // fit and continues on the next page. Hidden records, and any record while another
    // one is printing, answer true at once.
    bool print(print_request& request);

    // Stores the current geometry as the last one seen, without telling anybody.
    void remember_geometry();
    // True while the objects that follow this one are being told of its change.
    bool telling_followers() const { return following_; }

protected:
    explicit objs_type(int section);

    virtual bool print_object(print_request& request) = 0;
    // A kind may adjust what a size change means (a frame keeps its extent).
    virtual void apply_size(int width, int height);

private:
    // Lets the followers follow a change of geometry.
    void notice_change(const QRect& before);
    bool following_ = false;
};

// True while some object's print routine runs, in the current job's print or outside any
// (the re-entry guard of the object print operation).
bool object_print_in_progress();

} // namespace morv
