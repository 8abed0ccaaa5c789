#pragma once
// The dialogs the main window opens, installed by the modules that build them. A command
// whose dialog is not installed stays disabled in the menus and on the speed bar.

#include <functional>

namespace morv {

struct designer_dialogs {
    // The editing dialog of the object at a list position (text, image, frame or line).
    std::function<void(int position)> edit_object;
    // The links dialog of the object at a list position.
    std::function<void(int position)> object_links;
    // The general settings dialog.
    std::function<void()> general_settings;
    // The section dialog of a section of the current page; page_mode for section 1's page.
    std::function<void(int section, bool page_mode)> section_settings;
    // The object list of a section of the current page.
    std::function<void(int section)> object_list;
    // The database fields window, of every section (all) or of the current one.
    std::function<void(bool all_sections)> database_fields;
    // The free query window on the report's database.
    std::function<void()> free_query;
};

// The installed dialogs; a module fills its member at start-up.
designer_dialogs& installed_designer_dialogs();

} // namespace morv
