#pragma once
// Editing the section tree of the current logical page.

#include <QFont>
#include <QString>
#include <QStringList>

namespace morv {

// Adds a section under the current section (the designer's command). Returns its number,
// or 0 when nothing was added (label report, or four sections already).
int add_section();
// Deletes section i (not 1) with its children and objects, and renumbers the rest.
void delete_section(int i);

// What the section dialog confirms, as typed.
struct section_settings {
    QString name;
    QString top;
    QString height;
    QString group_height;
    QFont font;
    bool font_changed = false;
    QStringList sql_select;
    bool autosize = false;
    bool conta_records = false;
    bool export_ticked = false;
    bool export_available = true;

    // Section 1 only: the page.
    bool landscape = false;
    QString page_width;
    QString page_height;
    QString margin_left;
    QString margin_top;
    QString profile_printer;
    QString profile_tray;
    int device_mode = 0;
};

// Applies the settings to section i of the current page after checking every rule; a rule
// that fails has shown its message and nothing more is applied. Returns success.
bool apply_section_settings(int i, const section_settings& settings);

} // namespace morv
