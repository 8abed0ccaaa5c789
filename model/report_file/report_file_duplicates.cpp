/*
 * Compares each object of a page with the later ones and asks the user whether to delete the
 * second of a pair that looks the same. The installed codec supplies captions and type names and
 * carries out the deletion; without it nothing is asked.
 */
#include "model/globale.h"
#include "model/jobs.h"
#include "model/report_file/report_file_body.h"
#include "model/report_file/report_file_objects.h"
#include "support/error_messages.h"
#include "support/interaction.h"

#include <cstdlib>

namespace morv {

namespace {

bool near(int a, int b) {
    // One unit of difference still counts as equal: x positions 10 and 11 match, 10 and 12 do not.
    return std::abs(a - b) <= 1;
}

bool duplicates(const page_object& a, const page_object& b, const object_record_codec& codec) {
    if (a.kind() != b.kind() || a.section != b.section)
        return false;
    const QRect& ra = a.geometry;
    const QRect& rb = b.geometry;
    if (!near(ra.x(), rb.x()) || !near(ra.y(), rb.y()) || !near(ra.width(), rb.width()) ||
        !near(ra.height(), rb.height()))
        return false;
    // Captions are compared only for text kinds; for other kinds the same kind, section and near
    // geometry are enough.
    return !a.is_text_kind() || codec.caption(a) == codec.caption(b);
}

QString question(int p, const cl_logical_page& page, const page_object& a,
                 const object_record_codec& codec) {
    const cl_sezione* current = page.section(page.current_section);
    return QStringLiteral("Pagina logica %1").arg(p) + QStringLiteral("\r\n") +
           QStringLiteral("Sezione <") + (current ? current->name() : QString()) +
           QStringLiteral(">") + QStringLiteral("\r\n") + QStringLiteral("<") + codec.caption(a) +
           QStringLiteral(">") + QStringLiteral("\r\n\r\n") +
           QStringLiteral("Vi sono due oggetti [") + codec.type_name(a) +
           QStringLiteral("] apparentemente identici (o molto simili) e vicinissimi.") +
           QStringLiteral("\r\n\r\n") + QStringLiteral("Elimino il secondo?");
}

} // namespace

void check_duplicates(int p) {
    object_record_codec* codec = installed_object_record_codec();
    cl_logical_page& page = logical_page(p);
    if (!codec || page.object_count < 2)
        return;
    for (bool restart = true; restart;) {
        // A deletion changes the objects being walked, so the search starts again from the first
        // pair with a fresh object_count.
        restart = false;
        for (int j = 1; j < page.object_count && !restart; ++j) {
            for (int k = j + 1; k <= page.object_count; ++k) {
                const page_object* a = page.object(j);
                const page_object* b = page.object(k);
                if (!a || !b || !duplicates(*a, *b, *codec))
                    continue;
                // The second button, No, is the default, so pressing Enter deletes nothing.
                const int reply =
                    show_message(question(p, page, *a, *codec), job_caption(),
                                 mb::yes_no_cancel | mb::icon_question | mb::default_button2);
                if (reply == answer::yes) {
                    codec->delete_object(k);
                    restart = true;
                    break;
                }
                // An answer other than Yes or No, such as Cancel, ends the whole check and not
                // just this pair.
                if (reply != answer::no)
                    return;
            }
        }
    }
}

} // namespace morv
