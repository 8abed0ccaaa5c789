#pragma once
// What a logical page knows of the objects on it: kind, section and design geometry.
// The object records themselves (text, image, frame, line) build on this.

#include <QFont>
#include <QRect>
#include <QString>
#include <QStringList>

namespace morv {

// Object kinds, numbered as stored in report files.
enum class obj_kind {
    testo = 1,
    variabile = 2,
    formula = 3,
    bitmap = 4,
    rettangolo = 5,
    linea = 6
};

class page_object {
public:
    virtual ~page_object() = default;

    virtual obj_kind kind() const = 0;
    bool is_text_kind() const {
        return kind() == obj_kind::testo || kind() == obj_kind::variabile ||
               kind() == obj_kind::formula;
    }
    bool is_graphic_kind() const {
        return kind() == obj_kind::rettangolo || kind() == obj_kind::linea;
    }

    // A section's new font reaches its text objects; other kinds ignore it.
    virtual void apply_section_font(const QFont&) {}
    // Moves the object keeping its size; object records let the objects that follow
    // this one move with it.
    virtual void move_to(int left, int top) { geometry.moveTo(left, top); }

    // Number of the section the object belongs to (1..4).
    int section = 1;
    // Position and size in design pixels, relative to the section.
    QRect geometry;
    // Follows the bottom of the page when the page height changes.
    bool anchored_bottom = false;

    // What was corrected when the logical page was read (the reasons, in order). The name
    // stays as it was so that formulas and links keep finding the object; the designer's
    // views and the report check show the mark instead. Never stored in the file.
    QStringList load_corrections;
    bool corrected_after_load() const { return !load_corrections.isEmpty(); }
};

} // namespace morv
