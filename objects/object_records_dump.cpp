/*
 * Turns an object into JSON for comparing models. dump_object writes the attributes shared by the
 * kinds, then finds the kind by casting and lets one helper add its own keys to the same JSON
 * object. Nothing here changes the object. Numbers and pictures are brought to a form that does
 * not depend on how they are held in memory, so equal content gives equal text. QJsonObject keeps
 * its keys sorted, so the order of the assignments does not show in the result.
 */
#include "object_records.h"

#include "bmp_obj.h"
#include "graphic_obj.h"
#include "label_obj.h"

#include "model/misure.h"
#include "model/report_file/report_file_dump.h"

#include <QCryptographicHash>
#include <QJsonArray>

namespace morv {

namespace {

// Centimetres rounded as the file stores them, so that a reread compares equal.
double cm_of_x(int pixels) {
    // Three decimals, as cm_x writes them: 2.54321 becomes 2543.21, is rounded to 2543 and gives
    // 2.543. If the file's precision changes, this factor and the one in cm_of_y must follow.
    return std::round(screen_x_to_cm(pixels) * 1000) / 1000;
}
double cm_of_y(int pixels) {
    return std::round(screen_y_to_cm(pixels) * 1000) / 1000;
}

QJsonObject dump_geometry(const objs_type& o) {
    QJsonObject g;
    g["left"] = cm_of_x(o.left());
    g["top"] = cm_of_y(o.top());
    g["width"] = cm_of_x(o.width());
    g["height"] = cm_of_y(o.height());
    return g;
}

QJsonObject dump_picture(const QImage& picture) {
    QJsonObject p;
    p["width"] = picture.width();
    p["height"] = picture.height();
    // A null picture has width and height 0 and gets no checksum, so the missing key tells it from
    // a loaded one.
    if (picture.isNull())
        return p;
    // The pixels, whatever the image's storage format.
    const QImage argb = picture.convertToFormat(QImage::Format_ARGB32);
    // The checksum covers pixels only, not the shape: 2 by 8 and 4 by 4 pixels of one colour hash
    // alike, and the width and height stored above keep them apart.
    QCryptographicHash hash(QCryptographicHash::Sha1);
    // Goes row by row and takes exactly four bytes a pixel, so a row 100 pixels wide adds 400
    // bytes and nothing beyond its last pixel. Feeding the hash in pieces gives the same result as
    // one single block.
    for (int y = 0; y < argb.height(); ++y)
        hash.addData(QByteArrayView(reinterpret_cast<const char*>(argb.constScanLine(y)),
                                    qsizetype(argb.width()) * 4));
    p["sha1"] = QString::fromLatin1(hash.result().toHex());
    return p;
}

// The keys go straight into the caller's object, so a new key must not repeat one that dump_object
// sets, such as "name" or "links".
void dump_text(const label_obj& o, QJsonObject& d) {
    d["font"] = dump_font(o.font, int(o.font_colour));
    d["auto_size"] = o.auto_size;
    // Stored as the number of the enumerator, so reordering the enumeration changes the dumps.
    d["alignment"] = int(o.alignment);
    d["justified"] = o.justified;
    d["formula"] = o.formula;
    d["value_type"] = o.value_type;
    d["rounding_mode"] = o.rounding_mode;
    d["rounding_position"] = o.rounding_position;
    d["number_format"] = o.number_format;
    d["running_total"] = o.running_total;
    d["currency_symbol_shown"] = o.currency_symbol_shown;
    d["symbol_before"] = o.symbol_before;
    d["currency_symbol"] = o.currency_symbol;
    d["centred"] = o.centred;
    d["skip_zero"] = o.skip_zero;
    d["variable_kind"] = o.variable_kind;
    d["fixed_decimals"] = o.fixed_decimals;
    d["min_integer_digits"] = o.min_integer_digits;
    d["multi_line"] = o.multi_line;
    d["line_spacing"] = o.line_spacing;
    d["move_up_when_empty"] = o.move_up_when_empty;
    d["shrink_to_fit"] = o.shrink_to_fit;
    d["min_font_size"] = o.min_font_size;
    d["text_case"] = o.text_case;
    d["column_text"] = o.column_text;
    d["example_value"] = o.example_value;
    d["font_commands"] = o.font_commands;
    d["currency_object"] = o.currency_object;
    d["currency_rounding"] = o.currency_rounding;
    d["currency_min_decimals"] = o.currency_min_decimals;
    d["short_symbol"] = o.short_symbol;
    d["remarks"] = o.remarks;
    d["runtime_question"] = o.runtime_question;
    d["question_text"] = o.question_text;
    d["question_title"] = o.question_title;
    d["answer_format"] = o.answer_format;
    // Dumped whether or not runtime_question is set. The flags line is stricter: it writes this
    // mode, suggestions_by_sql and select_all_answers only together with the question.
    d["question_mode"] = o.question_mode;
    d["suggestions_by_sql"] = o.suggestions_by_sql;
    d["suggested_answers"] = o.suggested_answers;
    d["answer_codes"] = o.answer_codes;
    d["blank_allowed"] = o.blank_allowed;
    d["blank_answer_text"] = o.blank_answer_text;
    d["answer_must_be_suggested"] = o.answer_must_be_suggested;
    d["select_all_answers"] = o.select_all_answers;
    d["ask_if"] = o.ask_if;
    d["assign_example_at_runtime"] = o.assign_example_at_runtime;
    d["parameter_is_sql"] = o.parameter_is_sql;
    d["log_sql"] = o.log_sql;
}

void dump_image(const bmp_obj& o, QJsonObject& d) {
    d["picture"] = dump_picture(o.picture);
    d["dynamic_image"] = o.dynamic_image;
    d["autosize_to_dynamic_image"] = o.autosize_to_dynamic_image;
    d["dynamic_image_must_exist"] = o.dynamic_image_must_exist;
    d["may_not_exceed_loaded_size"] = o.may_not_exceed_loaded_size;
}

void dump_graphic(const graphic_obj& o, QJsonObject& d) {
    d["thickness"] = o.thickness;
    // Widened to a signed 64-bit integer, one of the number types that QJsonValue takes directly.
    d["line_colour"] = qint64(o.line_colour);
    d["background_colour"] = qint64(o.background_colour);
}

} // namespace

QJsonObject dump_object(const objs_type& o) {
    QJsonObject d;
    d["kind"] = type_name(o.kind_code());
    d["name"] = o.caption;
    d["section"] = o.section;
    d["geometry_cm"] = dump_geometry(o);
    d["visibility_rule"] = o.visibility_rule;
    QJsonObject links;
    links["height"] = o.reference.height_ref;
    links["width"] = o.reference.width_ref;
    links["position"] = o.reference.position_ref;
    d["links"] = links;
    QJsonObject common;
    common["fixed_position"] = o.common.fixed_position;
    common["push_down"] = o.common.push_down;
    // Shown under "common" because the file keeps it in the common attributes block, although the
    // object holds it outside its common member.
    common["anchored_bottom"] = o.anchored_bottom;
    common["print_if"] = o.common.print_if;
    d["common"] = common;
    // Only a report that needed corrections when read shows them.
    if (o.corrected_after_load())
        d["load_corrections"] = QJsonArray::fromStringList(o.load_corrections);
    // An object of none of the three kinds keeps just the shared keys; unlike write_object_record,
    // the dump does not fail for it.
    if (const auto* text = dynamic_cast<const label_obj*>(&o))
        dump_text(*text, d);
    else if (const auto* image = dynamic_cast<const bmp_obj*>(&o))
        dump_image(*image, d);
    else if (const auto* graphic = dynamic_cast<const graphic_obj*>(&o))
        dump_graphic(*graphic, d);
    return d;
}

} // namespace morv
