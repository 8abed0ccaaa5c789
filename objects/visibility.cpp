/*
 * Holds the rule texts and decides whether a rule suppresses an object on a given physical page. A
 * rule's code is its position in the text list, which ties the list, the text lookup and the
 * switch in visibility_hides together. That method first settles the cases that need no page data,
 * then compares the page with the bounds of the current logical page or of a record.
 */
#include "visibility.h"

#include "objects_manager.h"

#include "model/jobs.h"
#include "support/errors.h"

namespace morv {

const QStringList& visibility_rule_texts() {
    // The order matters because the index is the code: "Nascondi sempre" sits at index 1, the
    // value visibility_hides tests for.
    static const QStringList texts = {
        QStringLiteral("Mostra sempre"),
        QStringLiteral("Nascondi sempre"),
        QStringLiteral("Mostra solo sulla 1.a pagina fisica della pagina logica"),
        QStringLiteral("Mostra solo sull'ultima pagina fisica della pagina logica"),
        QStringLiteral("Nascondi sulla 1.a pagina fisica della pagina logica"),
        QStringLiteral("Nascondi sull'ultima pagina fisica della pagina logica"),
        QStringLiteral("Mostra solo sulla prima pagina del record"),
        QStringLiteral("Nascondi sulla prima pagina del record"),
        QStringLiteral("Mostra solo sull'ultima pagina del record"),
        QStringLiteral("Nascondi sull'ultima pagina del record")};
    return texts;
}

int visibility_rule_of_text(const QString& text) {
    const int i = visibility_rule_texts().indexOf(text);
    return i < 0 ? 0 : i;
}

QList<int> visibility_rules_offered(int section) {
    if (section == 1)
        return {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    return {0, 1, 6, 7, 8, 9};
}

bool TObjects::visibility_hides(int rule, int p, bool printing, int first, int last, int s) const {
    if (rule < 0 || rule > 9)
        throw Error(QStringLiteral("Regola di visibilità %1 sconosciuta").arg(rule));
    // With p or s at 0 there is no page to compare, so only rule 1 hides and the job is not
    // consulted.
    if (p == 0 || s == 0)
        return rule == 1;
    if (rule == 0)
        return false;
    if (rule == 1)
        return true;

    const cl_job& job = the_job();
    const int page_index = job.current_page_index;
    const cl_logical_page& page = current_page();
    const int p1 = job.first_physical_page(page_index);
    const int last_page = p1 + page.physical_page_count - 1;
    // r counts from 1 within the logical page: with p1 = 5 and p = 7 it is 3.
    const int r = p - p1 + 1;
    // Marks of pages outside the logical page are not set.
    auto start_mark = [&] {
        return r >= 1 && r <= cl_logical_page::max_physical_pages && page.record_start(r);
    };
    auto end_mark = [&] {
        return r >= 1 && r <= cl_logical_page::max_physical_pages && page.record_end(r);
    };

    switch (rule) {
    case 2:
        return p != p1;
    case 3:
        return p != last_page;
    case 4:
        return p == p1;
    case 5:
        return p == last_page;
    case 6:
    // Outside section 1, a first of 0 hides under neither rule; otherwise 6 and 7 are exact
    // opposites.
    case 7: {
        bool first_page_of_record = false;
        if (s == 1)
            first_page_of_record = start_mark();
        else if (first == 0)
            return false;
        else
            first_page_of_record = p == first;
        return rule == 6 ? !first_page_of_record : first_page_of_record;
    }
    default: { // 8 and 9
        if (s == 1) {
            // While printing, a last of 0 keeps the object visible under both rules; otherwise the
            // end mark decides.
            if (printing && last == 0)
                return false;
            const bool last_page_of_record = end_mark();
            return rule == 8 ? !last_page_of_record : last_page_of_record;
        }
        if (printing && last == 0)
            return false;
        // With last = 4, rule 8 hides page 3 and rule 9 hides page 4; with last = 0 neither hides.
        if (rule == 8)
            return last != 0 && p != last;
        return last != 0 && p == last;
    }
    }
}

} // namespace morv
