/*
 * Sets a section's defaults and keeps the rules between its fields: the number decides the
 * starting flags, size and fallback name, and the parent decides whether fill_tutto is forced on.
 */
#include "sezione.h"


namespace morv {

cl_sezione::cl_sezione(int number_, int parent, int page_)
    : number(number_), page(page_), autosize(number_ <= 2), stampa_anche_se_vuota(number_ != 1),
      reprint(number_ == 1) {
    if (number == 1) {
        height = 28;
        group_height = height;
    }
    set_parent(number == 1 ? 0 : parent);
}

cl_sezione::~cl_sezione() = default;

QString cl_sezione::default_name(int number, int page) {
    QString base;
    switch (number) {
    case 1: base = QStringLiteral("Principale"); break;
    case 2: base = QStringLiteral("Dettaglio"); break;
    // Section 3 on page 2 becomes GB_1_2.
    default: base = QStringLiteral("GB_%1").arg(number - 2); break;
    }
    if (page > 1)
        base += QStringLiteral("_%1").arg(page);
    return base;
}

// The default is worked out on each call, so an unnamed section changes name when it is
// renumbered.
QString cl_sezione::name() const { return name_.isEmpty() ? default_name(number, page) : name_; }

void cl_sezione::set_name(const QString& name) { name_ = name.left(max_name_length); }

void cl_sezione::set_parent(int parent) {
    parent_ = number == 1 ? 0 : parent;
    // Only ever switches the flag on; moving back under section 1 leaves it as it was.
    if (number == 1 || parent_ != 1)
        fill_tutto = true;
}

void cl_sezione::set_draw(int value) {
    draw_rectangle = value == 1;
    draw_bottom_line = value == 2;
}

void cl_sezione::close_query() {
    if (query)
        query->close();
}

} // namespace morv
