/*
 * Turns the loaded report model into a tree of Qt JSON values and, on request, into indented text.
 * dump_report and dump_page_file both gather plain values through the dump helpers and pass the
 * finished tree through with_secrets as their last step. The helpers mask nothing themselves, so a
 * new entry point has to return through with_secrets too. Settings come from the Tglobale passed
 * in, while pages and label measures come from logical_page() and misure(), so all of them must
 * describe the same report when a dump is taken.
 */
#include "model/report_file/report_file_dump.h"

#include "model/globale.h"
#include "model/jobs.h"
#include "model/misure.h"
#include "model/report_file/report_file_lines.h"
#include "model/report_file/report_file_objects.h"

#include "support/secrets.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace morv {

namespace {

// An empty list becomes an empty array, so its key stays in the dump instead of disappearing.
QJsonArray strings(const QStringList& list) {
    return QJsonArray::fromStringList(list);
}

// Copies db_params as it stands, so the result still holds the connection's passwords in clear.
// with_secrets later overwrites that entry by its key, so "db_params" must be spelled the same in
// both places.
QJsonObject dump_settings(const Tglobale& g) {
    QJsonObject s;
    s["report_mode"] = g.report_mode;
    s["logical_page_count"] = g.logical_page_count;
    s["descrizione_report"] = g.descrizione_report;
    s["printer_main"] = g.printer_main;
    s["printer_alt"] = g.printer_alt;
    s["tray_main"] = g.tray_main;
    s["tray_alt"] = g.tray_alt;
    s["forza_printer_report"] = g.forza_printer_report;
    s["numero_copie_default"] = g.numero_copie_default;
    s["phisical_page_width"] = g.phisical_page_width;
    s["phisical_page_height"] = g.phisical_page_height;
    s["autosize_page"] = g.autosize_page;
    s["paper_height"] = g.paper_height;
    s["compressed_bmp"] = g.compressed_bmp;
    s["jpeg_compression_quality"] = g.jpeg_compression_quality;
    s["jpeg_percentuale"] = g.jpeg_percentuale;
    s["default_image_filename"] = g.default_image_filename;
    s["default_export_filepath"] = g.default_export_filepath;
    s["force_font_exist"] = g.force_font_exist;
    s["show_hidden_objects"] = g.show_hidden_objects;
    s["legacy_landscape"] = g.legacy_landscape;
    s["textmode_report"] = g.textmode_report;
    s["textmode_font"] = dump_font(g.textmode_font, g.textmode_font_colour);
    s["textmode_columns"] = g.textmode_columns;
    s["textmode_rows"] = g.textmode_rows;
    s["textmode_cpi"] = g.textmode_cpi;
    s["textmode_lpi"] = g.textmode_lpi;
    s["log_parametri"] = g.log_parametri;
    s["create_index"] = g.create_index;
    s["show_index"] = g.show_index;
    s["sql_debug"] = g.sql_debug;
    s["log_all_events"] = g.log_all_events;
    s["use_griglia"] = g.use_griglia;
    s["griglia"] = g.griglia;
    s["db_use_alias"] = g.db_use_alias;
    s["db_alias_or_driver"] = g.db_alias_or_driver;
    s["db_table"] = g.db_table;
    s["db_params"] = strings(g.db_params);
    s["login_prompt"] = g.login_prompt;
    s["default_code_field"] = g.default_code_field;
    s["use_transaction"] = g.use_transaction;
    s["commit_transaction"] = g.commit_transaction;
    s["isolation"] = g.isolation;
    s["sql_pre_01"] = strings(g.sql_pre_01);
    s["sql_pre_02"] = strings(g.sql_pre_02);
    s["sql_pre_03"] = strings(g.sql_pre_03);
    s["sql_post_01"] = strings(g.sql_post_01);
    s["stored_procs"] = strings(g.stored_procs);
    return s;
}

// The label measures are read from the shared misure() object and not from a Tglobale, which is
// why this helper takes no argument.
QJsonObject dump_measures() {
    const Tmisure& m = misure();
    QJsonObject o;
    o["lab_per_row"] = m.lab_per_row;
    o["lab_per_page"] = m.lab_per_page;
    o["labels_gap_x"] = m.labels_gap_x;
    o["labels_gap_y"] = m.labels_gap_y;
    o["show_griglia"] = m.show_griglia;
    o["print_bordo"] = m.print_bordo;
    o["pagina_intera"] = m.pagina_intera;
    return o;
}

QJsonObject dump_info(const cl_logical_page_info& info) {
    QJsonObject o;
    o["external"] = info.external;
    o["page_id"] = info.page_id;
    o["external_file"] = info.external_file;
    o["description"] = info.description;
    o["message_if_not_printed"] = info.message_if_not_printed;
    return o;
}

QJsonObject dump_profile(const cl_print_profile& p) {
    QJsonObject o;
    o["name"] = p.name();
    o["profile_printer"] = p.profile_printer;
    o["profile_tray"] = p.profile_tray;
    o["device_mode"] = p.device_mode;
    o["margin_left"] = p.margin_left;
    o["margin_top"] = p.margin_top;
    return o;
}

QJsonObject dump_section(const cl_sezione& s) {
    QJsonObject o;
    o["number"] = s.number;
    o["name"] = s.name();
    o["parent"] = s.parent();
    o["top"] = s.top;
    o["height"] = s.height;
    o["group_height"] = s.group_height;
    o["autosize"] = s.autosize;
    o["sql_select"] = strings(s.sql_select);
    o["sql_scripts"] = strings(s.sql_scripts);
    o["export_sql"] = s.export_sql;
    o["export_filename"] = s.export_filename;
    o["font"] = dump_font(s.font, s.font_colour);
    o["dont_break_fields"] = s.dont_break_fields;
    o["dont_break_subsections"] = s.dont_break_subsections;
    o["blanks"] = s.blanks;
    o["fill_tutto"] = s.fill_tutto;
    o["senza_dati"] = s.senza_dati;
    o["stampa_anche_se_vuota"] = s.stampa_anche_se_vuota;
    o["dont_print"] = s.dont_print;
    o["print_only_if_subsection_has_records"] = s.print_only_if_subsection_has_records;
    o["reprint"] = s.reprint;
    o["conta_records"] = s.conta_records;
    o["record_name"] = s.record_name;
    o["draw"] = s.draw();
    o["draw_last_line"] = s.draw_last_line;
    o["obj_pos_width"] = s.obj_pos_width;
    o["start_record_sql"] = strings(s.start_record_sql);
    // The field carries a trailing underscore because export is a C++ keyword; the JSON key needs
    // none.
    o["export"] = s.export_;
    o["codice_record"] = s.codice_record;
    return o;
}

// Pages, sections and objects count from 1. A null slot is left out, so a place in the array can
// differ from the index in the page: if section 2 is null, section 3 becomes the second entry.
QJsonObject dump_page(int p) {
    const cl_logical_page& page = logical_page(p);
    QJsonObject o;
    o["landscape"] = page.landscape;
    o["page_width"] = page.page_width;
    o["page_height"] = page.page_height();
    // Only the name is written here; the profile's values are in the profiles array below.
    o["current_profile"] = page.current_profile().name();
    QJsonArray profiles;
    for (const auto& profile : page.profiles())
        profiles.append(dump_profile(*profile));
    o["profiles"] = profiles;
    QJsonArray sections;
    for (int n = 1; n <= page.section_count; ++n)
        if (const cl_sezione* s = page.section(n))
            sections.append(dump_section(*s));
    o["sections"] = sections;
    QJsonArray objects;
    // The codec knows the fields of each object kind. If none is installed, the dump still
    // succeeds, but each object shrinks to its kind as a number, so two such dumps can look equal
    // although the objects differ.
    const object_record_codec* codec = installed_object_record_codec();
    for (int i = 1; i <= page.object_count; ++i)
        if (const page_object* object = page.object(i))
            objects.append(codec ? codec->dump(*object)
                                 : QJsonObject{{"kind", int(object->kind())}});
    o["objects"] = objects;
    return o;
}

// Declared ahead because masked_object and masked_value call each other to walk nested objects.
QJsonValue masked_value(const QJsonValue& value, const QStringList& params);

// Every text of the dump with the secrets masked: the connection's own lines by their
// names, and its secret values wherever else they were written (a script, a formula).
QJsonObject masked_object(const QJsonObject& object, const QStringList& params) {
    // Builds a new object under the same keys. Only values are masked, so a secret must not be
    // used as a key.
    QJsonObject result;
    for (auto it = object.begin(); it != object.end(); ++it)
        result[it.key()] = masked_value(it.value(), params);
    return result;
}

// Strings go through masked_text, while objects and arrays are rebuilt item by item to any depth.
// A script line in settings, for example, is reached as object, then array, then string.
QJsonValue masked_value(const QJsonValue& value, const QStringList& params) {
    if (value.isString())
        return masked_text(value.toString(), params);
    if (value.isObject())
        return masked_object(value.toObject(), params);
    if (value.isArray()) {
        QJsonArray result;
        for (const QJsonValue& item : value.toArray())
            result.append(masked_value(item, params));
        return result;
    }
    // Numbers, booleans and null pass unchanged.
    return value;
}

// Masks in two passes: first the connection's lines by their names, then every string in the tree
// by the secret values. The first pass is skipped for a page file's dump, which has no "settings"
// entry.
QJsonObject with_secrets(QJsonObject dump, const Tglobale& g, dump_secrets secrets) {
    if (secrets == dump_secrets::shown)
        return dump;
    if (dump.contains("settings")) {
        // toObject() returns a copy, so the changed settings have to be stored back into the dump.
        QJsonObject settings = dump["settings"].toObject();
        settings["db_params"] = strings(masked_params(g.db_params));
        dump["settings"] = settings;
    }
    // The search needs the real values to look for, so it takes the unmasked g.db_params and not
    // the list just stored in the dump.
    return masked_object(dump, g.db_params);
}

} // namespace

// The colour is a separate argument because a QFont does not carry one.
QJsonObject dump_font(const QFont& font, int colour) {
    QJsonObject o;
    o["name"] = font.family();
    o["size"] = font_points(font);
    o["colour"] = colour;
    o["bold"] = font.bold();
    o["italic"] = font.italic();
    o["underline"] = font.underline();
    o["strike_out"] = font.strikeOut();
    return o;
}

// Needs g.logical_page_count to match the pages that logical_page() can return, and page_info to
// reach that index, as both are indexed by the same p.
QJsonObject dump_report(const Tglobale& g, dump_secrets secrets) {
    QJsonObject o;
    o["report_version"] = g.report_version;
    o["settings"] = dump_settings(g);
    o["measures"] = dump_measures();
    o["save_history"] = strings(g.save_history);
    o["remarks"] = strings(g.remarks);
    o["external_too_old"] = g.external_too_old;
    QJsonArray pages;
    for (int p = 1; p <= g.logical_page_count; ++p) {
        QJsonObject page = dump_page(p);
        // dump_page does not know the descriptor, so the page's number and info are added here.
        page["number"] = p;
        page["info"] = dump_info(g.page_info[p]);
        pages.append(page);
    }
    o["pages"] = pages;
    return with_secrets(o, g, secrets);
}

QByteArray dump_report_json(const Tglobale& g, dump_secrets secrets) {
    return QJsonDocument(dump_report(g, secrets)).toJson(QJsonDocument::Indented);
}

// The page file must already have been read into logical page 1. g supplies the description and
// also the db_params whose secret values are masked in the page's scripts and texts.
QJsonObject dump_page_file(const Tglobale& g, int version, dump_secrets secrets) {
    QJsonObject page = dump_page(1);
    page["description"] = g.page_info[1].description;
    QJsonObject o;
    o["page_file_version"] = version;
    o["page"] = page;
    return with_secrets(o, g, secrets);
}

QByteArray dump_page_file_json(const Tglobale& g, int version, dump_secrets secrets) {
    return QJsonDocument(dump_page_file(g, version, secrets)).toJson(QJsonDocument::Indented);
}

} // namespace morv
