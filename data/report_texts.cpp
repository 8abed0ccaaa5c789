/*
 * Builds the small text pieces that messages about the report carry; without a global context the
 * page part is empty and the caption is the bare "Morvane: " prefix.
 */
#include "report_texts.h"

#include "model/globale.h"
#include "model/jobs.h"

#include <QStringList>

namespace morv::detail {

QString page_part() {
    const Tglobale* g = globale_if_any();
    if (!g || g->logical_page_count <= 1)
        return {};
    return QStringLiteral(" (page ") + QString::number(current_page_index()) + QLatin1Char(')');
}

QString script_caption() {
    const Tglobale* g = globale_if_any();
    return QStringLiteral("Morvane: ") + (g ? g->file_name : QString());
}

QString joined_with_spaces(const QStringList& lines) {
    return lines.join(QLatin1Char(' ')).trimmed();
}

} // namespace morv::detail
