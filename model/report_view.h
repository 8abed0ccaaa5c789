#pragma once
// What the global context tells the designer. The runtime library runs with no view.

#include <QString>

namespace morv {

class report_view {
public:
    virtual ~report_view() = default;
    virtual void show_modified(bool modified) = 0;
    virtual void set_caption(const QString& caption) = 0;
    virtual void redraw() = 0;
    virtual void show_page_panels(int page, bool visible) = 0;
    // External pages get disabled panels in their own colour.
    virtual void color_page_panels(int page, bool external) = 0;
    virtual void place_section_panel(int page, int section) = 0;
    virtual void hide_section_panel(int page, int section) = 0;
    virtual void enter_system_operator_mode() = 0;
    // The operator's key asks for the password; a view that cannot ask ignores it.
    virtual void ask_system_operator_password() {}
    virtual void release_mouse_clipping() = 0;
};

} // namespace morv
