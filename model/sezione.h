#pragma once
// A section: a band of a logical page repeated per record of its query. Section 1 is
// the page itself; every other section has a parent on the same page.

#include "section_part.h"

#include <QFont>
#include <QString>
#include <QStringList>

#include <memory>

namespace morv {

class cl_sezione {
public:
    // Builds the section with its defaults; page is the logical page it belongs to.
    cl_sezione(int number, int parent, int page);
    ~cl_sezione();
    cl_sezione(const cl_sezione&) = delete;
    cl_sezione& operator=(const cl_sezione&) = delete;

    static constexpr int max_name_length = 30;
    static constexpr int max_record_name_length = 24;

    // The section's name, or its default name when empty.
    QString name() const;
    void set_name(const QString& name);
    QString stored_name() const { return name_; }
    static QString default_name(int number, int page);

    int number;
    int parent() const { return parent_; }
    // Setting the parent forces fill_tutto below the second level (and for section 1).
    void set_parent(int parent);
    int page;

    double top = 0;
    double group_height = 0;
    double height = 0;
    bool autosize = false;
    QStringList sql_select;
    QStringList sql_scripts;
    QString export_sql;
    QString export_filename;
    QFont font;
    // The file stores a colour with every font; QFont has none.
    int font_colour = 0;
    bool dont_break_fields = true;
    bool dont_break_subsections = true;
    bool blanks = false;
    bool fill_tutto = true;
    bool senza_dati = false;
    bool stampa_anche_se_vuota = true;
    bool dont_print = false;
    bool print_only_if_subsection_has_records = false;
    bool reprint = false;
    bool conta_records = false;
    QString record_name;
    bool draw_rectangle = false;
    bool draw_bottom_line = false;
    bool draw_last_line = false;
    QString obj_pos_width;
    QStringList start_record_sql;
    bool export_ = true;
    QString codice_record;

    // "Elementi grafici sezione": 0 none, 1 rectangle, 2 bottom line.
    int draw() const { return draw_rectangle ? 1 : draw_bottom_line ? 2 : 0; }
    void set_draw(int value);

    void set_record_name(const QString& name) { record_name = name.left(max_record_name_length); }

    // Filled by the data layer (the section's query on "db_report") and the print layer.
    std::unique_ptr<section_part> query;
    std::unique_ptr<section_part> print_objects;
    // Closes the section's query when it has one.
    void close_query();

private:
    int parent_ = 0;
    QString name_;
};

} // namespace morv
