#pragma once
// The report's settings, stored in the report file.

#include <QFont>
#include <QString>
#include <QStringList>

namespace morv {

struct report_settings {
    bool report_mode = true;
    int logical_page_count = 1;
    QString descrizione_report;
    QString printer_main;
    QString printer_alt;
    QString tray_main;
    QString tray_alt;
    bool forza_printer_report = false;
    // The addresses the print dialog offers for e-mail, the first preselected; set by a
    // host of the runtime library, never stored in the file.
    QStringList email_addresses;
    int numero_copie_default = 1;
    int phisical_page_width = 0;
    int phisical_page_height = 0;
    bool autosize_page = true;
    int paper_height = 0;
    bool compressed_bmp = true;
    int jpeg_compression_quality = 90;
    int jpeg_percentuale = 100;
    QString default_image_filename;
    QString default_export_filepath;
    bool force_font_exist = false;
    bool show_hidden_objects = false;
    bool legacy_landscape = false;
    bool textmode_report = false;
    QFont textmode_font;
    // The file stores a colour with every font; QFont has none.
    int textmode_font_colour = 0;
    int textmode_columns = 0;
    int textmode_rows = 0;
    int textmode_cpi = 0;
    int textmode_lpi = 0;
    bool log_parametri = false;
    bool create_index = false;
    bool show_index = false;
    bool sql_debug = false;
    bool log_all_events = false;
    bool use_griglia = true;
    int griglia = 8;
    bool db_use_alias = false;
    QString db_alias_or_driver;
    QString db_table;
    QStringList db_params;
    bool login_prompt = false;
    QString default_code_field;
    bool use_transaction = false;
    bool commit_transaction = false;
    int isolation = 0;
    QStringList sql_pre_01;
    QStringList sql_pre_02;
    QStringList sql_pre_03;
    QStringList sql_post_01;
    QStringList stored_procs;

    // Values a file assumes when it does not set them (they differ from a new report's).
    static report_settings read_defaults();
};

} // namespace morv
